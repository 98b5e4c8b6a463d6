// The robot inside the program's own frame loop: its taps are queued between frames and the
// loop presses them in the next frame in place of the real pointer, headless and in a window.

#include "tests/robot/robot_world.h"

#include "engine/sdl/sdl_app.h"
#include "engine/ui/slider.h"
#include "game/game_board.h"
#include "game/player.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace robot_testing;
using engine::sdl::FrameRequests;
using engine::sdl::SdlApp;
using engine::sdl::SdlAppOptions;

SdlAppOptions appOptions(bool headless, std::optional<uint64_t> frames) {
    SdlAppOptions o;
    o.headless = headless;
    o.frames = frames;
    o.windowWidth = 640;
    o.windowHeight = 360;
    o.fontFolder = testing_support::resourceDir() + "/fonts";
    return o;
}

// As the program hands the run's requests to the loop.
int runLoop(SdlApp& app, engine::Engine& engine, RunControl& run) {
    return app.run(engine, [&run] {
        FrameRequests requests;
        requests.quit = run.quitRequested();
        requests.exitCode = run.exitCode();
        requests.nextPointer = run.takeQueuedPointer();
        return requests;
    });
}

int computerSeats() {
    const auto& seats = GameBoard::instance->players;
    return static_cast<int>(
        std::count_if(seats.begin(), seats.end(), [](const Player* p) { return p->isAi; }));
}

TEST(AutoplayInTheFrameLoop, HeadlessPlaysTheRoundsAndEndsTheRun) {
    RobotWorld world;
    SdlApp app(appOptions(true, std::nullopt), world.world.services.log);
    ASSERT_EQ(app.open(), "");
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.rounds = 2;
    options.seats = 3;
    options.computers = 2;
    options.replay = true;
    options.reportPath = (world.folder / "report.jsonl").string();
    RunControl run;
    attachAutoplay(world.engine(), options, run);

    EXPECT_EQ(runLoop(app, world.engine(), run), 0) << testing::PrintToString(world.world.logLines);
    std::vector<nlohmann::json> rounds = reportLines(world.folder / "report.jsonl");
    ASSERT_EQ(rounds.size(), 2u);
    for (const nlohmann::json& round : rounds) {
        ASSERT_EQ(round["seats"].size(), 3u);
        EXPECT_EQ(round["seats"][0]["ai"], false);
        EXPECT_EQ(round["seats"][2]["ai"], true);
        EXPECT_EQ(round["replay"], 1);
    }
    EXPECT_TRUE(world.world.logged("autoplay: 2 rounds played"));
}

// A window paces its frames at real time and pauses between the robot's taps so that a person
// can follow; within two seconds the robot has been through the menu and the set-up pop-up.
TEST(AutoplayInTheFrameLoop, AWindowTakesTheQueuedTaps) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    RobotWorld world;
    SdlApp app(appOptions(false, 120), world.world.services.log);
    ASSERT_EQ(app.open(), "");
    AppOptions options;
    options.autoplay = true;
    options.seats = 3;
    options.computers = 0;
    RunControl run;
    attachAutoplay(world.engine(), options, run);

    EXPECT_EQ(runLoop(app, world.engine(), run), 0);
    EXPECT_EQ(world.topScreen(), "PanelPlay");
    EXPECT_EQ(GameBoard::instance->players.size(), 3u);
    EXPECT_EQ(computerSeats(), 0);
    EXPECT_EQ(world.find({"PopUpPlay", "Image", "PlayersSlider"})
                  ->getComponent<engine::Slider>()
                  ->value(),
              3.0f);
}

} // namespace
