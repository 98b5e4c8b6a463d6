#pragma once

// A ready world for tests: real services (quiet log that tests can read, seeded random,
// configuration defaults from resources/config, in-memory settings, recording URL opener,
// reachability forced on) and a real engine at the fixed 60 Hz step.

#include "engine/engine.h"
#include "engine/sdl/sdl_image_loader.h"
#include "engine/services.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#ifndef DOMINOES_SOURCE_DIR
#error "tests need DOMINOES_SOURCE_DIR"
#endif

namespace testing_support {

inline std::string sourceDir() {
    return DOMINOES_SOURCE_DIR;
}
inline std::string resourceDir() {
    return sourceDir() + "/resources";
}

struct TestWorldOptions {
    uint64_t seed = 12345;
    std::string language = "en";
    std::string settingsFile; // empty: in memory
    engine::Reachability::Mode reachability = engine::Reachability::Mode::Reachable;
    engine::Vec2 canvas{1920.0f, 1080.0f};
};

class TestWorld {
  public:
    explicit TestWorld(TestWorldOptions options = {}) {
        services.log.setQuiet(true);
        services.log.addSink(
            [this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
        services.random.seed(options.seed);
        services.language = engine::SystemLanguage(options.language);
        services.reachability.setMode(options.reachability);
        services.images = std::make_unique<engine::sdl::SdlImageLoader>();
        services.resources =
            std::make_unique<engine::Resources>(services.log, *services.images, resourceDir());
        services.settings = std::make_unique<engine::Settings>(services.log, options.settingsFile);
        services.http = std::make_unique<engine::Http>();
        auto opener = std::make_unique<engine::RecordingUrlOpener>();
        urls = opener.get();
        services.urlOpener = std::move(opener);
        loadConfigDefaults();
        engine = std::make_unique<engine::Engine>(services, options.canvas);
    }

    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    bool loggedContaining(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Taps an element where a person would: at its centre, through the engine's hit testing.
    void tap(const engine::Element& element) { engine->stepWithTap(engine->tapPointOf(element)); }

    engine::Services services;
    std::unique_ptr<engine::Engine> engine;
    engine::RecordingUrlOpener* urls = nullptr;
    std::vector<std::string> logLines;

  private:
    void loadConfigDefaults();
};

} // namespace testing_support

#include "tests/support/test_world_config.h"
