#include "tests/game/table_fixture.h"

class MovesTest : public TableTest {
  protected:
    // Seat 1 (a computer) opened with the six-six and laid the six-three on line 0.
    void openSixSixThenSixThree() {
        // A failed ASSERT in this helper only leaves the helper, not the test that called it.
        seat(1).isAi = true;
        open(1, 6, 6);
        lay(1, {6, 3}, {6, 6});
        ASSERT_EQ(board().end[0], 3);
        ASSERT_EQ(board().end[1], 6);
    }

    // The human turn of seat 0, as the turn cycle runs it.
    void startHumanTurn() {
        // activPlayer is set before the sequence starts, so the board and the running turn agree
        // on whose turn it is.
        board().activPlayer = 0;
        board().startSequence(board()._PlayerTurn(&seat(0)));
        settle();
    }

    void emptyTheBoneyard() {
        while (!pile().Pile().empty()) {
            Domino* t = pile().pile.front();
            // The tile leaves the list before seat 1 takes it, so it is never in the boneyard and
            // a hand at once.
            pile().pile.erase(pile().pile.begin());
            seat(1)._GetDomino(t);
        }
        settle();
    }
};

// The open ends are 3 and 6, so 3-5 and 6-1 fit and 1-2 does not. The order of the faces does not
// matter: the tile given as 6-1 is found as 1-6.
TEST_F(MovesTest, OnlyMatchingTilesAreSelectableAtTheStartOfAHumanTurn) {
    openSixSixThenSixThree();
    give(0, {{3, 5}, {1, 2}, {6, 1}});
    startHumanTurn();
    EXPECT_TRUE(tile(3, 5).Interactable());
    EXPECT_FALSE(tile(1, 2).Interactable());
    EXPECT_TRUE(tile(1, 6).Interactable());
    EXPECT_FALSE(tile(3, 5).hide);
    EXPECT_TRUE(seat(0).isActiv);
    EXPECT_EQ(seat(0).hand.size(), 3u);
}

TEST_F(MovesTest, ATapSelectsATileAndATapOnATargetLaysIt) {
    openSixSixThenSixThree();
    give(0, {{3, 5}, {1, 2}});
    startHumanTurn();
    Domino& chosen = tile(3, 5);
    tap(chosen.element());
    EXPECT_EQ(seat(0).activDomino, &chosen);
    settle();
    // A selected tile stands 50 above the row.
    EXPECT_EQ(chosen.element().anchoredPosition().y, 50.0f);
    EXPECT_TRUE(tile(3, 6).Interactable());
    // The 3-5 fits only the open 3, so the 3-6 is a target and the 6-6, at the open 6, is not.
    EXPECT_FALSE(tile(6, 6).Interactable());
    // Its only target is brought to the middle of the view.
    EXPECT_EQ(board().element().anchoredPosition(), -tile(3, 6).element().anchoredPosition());

    // The turn lays it in the frame of the tap.
    tap(tile(3, 6).element());
    EXPECT_EQ(board().roads[0].back(), &chosen);
    EXPECT_EQ(board().end[0], 5);
    EXPECT_EQ(seat(0).activDomino, nullptr);
    EXPECT_EQ(board().dominoToPlayOn, nullptr);
    EXPECT_TRUE(seat(0).havePlayed);
}

TEST_F(MovesTest, ASecondTapPutsTheTileBackAndFreesTheTargets) {
    openSixSixThenSixThree();
    give(0, {{3, 5}, {1, 2}});
    startHumanTurn();
    tap(tile(3, 5).element());
    settle();
    tap(tile(3, 5).element());
    settle();
    EXPECT_EQ(seat(0).activDomino, nullptr);
    EXPECT_EQ(tile(3, 5).element().anchoredPosition().y, 0.0f);
    // With nothing selected, the laid tiles are all selectable again, including the 6-6 that was
    // no target for the 3-5.
    for (Domino* laid : board().playedDomino) {
        EXPECT_TRUE(laid->Interactable());
    }
}

TEST_F(MovesTest, WithTwoTargetsTheBoardDoesNotScroll) {
    openSixSixThenSixThree();
    lay(1, {6, 5}, {6, 6});
    give(0, {{3, 5}, {1, 2}});
    startHumanTurn();
    engine::Vec2 before = board().element().anchoredPosition();
    tap(tile(3, 5).element());
    settle();
    EXPECT_TRUE(tile(3, 6).Interactable());
    EXPECT_TRUE(tile(5, 6).Interactable());
    EXPECT_EQ(board().element().anchoredPosition(), before);
}

