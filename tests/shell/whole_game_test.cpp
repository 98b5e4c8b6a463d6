#include "tests/shell/shell_world.h"

namespace {

using namespace shell_testing;

// A person's whole evening: from the menu, a game for two people and the computer with the
// replay rule, two rounds played to their end, then back to the menu; taps only.
TEST(WholeGame, IsPlayedFromTheMenuThroughTapsOnly) {
    // Offline, so that no full-screen ad stands between a round's end and its result.
    ShellWorld shell({.language = "fr", .reachability = engine::Reachability::Mode::Unreachable});
    GameManager& manager = shell.manager();
    GameBoard& board = shell.board();

    ASSERT_TRUE(shell.tap(kMenuPlay));
    ASSERT_TRUE(shell.setSlider(kSeatSlider, 3));
    ASSERT_TRUE(shell.setSlider(kComputerSlider, 1));
    ASSERT_TRUE(shell.tap(kReplayToggle));
    ASSERT_TRUE(shell.tap(kSetUpStart));
    EXPECT_EQ(shell.world.services.settings->getInt("Replay", 0), 1);
    ASSERT_EQ(board.players.size(), 3u);
    EXPECT_EQ(board.players[2]->playerName, "Joueur 3");
    EXPECT_TRUE(board.players[2]->isAi);
    EXPECT_FALSE(board.players[1]->isAi);

    int bannersSeen = 0;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(shell.waitUntil([&] { return shell.roundUnderWay(); }, 60 * 30));
        EXPECT_EQ(board.StartNum, 7);
        ASSERT_TRUE(shell.playUntil(
            [&] {
                if (board.transition->Activ()) {
                    // The banner names the human whose turn comes, in French.
                    EXPECT_NE(manager.playersTurn->text().find("Joueur "), std::string::npos);
                    ++bannersSeen;
                }
                return manager.panelWin->activeInHierarchy();
            },
            60 * 60 * 10));
        std::string result =
            shell.get({"PanelWin", "panelBg", "WinnerName"}).getComponent<engine::Label>()->text();
        EXPECT_EQ(result.rfind("Joueur ", 0), 0u) << result;
        if (round == 1) {
            ASSERT_TRUE(shell.tap(kWinNextRound));
            EXPECT_FALSE(manager.panelWin->activeSelf());
        }
    }
    EXPECT_GT(bannersSeen, 0);

    ASSERT_TRUE(shell.tap(kWinClose));
    ASSERT_TRUE(shell.tap(kPlayRestart));
    ASSERT_TRUE(shell.tap(kRestartMenu));
    EXPECT_TRUE(manager.panelMenu->activeSelf());
    EXPECT_TRUE(manager.logo->activeSelf());
    EXPECT_FALSE(manager.panelPlay->activeSelf());
}

} // namespace
