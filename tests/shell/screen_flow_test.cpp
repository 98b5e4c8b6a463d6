#include "ads/advertisement.h"
#include "tests/shell/shell_world.h"

namespace {

using namespace shell_testing;

// Which of the screens are shown, in a fixed order, for readable comparisons.
struct Shown {
    bool menu, logo, setUp, play, restart, win, help;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
        return out << "menu " << s.menu << ", logo " << s.logo << ", set-up " << s.setUp
                   << ", play " << s.play << ", restart " << s.restart << ", win " << s.win
                   << ", help " << s.help;
    }
};

Shown shownScreens(GameManager& m) {
    return {m.panelMenu->activeSelf(), m.logo->activeSelf(),         m.popUpPlay->activeSelf(),
            m.panelPlay->activeSelf(), m.popUpRestart->activeSelf(), m.panelWin->activeSelf(),
            m.HelpScreen->activeSelf()};
}

constexpr Shown kMenuOnly{true, true, false, false, false, false, false};
constexpr Shown kPlayOnly{false, false, false, true, false, false, false};

TEST(ScreenFlow, TheGameOpensOnTheMenuAndItsButtonsLeadThroughTheSetUp) {
    ShellWorld shell;
    GameManager& m = shell.manager();
    EXPECT_EQ(shownScreens(m), kMenuOnly);

    shell.tap(kMenuPlay);
    EXPECT_EQ(shownScreens(m), (Shown{true, true, true, false, false, false, false}));
    shell.tap(kSetUpClose);
    EXPECT_EQ(shownScreens(m), kMenuOnly);

    shell.tap(kMenuHelp);
    EXPECT_EQ(shownScreens(m), (Shown{true, true, false, false, false, false, true}));
    shell.tap(kHelpClose);
    EXPECT_EQ(shownScreens(m), kMenuOnly);

    shell.tap(kMenuPlay);
    shell.tap(kSetUpStart);
    EXPECT_EQ(shownScreens(m), kPlayOnly);
    // The round starts at once: every tile is back in the boneyard for the deal.
    EXPECT_TRUE(shell.board().pile->givingDominonos);
    EXPECT_TRUE(shell.board().playedDomino.empty());
}

TEST(ScreenFlow, ThePlayScreenOpensTheRestartPopUpTheHelpAndTheMenu) {
    ShellWorld shell;
    GameManager& m = shell.manager();
    shell.startGame(2, 1);

    shell.tap(kPlayRestart);
    EXPECT_EQ(shownScreens(m), (Shown{false, false, false, true, true, false, false}));
    shell.tap(kRestartClose);
    EXPECT_EQ(shownScreens(m), kPlayOnly);

    shell.tap(kPlayHelp);
    EXPECT_EQ(shownScreens(m), (Shown{false, false, false, true, false, false, true}));
    shell.tap(kHelpClose);
    EXPECT_EQ(shownScreens(m), kPlayOnly);

    shell.tap(kPlayRestart);
    shell.waitUntil([&] { return !shell.board().DominoMove(); }, 600);
    shell.tap(kRestartMenu);
    EXPECT_EQ(shownScreens(m), kMenuOnly);
}

TEST(ScreenFlow, BackToMenuIsRefusedWhileATileSlidesAndWorksOnceItStops) {
    ShellWorld shell;
    GameManager& m = shell.manager();
    shell.tap(kMenuPlay);
    shell.tap(kSetUpStart);
    // The deal slides one tile after another into the hands.
    ASSERT_TRUE(shell.waitUntil([&] { return shell.board().DominoMove(); }, 120));
    shell.tap(kPlayHome);
    EXPECT_EQ(shownScreens(m), kPlayOnly);

    ASSERT_TRUE(shell.waitUntil([&] { return shell.roundUnderWay(); }, 60 * 30));
    shell.tap(kPlayHome);
    EXPECT_EQ(shownScreens(m), kMenuOnly);

    // From the restart pop-up too, which goes with the play screen.
    shell.tap(kMenuPlay);
    shell.tap(kSetUpStart);
    ASSERT_TRUE(shell.waitUntil([&] { return shell.roundUnderWay(); }, 60 * 30));
    shell.tap(kPlayRestart);
    shell.tap(kRestartMenu);
    EXPECT_EQ(shownScreens(m), kMenuOnly);
}

