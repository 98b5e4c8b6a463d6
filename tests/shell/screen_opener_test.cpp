/*
 * Drives the screen opener as a run with a --screen option would. attachScreenOpener() hooks it to
 * the engine, and its taps are queued in RunControl, from where the test's loop hands them to the
 * engine frame by frame. The run ends by a quit request, whose exit code tells success from
 * failure.
 */
#include "app/screen_opener.h"
#include "tests/shell/shell_world.h"

namespace {

using namespace shell_testing;

struct Destination {
    const char* screen;
    // What is shown once it is reached.
    bool menu, setUp, play, restart, win, help;
};

// Reads the frame from the log line: "--screen win: reached at frame 412" gives 412. Without such
// a line the result is -1, which the caller's check rejects.
int reachedFrame(const TestWorld& world, const std::string& screen) {
    std::string prefix = "--screen " + screen + ": reached at frame ";
    for (const auto& line : world.logLines) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stoi(line.substr(prefix.size()));
        }
    }
    return -1;
}

TEST(ScreenOpener, ReachesEachScreenThroughItsButtonsThenCountsTheFrames) {
    const Destination destinations[] = {
        {"menu", true, false, false, false, false, false},
        {"setup", true, true, false, false, false, false},
        {"play", false, false, true, false, false, false},
        {"restart", false, false, true, true, false, false},
        {"win", false, false, true, false, true, false},
        {"help", true, false, false, false, false, true},
    };
    for (const Destination& d : destinations) {
        SCOPED_TRACE(d.screen);
        ShellWorld shell({.reachability = engine::Reachability::Mode::Unreachable});
        AppOptions options;
        options.headless = true;
        options.screen = d.screen;
        options.frames = 30;
        RunControl run;
        attachScreenOpener(shell.engine(), options, run);
        // The cap of 36000 frames, ten minutes at 60 a second, ends the loop if the opener never
        // asks to quit; the assertion after it then fails.
        for (int frame = 0; frame < 60 * 60 * 10 && !run.quitRequested(); ++frame) {
            // The frame loop presses the opener's queued taps.
            shell.engine().step(run.takeQueuedPointer().value_or(engine::PointerFrame{}));
        }
        ASSERT_TRUE(run.quitRequested());
        EXPECT_EQ(run.exitCode(), 0);
        GameManager& m = shell.manager();
        EXPECT_EQ(m.panelMenu->activeSelf(), d.menu);
        EXPECT_EQ(m.popUpPlay->activeSelf(), d.setUp);
        EXPECT_EQ(m.panelPlay->activeSelf(), d.play);
        EXPECT_EQ(m.popUpRestart->activeSelf(), d.restart);
        EXPECT_EQ(m.panelWin->activeSelf(), d.win);
        EXPECT_EQ(m.HelpScreen->activeSelf(), d.help);
        // The screens over the play screen are reached only once a tile lies on the table, not
        // during the deal.
        if (d.play) {
            EXPECT_FALSE(shell.board().playedDomino.empty());
        }
        int reached = reachedFrame(shell.world, d.screen);
        ASSERT_GT(reached, 0);
        // The 30 frames count from reaching the screen, not from the start: reached at 412, the
        // run ends at 442.
        EXPECT_EQ(shell.engine().frameCount(), static_cast<uint64_t>(reached + 30));
    }
}

TEST(ScreenOpener, AScreenThatCannotBeReachedEndsTheRunWithAnError) {
    ShellWorld shell;
    // Something covers the menu's buttons.
    shell.manager().HelpScreen->setActive(true);
    AppOptions options;
    options.headless = true;
    options.screen = "setup";
    RunControl run;
    attachScreenOpener(shell.engine(), options, run);
    // No queued tap is passed on here, so the error must come from the opener finding its button
    // covered.
    shell.engine().stepFrames(5);
    ASSERT_TRUE(run.quitRequested());
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(shell.world.loggedContaining("--screen setup: cannot tap"));
}

} // namespace
