#include "shell/pop_up_play.h"
#include "tests/shell/shell_world.h"

namespace {

using namespace shell_testing;

std::string labelText(ShellWorld& shell, std::initializer_list<const char*> path) {
    return shell.get(path).getComponent<engine::Label>()->text();
}

// The pop-up's sliders, moved by taps as a person moves them.
class SetUpPopUp : public ::testing::Test {
  protected:
    void SetUp() override { shell.tap(kMenuPlay); }

    void seats(float value) { shell.setSlider(kSeatSlider, value); }
    void computers(float value) { shell.setSlider(kComputerSlider, value); }
    float computerCount() { return shell.slider(kComputerSlider).value(); }
    float computerMax() { return shell.slider(kComputerSlider).maxValue(); }
    std::string shownSeats() {
        return labelText(shell, {"PopUpPlay", "Image", "PlayersBadge", "Number"});
    }
    std::string shownComputers() {
        return labelText(shell, {"PopUpPlay", "Image", "ComputersBadge", "Number"});
    }

    std::vector<bool> computerSeats() {
        std::vector<bool> marks;
        for (Player* seat : shell.board().players) {
            marks.push_back(seat->isAi);
        }
        return marks;
    }
    // Confirms, then comes back to the set-up through the menu once the round is dealt.
    void confirmAndReturn() {
        shell.tap(kSetUpStart);
        shell.waitUntil([&] { return shell.roundUnderWay(); }, 60 * 30);
        // With several humans the turn banner asks for a tap first.
        if (shell.board().transition->Activ()) {
            shell.tap(shell.board().transition->element());
        }
        shell.waitUntil([&] { return !shell.board().DominoMove(); }, 600);
        shell.tap(kPlayHome);
        shell.tap(kMenuPlay);
    }

    ShellWorld shell;
};

TEST_F(SetUpPopUp, TheComputerCountFollowsItsMaximumUpOnlyWhenItStoodAtIt) {
    struct Case {
        float seatsFrom, computersAt, seatsTo, computersAfter;
    };
    const Case cases[] = {
        {3, 2, 4, 3}, // at its maximum: follows it up
        {3, 1, 4, 1}, // below it: stays
        {4, 3, 2, 1}, // above the new maximum: drops to it
        {4, 1, 3, 1}, {2, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seatsFrom) + " -> " + std::to_string(c.seatsTo) +
                     " seats, computers at " + std::to_string(c.computersAt));
        seats(c.seatsFrom);
        computers(c.computersAt);
        ASSERT_EQ(computerCount(), c.computersAt);
        seats(c.seatsTo);
        EXPECT_EQ(computerMax(), c.seatsTo - 1);
        EXPECT_EQ(computerCount(), c.computersAfter);
        EXPECT_EQ(shownSeats(), std::to_string(static_cast<int>(c.seatsTo)));
        EXPECT_EQ(shownComputers(), std::to_string(static_cast<int>(c.computersAfter)));
    }
}

TEST_F(SetUpPopUp, TheSlidersKeepToTwoToFourSeatsAndAtLeastOneHuman) {
    seats(1);
    EXPECT_EQ(shell.slider(kSeatSlider).value(), 2.0f);
    seats(9);
    EXPECT_EQ(shell.slider(kSeatSlider).value(), 4.0f);
    computers(4);
    EXPECT_EQ(computerCount(), 3.0f);
}

TEST_F(SetUpPopUp, ShowingThePopUpRefreshesItsNumbers) {
    shell.tap(kSetUpClose);
    // Changed while hidden, as nothing in the game does: the labels catch up when it shows.
    shell.slider(kSeatSlider).setValue(4);
    shell.slider(kComputerSlider).setValue(2);
    shell.get({"PopUpPlay", "Image", "PlayersBadge", "Number"})
        .getComponent<engine::Label>()
        ->setText("?");
    shell.tap(kMenuPlay);
    EXPECT_EQ(shownSeats(), "4");
    EXPECT_EQ(shownComputers(), "2");
}