// Leaving in the middle of a deal or a turn must not leave the board unable to deal again.
TEST(ScreenFlow, PlayAfterLeavingMidRoundStartsAFreshRound) {
    for (bool midDeal : {true, false}) {
        SCOPED_TRACE(midDeal ? "left during the deal" : "left during play");
        ShellWorld shell;
        GameBoard& board = shell.board();
        shell.tap(kMenuPlay);
        shell.tap(kSetUpStart);
        if (midDeal) {
            // Between two tiles of the deal: nothing slides, the deal is still running.
            ASSERT_TRUE(shell.waitUntil(
                [&] {
                    return board.pile->givingDominonos && board.pile->pile.size() < 20 &&
                           !board.DominoMove();
                },
                600));
        } else {
            ASSERT_TRUE(shell.playUntil(
                [&] { return board.playedDomino.size() >= 3 && !board.DominoMove(); }, 60 * 60));
        }
        shell.tap(kPlayHome);
        ASSERT_TRUE(shell.manager().panelMenu->activeSelf());

        shell.tap(kMenuPlay);
        shell.tap(kSetUpStart);
        EXPECT_TRUE(board.playedDomino.empty());
        EXPECT_EQ(board.pile->pile.size(), 28u);
        for (Player* seat : board.players) {
            EXPECT_TRUE(seat->hand.empty());
        }
        ASSERT_TRUE(shell.waitUntil([&] { return shell.roundUnderWay(); }, 60 * 30));
        EXPECT_EQ(board.playedDomino.size(), 1u);
        EXPECT_EQ(board.players[0]->hand.size() + board.players[1]->hand.size(), 19u);
    }
}

TEST(ScreenFlow, TheRoundsEndShowsTheWinPanelWhoseButtonsCloseItOrDealAgain) {
    // Offline: no full-screen ad can come between the player and the result.
    ShellWorld shell({.reachability = engine::Reachability::Mode::Unreachable});
    GameManager& m = shell.manager();
    shell.startGame(2, 1);
    ASSERT_TRUE(shell.playRoundToTheEnd());
    EXPECT_EQ(shownScreens(m), (Shown{false, false, false, true, false, true, false}));
    EXPECT_FALSE(shell.get({"PanelWin", "panelBg", "WinnerName"})
                     .getComponent<engine::Label>()
                     ->text()
                     .empty());

    shell.tap(kWinClose);
    EXPECT_EQ(shownScreens(m), kPlayOnly);
    // The finished round stays on the table until a new one is asked for.
    EXPECT_FALSE(shell.board().playedDomino.empty());

    shell.tap(kPlayRestart);
    shell.tap(kRestartNewRound);
    // The board's restart closes the pop-up; the win panel stays closed.
    EXPECT_EQ(shownScreens(m), kPlayOnly);
    EXPECT_TRUE(shell.board().playedDomino.empty());

    ASSERT_TRUE(shell.waitUntil([&] { return shell.roundUnderWay(); }, 60 * 30));
    ASSERT_TRUE(shell.playRoundToTheEnd());
    // A board that refuses the restart: the panel goes, the finished round stays.
    shell.board().pile->givingDominonos = true;
    shell.tap(kWinNextRound);
    EXPECT_EQ(shownScreens(m), kPlayOnly);
    EXPECT_FALSE(shell.board().playedDomino.empty());
    shell.board().pile->givingDominonos = false;

    shell.manager().Win();
    shell.tap(kWinNextRound);
    EXPECT_EQ(shownScreens(m), kPlayOnly);
    EXPECT_TRUE(shell.board().playedDomino.empty());
    EXPECT_TRUE(shell.board().pile->givingDominonos);
}

TEST(ScreenFlow, WinShowsTheResultAndAsksTheAdManagerForAFullScreenAd) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        ShellWorld shell;
        ASSERT_NE(Advertisement::instance, nullptr);
        Advertisement::isOnline = online;
        shell.manager().Win();
        Advertisement::isOnline = false;
        EXPECT_TRUE(shell.manager().panelWin->activeSelf());
        // No ad has loaded yet: the ad manager says so and starts loading one.
        EXPECT_EQ(shell.world.logged("Cant show int admob"), online);
    }
}

// Stored "Replay": 1 is on, absent or anything else is off; the toggle writes 1 or 0.
TEST(ReplayToggle, StartsFromTheStoredValueAndStoresEachChange) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    for (Case c : {Case{std::nullopt, false}, Case{1, true}, Case{2, false}, Case{0, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        ShellWorld shell({}, [&](TestWorld& world) {
            if (c.stored) {
                world.services.settings->setInt("Replay", *c.stored);
            }
        });
        auto& toggle = *shell.get(kReplayToggle).getComponent<engine::Toggle>();
        EXPECT_EQ(toggle.isOn(), c.on);
        auto& settings = *shell.world.services.settings;
        EXPECT_EQ(settings.getInt("Replay", -1), c.stored.value_or(-1));

        shell.tap(kMenuPlay);
        shell.tap(kReplayToggle);
        EXPECT_EQ(settings.getInt("Replay", -1), c.on ? 0 : 1);
        // The words beside the box flip it too.
        shell.tap({"PopUpPlay", "Image", "ReplayLabel"});
        EXPECT_EQ(settings.getInt("Replay", -1), c.on ? 1 : 0);
        EXPECT_EQ(toggle.isOn(), c.on);
        EXPECT_EQ(shownScreens(shell.manager()),
                  (Shown{true, true, true, false, false, false, false}));
    }
}

} // namespace
