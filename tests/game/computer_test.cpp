#include "tests/game/table_fixture.h"

class ComputerTest : public TableTest {
  protected:
    ComputerTest() : log(board()) {
        useSeats(2, 1);
        board().observers.push_back(&log);
        open(0, 6, 6);
        lay(0, {6, 3}, {6, 6});
        log.lines.clear();
    }
    // The log is destroyed before the base class, so the board must not keep a pointer to it.
    ~ComputerTest() override { board().observers.clear(); }

    // The computer seat's turn, as the turn cycle starts it; true once it has ended.
    bool playTurn() {
        // The flag is reset first, or the wait could end on an earlier turn. Waiting for the
        // sequences as well lets slides finish, and the limit turns an endless turn into a failed
        // test.
        Player& computer = seat(1);
        computer.havePlayed = false;
        computer.startSequence(computer.IATurn());
        return stepUntil(
            [&] { return computer.havePlayed && engine().runningSequenceCount() == 0; }, 2000);
    }

    MoveLog log;
};

TEST_F(ComputerTest, PrefersTheFirstPlayableDoubleInHandOrder) {
    // The three-five and the five-six fit as well, and come first in the hand.
    give(1, {{3, 5}, {5, 6}, {1, 2}, {3, 3}});
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 play 3-3 on 3-6 line 0"}));
    EXPECT_FALSE(tile(3, 3).hide);
}

TEST_F(ComputerTest, OfSeveralPlayableDoublesTheFirstInTheHandGoes) {
    lay(0, {6, 4}, {6, 6});
    log.lines.clear();
    // The ends are now 3 and 4, so both doubles fit and only their order in the hand decides.
    give(1, {{1, 2}, {4, 4}, {3, 3}});
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 play 4-4 on 4-6 line 1"}));
}

TEST_F(ComputerTest, DrawsOnceAndLaysTheTileIfItFits) {
    give(1, {{1, 2}});
    drawNext(3, 4);
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 draw 3-4", "1 play 3-4 on 3-6 line 0"}));
}

TEST_F(ComputerTest, PassesWhenTheDrawnTileDoesNotFit) {
    give(1, {{1, 2}});
    // 0-0 matches neither 3 nor 6, so it joins the hand, still hidden, and the turn ends after
    // that one draw.
    drawNext(0, 0);
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 draw 0-0", "1 pass"}));
    EXPECT_EQ(seat(1).hand.size(), 2u);
    EXPECT_TRUE(tile(0, 0).hide);
}

TEST_F(ComputerTest, PassesWithoutDrawingFromAnEmptyBoneyard) {
    give(1, {{1, 2}});
    // Each tile is taken out of the boneyard before the other seat gets it, so it is never in two
    // places.
    while (!pile().Pile().empty()) {
        Domino* t = pile().pile.front();
        pile().pile.erase(pile().pile.begin());
        seat(0)._GetDomino(t);
    }
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 pass"}));
}

TEST_F(ComputerTest, WithReplayDoublesMayFollowInOneTurn) {
    // With replay on, a double keeps the turn going. Both doubles go before the four-five although
    // it is first in the hand, and that plain tile ends the turn.
    setReplay(1);
    lay(0, {6, 4}, {6, 6});
    log.lines.clear();
    give(1, {{4, 5}, {3, 3}, {1, 2}, {4, 4}});
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"1 play 3-3 on 3-6 line 0", "1 play 4-4 on 4-6 line 1",
                                        "1 play 4-5 on 4-4 line 1"}));
}

TEST_F(ComputerTest, APickWithNowhereToGoStillEndsTheTurn) {
    // An open end with no line behind it: the tile fits, but no laid tile takes it.
    board().end[2] = 4;
    give(1, {{4, 1}});
    // The hand counts as playable, so no draw is logged; with no target found, the seat has to
    // pass, drop its selection and end the highlight.
    ASSERT_TRUE(playTurn());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1 pass"}));
    EXPECT_EQ(seat(1).activDomino, nullptr);
    for (const Domino* laid : board().playedDomino) {
        EXPECT_TRUE(laid->Interactable());
    }
}