TEST_F(SetUpPopUp, ConfirmingDealsTenTilesToTwoSeatsAndSevenToMore) {
    for (auto [count, tiles] : {std::pair{2, 10}, {3, 7}, {4, 7}, {2, 10}}) {
        SCOPED_TRACE(std::to_string(count) + " seats");
        seats(static_cast<float>(count));
        computers(1);
        confirmAndReturn();
        EXPECT_EQ(shell.board().StartNum, tiles);
        ASSERT_EQ(shell.board().players.size(), static_cast<size_t>(count));
        size_t dealt = 0;
        for (Player* seat : shell.board().players) {
            dealt += seat->hand.size();
        }
        // The opening tile has left one of the hands.
        EXPECT_EQ(dealt, static_cast<size_t>(count * tiles - 1));
    }
}

TEST_F(SetUpPopUp, SeatsAreAddedAndRemovedAtTheEndAndTheOthersKeepTheirObjects) {
    GameBoard& board = shell.board();
    Player* first = board.players[0];
    Player* second = board.players[1];
    seats(4);
    computers(2);
    confirmAndReturn();
    ASSERT_EQ(board.players.size(), 4u);
    EXPECT_EQ(board.players[0], first);
    EXPECT_EQ(board.players[1], second);
    EXPECT_EQ(board.players[2]->playerName, "Player 3");
    EXPECT_EQ(board.players[3]->playerName, "Player 4");
    EXPECT_EQ(computerSeats(), (std::vector<bool>{false, false, true, true}));

    // Same count: nothing added or removed, the computer seats are marked again.
    Player* third = board.players[2];
    computers(0);
    confirmAndReturn();
    ASSERT_EQ(board.players.size(), 4u);
    EXPECT_EQ(board.players[2], third);
    EXPECT_EQ(computerSeats(), (std::vector<bool>{false, false, false, false}));

    seats(3);
    computers(2);
    confirmAndReturn();
    ASSERT_EQ(board.players.size(), 3u);
    EXPECT_EQ(board.players[2], third);
    EXPECT_EQ(computerSeats(), (std::vector<bool>{false, true, true}));

    seats(2);
    computers(1);
    confirmAndReturn();
    ASSERT_EQ(board.players.size(), 2u);
    EXPECT_EQ(board.players[0], first);
    EXPECT_EQ(board.players[1], second);
    EXPECT_EQ(first->playerName, "Player 1");
    EXPECT_EQ(second->playerName, "Player 2");
    EXPECT_EQ(computerSeats(), (std::vector<bool>{false, true}));

    seats(4);
    computers(3);
    confirmAndReturn();
    ASSERT_EQ(board.players.size(), 4u);
    EXPECT_EQ(board.players[3]->playerName, "Player 4");
    EXPECT_EQ(computerSeats(), (std::vector<bool>{false, true, true, true}));
}

// Removing seats while the board cannot restart: no tile may go with a destroyed seat, and
// the bottom place keeps a human.
TEST_F(SetUpPopUp, RemovedSeatsGiveBackTheirTilesAndTheirBottomPlace) {
    GameBoard& board = shell.board();
    seats(4);
    computers(0);
    confirmAndReturn();
    for (Player* seat : board.players) {
        seat->isActiv = false;
    }
    board.players[3]->isActiv = true;
    // A deal still marked as running makes the board refuse the restart that the start button
    // asks for, so the restart cannot gather the tiles before the seats go.
    board.pile->givingDominonos = true;
    seats(2);
    shell.slider(kComputerSlider).setValue(0);
    PopUpPlay& popUp = *shell.manager().popUpPlay->getComponent<PopUpPlay>();
    popUp.SetGame();

    ASSERT_EQ(board.players.size(), 2u);
    for (Domino* tile : board.allDominos) {
        for (const Element* e = &tile->element(); e != nullptr; e = e->parent()) {
            EXPECT_FALSE(e->destroyRequested()) << "a tile goes with " << e->name();
        }
    }
    int marked = 0;
    for (Player* seat : board.players) {
        marked += seat->isActiv ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(board.players[0]->isActiv);
    shell.engine().stepFrames(1);
    EXPECT_EQ(board.allDominos.size(), 28u);
}

} // namespace
