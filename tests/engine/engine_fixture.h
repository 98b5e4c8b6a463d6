#pragma once

#include "engine/engine.h"
#include "engine/services.h"

#include <memory>
#include <string>
#include <vector>

// The bare engine with only a log: enough for the scene, sequences and widgets.
struct EngineFixture {
    EngineFixture() {
        services.log.setQuiet(true);
        services.log.addSink(
            [this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
        engine = std::make_unique<engine::Engine>(services, engine::Vec2{1920.0f, 1080.0f});
    }
    engine::Services services;
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> lines;
};