// The 3-4 would fit the open 3, so the only reason to refuse it is that seat 0 does not hold it.
// It stays a child of the boneyard.
TEST_F(MovesTest, ATileThatIsNotInTheHandIsNotLaid) {
    openSixSixThenSixThree();
    give(0, {{3, 5}});
    seat(0)._PlayDomino(&tile(3, 4), &tile(3, 6));
    EXPECT_EQ(board().playedDomino.size(), 2u);
    EXPECT_FALSE(seat(0).havePlayed);
    EXPECT_EQ(tile(3, 4).element().parent(), &pile().element());
}

TEST_F(MovesTest, HumanWithNothingToPlayDrawsAndPassesHalfASecondLater) {
    openSixSixThenSixThree();
    give(0, {{1, 2}});
    drawNext(0, 0);
    startHumanTurn();
    // No tap: the draw started by itself; once there, the tile is shown but cannot be chosen.
    ASSERT_EQ(seat(0).hand.size(), 2u);
    Domino& drawn = tile(0, 0);
    EXPECT_EQ(seat(0).hand.back(), &drawn);
    ASSERT_TRUE(stepUntil([&] { return !drawn.hide; }, 10));
    EXPECT_FALSE(drawn.Interactable());
    EXPECT_FALSE(seat(0).havePlayed);
    // Counting starts at the first frame in which the tile is seen face up, so the slide is not
    // part of the wait. Half a second is 30 frames at 60 a second.
    uint64_t shown = engine().frameCount();
    ASSERT_TRUE(stepUntil([&] { return seat(0).havePlayed; }, 100));
    EXPECT_EQ(engine().frameCount() - shown, 30u);
}

TEST_F(MovesTest, HumanWhoDrawsAFittingTileLaysIt) {
    openSixSixThenSixThree();
    give(0, {{1, 2}});
    drawNext(3, 4);
    startHumanTurn();
    Domino& drawn = tile(3, 4);
    EXPECT_EQ(seat(0).hand.back(), &drawn);
    EXPECT_TRUE(drawn.Interactable());
    // Twice the 30 frames after which a useless draw passes: with a tile that fits, the turn waits
    // for the player.
    engine().stepFrames(60);
    EXPECT_FALSE(seat(0).havePlayed);
    tap(drawn.element());
    settle();
    tap(tile(3, 6).element());
    engine().stepFrames(2);
    EXPECT_EQ(board().roads[0].back(), &drawn);
}

// One situation after seat 0 lays the three-three on the three-six. Only a replay value of 1
// switches the rule on; 0 and 2 both leave it off. keepsTurn is the opposite of havePlayed right
// after the play, and drawn is how many tiles then move from the boneyard to the hand.
struct ReplayCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int replay;
    bool computer;
    std::vector<std::pair<int, int>> hand; // besides the three-three
    bool emptyBoneyard;
    bool keepsTurn;
    int drawn;
};

class ReplayTest : public MovesTest, public ::testing::WithParamInterface<ReplayCase> {};

// A double leaves its end unchanged, so 3 and 6 stay open: a 3-5 left in hand can follow, a 1-2
// cannot and needs a draw.
TEST_P(ReplayTest, AfterADouble) {
    const ReplayCase& c = GetParam();
    setReplay(c.replay);
    openSixSixThenSixThree();
    seat(0).isAi = c.computer;
    give(0, {{3, 3}});
    for (auto faces : c.hand) {
        give(0, {faces});
    }
    if (c.emptyBoneyard) {
        emptyTheBoneyard();
    }
    size_t handBefore = seat(0).hand.size();
    size_t boneyardBefore = pile().Pile().size();
    seat(0)._PlayDomino(&tile(3, 3), &tile(3, 6));
    // Read before settling, so it shows the decision made by the play itself and not the result of
    // a later draw.
    EXPECT_EQ(seat(0).havePlayed, !c.keepsTurn);
    settle();
    // The double leaves the hand and any drawn tile joins it: with a 1-2 beside the double, 2 - 1
    // + 1 = 2.
    EXPECT_EQ(seat(0).hand.size(), handBefore - 1 + c.drawn);
    EXPECT_EQ(pile().Pile().size(), boneyardBefore - c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ReplayTest,
    ::testing::Values(ReplayCase{"StillFitsKeepsTheTurn", 1, false, {{3, 5}}, false, true, 0},
                      ReplayCase{"ComputerDrawsOneTile", 1, true, {{1, 2}}, false, true, 1},
                      ReplayCase{"HumanRunsTheDraw", 1, false, {{1, 2}}, false, true, 1},
                      ReplayCase{"EmptyBoneyardEndsTheTurn", 1, true, {{1, 2}}, true, false, 0},
                      ReplayCase{"LastTileEndsTheTurn", 1, false, {}, false, false, 0},
                      ReplayCase{"OffWhenNotOne", 2, false, {{3, 5}}, false, false, 0},
                      ReplayCase{"OffWhenZero", 0, true, {{3, 5}}, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });
