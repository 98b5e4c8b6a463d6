// The robot from launch through the menu and the set-up pop-up to finished rounds, each next
// round from the win panel, by taps only.

#include "tests/game/report_rules.h"
#include "tests/robot/robot_world.h"

#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/game_board.h"
#include "game/player.h"

#include <algorithm>
#include <optional>

namespace {

using namespace robot_testing;

// One row of the table below: the robot's options, what is stored before launch, and what must
// come of both. An empty `seats`, `computers` or `replay` is handed on to AppOptions empty, so the
// expected values stand on their own instead of being worked out from the options.
struct SetUpCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and keep to
    // the characters gtest accepts there.
    const char* name;
    std::optional<int> seats;
    std::optional<int> computers;
    std::optional<bool> replay;
    // Empty writes no setting at all, which is not the same start as a stored 0.
    std::optional<int> storedReplay; // the "Replay" setting before launch
    // What the robot taps before the table, given where the pop-up's controls start (two
    // seats, one computer: a computer count at its maximum follows the seat count up).
    std::vector<std::string> setUpTaps;
    int expectedSeats;
    int expectedComputers;
    int expectedReplay;
};

// No shared fixture state: each case builds its own RobotWorld, with its own folder and report.
class AutoplayThroughScreens : public ::testing::TestWithParam<SetUpCase> {};

TEST_P(AutoplayThroughScreens, SetsTheTableUpInThePopUpAndPlaysEachRoundFromTheWinPanel) {
    const SetUpCase& c = GetParam();
    // The callback runs inside the constructor, between building the scene and loading it, so the
    // stored choice is already there when the screens load.
    RobotWorld world(offline(), [&](TestWorld& w) {
        if (c.storedReplay) {
            w.services.settings->setInt("Replay", *c.storedReplay);
        }
    });
    AppOptions options;
    options.rounds = 3;
    options.seats = c.seats;
    options.computers = c.computers;
    options.replay = c.replay;
    RobotRun run = world.play(options);

    // False here means that play() used up its frame limit before the robot asked to quit.
    ASSERT_TRUE(run.quit);
    ASSERT_EQ(run.exitCode, 0) << testing::PrintToString(world.world.logLines);
    // Guards the iterator range below, which would run past the end of a shorter tap list.
    ASSERT_GE(run.taps.size(), c.setUpTaps.size());
    // Only the start of the list is compared; the taps that follow belong to the rounds
    // themselves.
    EXPECT_EQ(std::vector<std::string>(run.taps.begin(), run.taps.begin() + c.setUpTaps.size()),
              c.setUpTaps);
    // The first round starts from the pop-up, so three rounds need the win panel's button just
    // twice.
    EXPECT_EQ(std::count(run.taps.begin(), run.taps.end(), "NextRoundButton"), 2);
    EXPECT_EQ(std::count(run.taps.begin(), run.taps.end(), "PlayButton"), 1);
    // A screen is noted only when it differs from the one before, so each entry is a change,
    // however many frames the screen stayed.
    EXPECT_EQ(run.screens,
              (std::vector<std::string>{"PanelMenu", "PopUpPlay", "PanelPlay", "PanelWin",
                                        "PanelPlay", "PanelWin", "PanelPlay", "PanelWin"}));

    ASSERT_EQ(run.rounds.size(), 3u);
    for (size_t i = 0; i < run.rounds.size(); ++i) {
        const nlohmann::json& round = run.rounds[i];
        // An empty string means that no rule was broken. Reported rounds count from 1, the index
        // from 0.
        EXPECT_EQ(report_rules::check(round, static_cast<int>(i) + 1, c.expectedSeats), "")
            << round.dump();
        // Must stop the test on a mismatch: the loop indexes a const json array, which does not
        // check its bounds.
        ASSERT_EQ(round["seats"].size(), static_cast<size_t>(c.expectedSeats));
        for (int s = 0; s < c.expectedSeats; ++s) {
            // Computers take the last seats. With 4 seats and 3 computers, s >= 1 holds for seats
            // 1 to 3 and seat 0 is the human; with no computers, s >= 4 never holds.
            EXPECT_EQ(round["seats"][s]["ai"], s >= c.expectedSeats - c.expectedComputers)
                << "seat " << s << " of round " << i + 1;
        }
        EXPECT_EQ(round["replay"], c.expectedReplay);
        // Tables of three or four deal 7 tiles a seat, a table of two deals 10.
        EXPECT_EQ(round["startNum"], c.expectedSeats > 2 ? 7 : 10);
    }
    // What the pop-up shows is what was played.
    Element* image = world.find({"PopUpPlay", "Image"});
    // The win panel is on top by now, so the pop-up is read while inactive; the lookup by name
    // still has to reach it.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->findChild("PlayersSlider")->getComponent<engine::Slider>()->value(),
              static_cast<float>(c.expectedSeats));
    EXPECT_EQ(image->findChild("ComputersSlider")->getComponent<engine::Slider>()->value(),
              static_cast<float>(c.expectedComputers));
    EXPECT_EQ(world.world.services.settings->getInt("Replay", 0), c.expectedReplay);
}

