// What one drawn frame costs with the software renderer (the headless and test path).

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/sdl/canvas_scaler.h"
#include "engine/sdl/font_set.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services.h"
#include "scene/test_scene.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// DOMINOES_SOURCE_DIR comes from the build, so the benchmark finds its resources from whatever
// directory it is started in.
const std::string kResources = std::string(DOMINOES_SOURCE_DIR) + "/resources";

// The test scene: 33 tiles, a dozen labels, rounded panels and widgets.
void BM_DrawTestSceneFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    TTF_Init();
    engine::Services services;
    services.log.setQuiet(true);
    services.images = std::make_unique<engine::sdl::SdlImageLoader>();
    services.resources =
        std::make_unique<engine::Resources>(services.log, *services.images, kResources);
    engine::sdl::CanvasScaler scaler(width, height);
    engine::Engine engine(services, scaler.canvasSize());
    scene::buildTestScene(engine);
    engine.loadScene();
    // The engine is stepped once here, outside the timed loop, and not again: each iteration draws
    // the same scene state.
    engine.stepFrames(1);

    // The software renderer draws into this surface's memory, so no window is needed. The surface
    // has to outlive the renderer, hence the order of the calls at the end.
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    {
        // The inner block ends the life of the fonts and the drawer before the renderer is
        // destroyed and SDL_ttf is shut down.
        engine::sdl::FontSet fonts(kResources + "/fonts");
        engine::sdl::SdlRenderer drawer(*renderer, fonts);
        std::vector<engine::DrawItem> items;
        for (auto _ : state) {
            // Every frame whole: an unchanged frame would cost next to nothing.
            drawer.invalidate();
            engine::buildDrawList(engine, items);
            drawer.draw(items, scaler);
            // SDL may queue drawing commands; the flush makes their cost fall inside the timed
            // iteration.
            SDL_RenderFlush(renderer);
        }
        state.counters["items"] = static_cast<double>(items.size());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    TTF_Quit();
}
BENCHMARK(BM_DrawTestSceneFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

} // namespace
