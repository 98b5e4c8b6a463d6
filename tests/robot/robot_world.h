#pragma once

// The whole game scene on a test world, played by the autoplay robot with a frame loop like
// the program's headless one: each frame takes the tap the robot queued in the frame before.
// It records which control every tap reached and which screen was on top after each frame.

#include "app/autoplay.h"
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/pointer_handler.h"
#include "scene/screens.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace robot_testing {

namespace fs = std::filesystem;
using engine::Element;
using testing_support::TestWorld;
using testing_support::TestWorldOptions;

inline TestWorldOptions offline(uint64_t seed = 4242) {
    TestWorldOptions options;
    options.seed = seed;
    options.reachability = engine::Reachability::Mode::Unreachable;
    return options;
}

// A folder of its own for each test, removed at the end.
class TestFolder {
  public:
    TestFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        }
        path_ = fs::temp_directory_path() /
                ("dominoes-robot-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(path_);
    }
    ~TestFolder() { fs::remove_all(path_); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

inline std::vector<nlohmann::json> reportLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

struct RobotRun {
    bool quit = false;
    int exitCode = -1;
    // The element of the control each tap reached ("PlayButton", "PlayersSlider", a tile...).
    std::vector<std::string> taps;
    // The screen on top, each time it changed.
    std::vector<std::string> screens;
    std::vector<nlohmann::json> rounds;
};

class RobotWorld {
  public:
    // `beforeLoad` runs after the scene is built and before it is loaded (stored settings...).
    explicit RobotWorld(TestWorldOptions options = offline(),
                        const std::function<void(TestWorld&)>& beforeLoad = {})
        : world(options) {
        scene::buildMainScene(engine());
        if (beforeLoad) {
            beforeLoad(world);
        }
        engine().loadScene();
    }

    engine::Engine& engine() { return *world.engine; }

    Element* find(std::initializer_list<const char*> path) {
        Element* e = &engine().root();
        for (const char* name : path) {
            e = e != nullptr ? e->findChild(name) : nullptr;
        }
        return e;
    }

    // Attaches the robot as the program does and runs frames until it asks to quit.
    RobotRun play(AppOptions options, uint64_t maxFrames = 2'000'000) {
        options.headless = true;
        options.autoplay = true;
        options.reportPath = (folder / "report.jsonl").string();
        RobotRun result;
        RunControl run;
        attachAutoplay(engine(), options, run);
        for (uint64_t frame = 0; frame < maxFrames && !run.quitRequested(); ++frame) {
            std::optional<engine::PointerFrame> queued = run.takeQueuedPointer();
            if (queued) {
                result.taps.push_back(controlAt(queued->position));
            }
            engine().step(queued.value_or(engine::PointerFrame{}));
            std::string top = topScreen();
            if (result.screens.empty() || result.screens.back() != top) {
                result.screens.push_back(top);
            }
        }
        result.quit = run.quitRequested();
        result.exitCode = run.exitCode();
        result.rounds = reportLines(folder / "report.jsonl");
        return result;
    }

    std::string controlAt(engine::Vec2 point) {
        Element* hit = engine().hitTest(point);
        auto* handler =
            hit != nullptr ? hit->getComponentInParent<engine::PointerHandler>() : nullptr;
        return handler != nullptr ? handler->element().name() : "(nothing)";
    }

    std::string topScreen() {
        for (const char* screen : {"PopUpPlay", "PanelWin", "PanelPlay", "PanelMenu"}) {
            Element* e = find({screen});
            if (e != nullptr && e->activeInHierarchy()) {
                return screen;
            }
        }
        return "(none)";
    }

    TestWorld world;
    TestFolder folder;
};

} // namespace robot_testing
