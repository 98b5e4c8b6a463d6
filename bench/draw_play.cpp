// What drawing a frame of the play screen costs with the software renderer, in the middle of
// a 4-seat round (hands, board, boneyard, banner), into a frame of the window's pixel format.

#include "app/autoplay.h"
#include "app/startup.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/sdl/canvas_scaler.h"
#include "engine/sdl/font_set.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/services.h"
#include "scene/screens.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kResources = std::string(DOMINOES_SOURCE_DIR) + "/resources";

struct PlayWorld {
    explicit PlayWorld(engine::Vec2 canvas, uint64_t frames) {
        services.log.setQuiet(true);
        std::string error = loadConfiguration(services.config, kResources, "");
        if (error.empty()) {
            error = services.config.set("platform.reachable", false);
        }
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
        services.reachability.setMode(engine::Reachability::Mode::Unreachable);
        services.random.seed(7);
        services.images = std::make_unique<engine::sdl::SdlImageLoader>();
        services.resources =
            std::make_unique<engine::Resources>(services.log, *services.images, kResources);
        services.settings = std::make_unique<engine::Settings>(services.log, "");
        services.urlOpener = std::make_unique<engine::RecordingUrlOpener>();
        engine = std::make_unique<engine::Engine>(services, canvas);
        scene::buildMainScene(*engine);
        engine->loadScene();
        // The robot plays until `frames` have run: the round is then under way.
        AppOptions options;
        options.headless = true;
        options.autoplay = true;
        options.seats = 4;
        options.computers = 0;
        attachAutoplay(*engine, options, run);
        for (uint64_t i = 0; i < frames && !run.quitRequested(); ++i) {
            engine->step(run.takeQueuedPointer().value_or(engine::PointerFrame{}));
        }
    }
    engine::Services services;
    std::unique_ptr<engine::Engine> engine;
    RunControl run;
};

// state.range(0): frames played before the frame that is drawn.
void BM_DrawPlayFrame(benchmark::State& state) {
    const int width = 1920, height = 1080;
    TTF_Init();
    engine::sdl::CanvasScaler scaler(width, height);
    PlayWorld world(scaler.canvasSize(), static_cast<uint64_t>(state.range(0)));
    // X11 windows at 24-bit depth hold XRGB pixels.
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    {
        engine::sdl::FontSet fonts(kResources + "/fonts");
        engine::sdl::SdlRenderer drawer(*renderer, fonts);
        std::vector<engine::DrawItem> items;
        for (auto _ : state) {
            // Every frame whole: an unchanged frame would cost next to nothing.
            drawer.invalidate();
            engine::buildDrawList(*world.engine, items);
            drawer.draw(items, scaler);
            SDL_RenderFlush(renderer);
        }
        state.counters["items"] = static_cast<double>(items.size());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    TTF_Quit();
}
BENCHMARK(BM_DrawPlayFrame)->ArgName("after_frames")->Arg(900)->Unit(benchmark::kMillisecond);

} // namespace
