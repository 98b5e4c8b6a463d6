// Headless autoplay speed: whole 4-seat rounds stepped at the fixed 60 Hz step, nothing drawn.

#include "app/autoplay.h"
#include "app/startup.h"
#include "engine/engine.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/services.h"
#include "scene/screens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const std::string kResources = std::string(DOMINOES_SOURCE_DIR) + "/resources";

// The program's own services.
struct World {
    explicit World(uint64_t seed) {
        services.log.setQuiet(true);
        std::string error = loadConfiguration(services.config, kResources, "");
        // Offline, and the ad manager's probe refused at once by a closed loopback port: no
        // figure depends on the network (a lookup that hangs keeps a transfer polled each frame).
        if (error.empty()) {
            error = services.config.set("platform.reachable", false);
        }
        if (error.empty()) {
            error = services.config.set("ads.probeAddress", "http://127.0.0.1:9/generate_204");
        }
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
        services.reachability.setMode(engine::Reachability::Mode::Unreachable);
        services.random.seed(seed);
        services.images = std::make_unique<engine::sdl::SdlImageLoader>();
        services.resources =
            std::make_unique<engine::Resources>(services.log, *services.images, kResources);
        services.settings = std::make_unique<engine::Settings>(services.log, "");
        services.http = std::make_unique<engine::Http>();
        services.urlOpener = std::make_unique<engine::RecordingUrlOpener>();
        engine = std::make_unique<engine::Engine>(services, engine::Vec2{1920.0f, 1080.0f});
        scene::buildMainScene(*engine);
        engine->loadScene();
    }
    engine::Services services;
    std::unique_ptr<engine::Engine> engine;
};

// One iteration: a fresh scene (not timed), then `rounds` rounds of four seats, of which
// state.range(0) are played by the computer and the rest by the autoplay robot.
void BM_HeadlessAutoplay(benchmark::State& state) {
    const int computers = static_cast<int>(state.range(0));
    const int rounds = 20;
    uint64_t seed = 1;
    double frames = 0;
    double playedRounds = 0;
    for (auto _ : state) {
        World world(seed++);
        AppOptions options;
        options.headless = true;
        options.autoplay = true;
        options.rounds = rounds;
        options.seats = 4;
        options.computers = computers;
        RunControl run;
        const uint64_t firstFrame = world.engine->frameCount();
        auto start = std::chrono::steady_clock::now();
        attachAutoplay(*world.engine, options, run);
        // The program's headless loop without drawing: each frame takes the robot's tap.
        while (!run.quitRequested()) {
            world.engine->step(run.takeQueuedPointer().value_or(engine::PointerFrame{}));
        }
        auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (run.exitCode() != 0) {
            state.SkipWithError("autoplay failed");
            break;
        }
        frames += static_cast<double>(world.engine->frameCount() - firstFrame);
        playedRounds += rounds;
    }
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["rounds/s"] = benchmark::Counter(playedRounds, benchmark::Counter::kIsRate);
    state.counters["frames/round"] = playedRounds > 0 ? frames / playedRounds : 0;
}
BENCHMARK(BM_HeadlessAutoplay)
    ->ArgName("computers")
    ->Arg(3)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