// The expected taps follow from the pop-up's start at 2 seats and 1 computer. Going to 4 seats
// carries the computers from 1 to 3, so the first case needs no ComputersSlider tap; going to 3
// seats carries them to 2, so the third case taps back to 1. ReplayToggle is tapped only where the
// wanted choice differs from the stored one.
INSTANTIATE_TEST_SUITE_P(
    Tables, AutoplayThroughScreens,
    ::testing::Values(SetUpCase{"FourSeatsThreeComputersReplayOn",
                                4,
                                3,
                                true,
                                0,
                                {"PlayButton", "PlayersSlider", "ReplayToggle", "StartButton"},
                                4,
                                3,
                                1},
                      SetUpCase{"TwoSeatsNoComputer",
                                2,
                                0,
                                false,
                                std::nullopt,
                                {"PlayButton", "ComputersSlider", "StartButton"},
                                2,
                                0,
                                0},
                      SetUpCase{"ThreeSeatsOneComputerReplayAlreadyStored",
                                3,
                                1,
                                true,
                                1,
                                {"PlayButton", "PlayersSlider", "ComputersSlider", "StartButton"},
                                3,
                                1,
                                1},
                      SetUpCase{"FourHumanSeatsReplayTurnedOff",
                                4,
                                0,
                                false,
                                1,
                                {"PlayButton", "PlayersSlider", "ComputersSlider", "ReplayToggle",
                                 "StartButton"},
                                4,
                                0,
                                0},
                      SetUpCase{"NoFlagsKeepThePopUpAsItIs",
                                std::nullopt,
                                std::nullopt,
                                std::nullopt,
                                1,
                                {"PlayButton", "StartButton"},
                                2,
                                1,
                                1}),
    [](const auto& info) { return std::string(info.param.name); });

// A screen that does not do what its tap asks ends the run with exit code 1 and a log line that
// says which control and what it shows, instead of tapping for ever.
struct StuckCase {
    const char* name;
    // Runs on the loaded scene, before the robot is attached, so the robot meets the damage from
    // its first frame.
    std::function<void(RobotWorld&)> spoil;
    // Part of the expected log line: the control's path and what was seen there.
    const char* logged;
};

class AutoplayOnStuckScreens : public ::testing::TestWithParam<StuckCase> {};

// Asks for 4 seats because the pop-up starts at 2: the robot then has to move the seat slider,
// which the dead slider case depends on.
TEST_P(AutoplayOnStuckScreens, FailsNamingTheControl) {
    RobotWorld world;
    GetParam().spoil(world);
    AppOptions options;
    options.rounds = 1;
    options.seats = 4;
    options.computers = 1;
    // The low frame limit keeps a robot that never gives up from running on; `quit` would then be
    // false and the test fails.
    RobotRun run = world.play(options, 10'000);
    EXPECT_TRUE(run.quit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(world.world.loggedContaining(GetParam().logged))
        << testing::PrintToString(world.world.logLines);
    // Each case blocks the way before a table is started, so the report must hold no round.
    EXPECT_TRUE(run.rounds.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AutoplayOnStuckScreens,
    ::testing::Values(StuckCase{"PlayButtonCovered",
                                [](RobotWorld& w) {
                                    Element& menu = *w.find({"PanelMenu"});
                                    auto& cover =
                                        menu.createChild("Cover").addComponent<engine::Image>();
                                    // Anchors at opposite corners with no size delta stretch the
                                    // cover over the whole menu panel, whatever its size, so a tap
                                    // aimed at the button hits the cover.
                                    cover.element().setAnchorMin({0.0f, 0.0f});
                                    cover.element().setAnchorMax({1.0f, 1.0f});
                                    cover.element().setSizeDelta({0.0f, 0.0f});
                                },
                                "PanelMenu/Content/Menu/PlayButton is covered by \"Cover\""},
                      StuckCase{"SeatSliderDead",
                                [](RobotWorld& w) {
                                    // The pop-up is not open yet, but its controls can already be
                                    // found and changed.
                                    w.find({"PopUpPlay", "Image", "PlayersSlider"})
                                        ->getComponent<engine::Slider>()
                                        ->interactable = false;
                                },
                                "PopUpPlay/Image/PlayersSlider was tapped for 4 and shows 2"},
                      StuckCase{
                          "StartButtonDisabled",
                          [](RobotWorld& w) {
                              w.find({"PopUpPlay", "Image", "StartButton"})
                                  ->getComponent<engine::Button>()
                                  ->setInteractable(false);
                          },
                          "PopUpPlay/Image/StartButton was tapped and the set-up pop-up stays"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
