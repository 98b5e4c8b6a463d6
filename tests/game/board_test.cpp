#include "engine/ui/button.h"
#include "tests/game/table_fixture.h"

#include <array>

using BoardTest = TableTest;

namespace {

// One move and the state it must leave: tile goes against on, lands in line with its centre at x
// and turned by rotation, and newEnd becomes the open face there.
struct Play {
    std::pair<int, int> tile;
    std::pair<int, int> on;
    int line;
    float x;
    float rotation;
    int newEnd;
};

} // namespace

class PlacementTest : public TableTest {
  protected:
    // Plays the moves in order on one board, so a wrong early move upsets the later ones; the
    // trace names the tile that failed. Every tile goes down from the same seat.
    void check(const std::vector<Play>& plays, size_t seatIndex = 0) {
        for (const Play& p : plays) {
            SCOPED_TRACE(std::to_string(p.tile.first) + "-" + std::to_string(p.tile.second));
            lay(seatIndex, p.tile, p.on);
            Domino& laid = tile(p.tile.first, p.tile.second);
            EXPECT_EQ(board().Road(&laid), p.line);
            // A line is stored from the opening tile outwards, so the newest tile is its last.
            EXPECT_EQ(board().roads[p.line].back(), &laid);
            EXPECT_EQ(laid.element().parent(), &board().element());
            EXPECT_EQ(laid.element().anchoredPosition(), (engine::Vec2{p.x, 0.0f}));
            EXPECT_NEAR(laid.element().worldRotation(), p.rotation, 1e-3f);
            EXPECT_EQ(board().end[p.line], p.newEnd);
            // Ends 2 and 3 must stay closed whatever is laid on the two lines in use.
            EXPECT_EQ(board().end[2], 7);
            EXPECT_EQ(board().end[3], 7);
        }
    }
};

// Tiles are 64 by 128 with centred pivots: a tile along the line is 128 long, a double 64.
TEST_F(PlacementTest, LinesGrowLeftAndRightFromADoubleOpening) {
    open(0, 6, 6);
    EXPECT_EQ(board().end, (std::array<int, 4>{6, 6, 7, 7}));
    EXPECT_NEAR(tile(6, 6).element().worldRotation(), 0.0f, 1e-3f);
    // 4 is the answer for a tile in no line, and the opening tile belongs to none.
    EXPECT_EQ(board().Road(&tile(6, 6)), 4);
    check({
        // face1 2 is not the open end 6: a quarter turn counter-clockwise puts the 6 inwards.
        {{2, 6}, {6, 6}, 0, -96.0f, 90.0f, 2},
        {{2, 5}, {2, 6}, 0, -224.0f, 270.0f, 5},
        {{5, 5}, {2, 5}, 0, -320.0f, 0.0f, 5},
        {{0, 5}, {5, 5}, 0, -416.0f, 90.0f, 0},
        // The second tile against the opening tile starts line 1, to the right.
        {{3, 6}, {6, 6}, 1, 96.0f, 270.0f, 3},
        {{3, 4}, {3, 6}, 1, 224.0f, 90.0f, 4},
        {{4, 4}, {3, 4}, 1, 320.0f, 0.0f, 4},
        {{1, 4}, {4, 4}, 1, 416.0f, 270.0f, 1},
    });
    EXPECT_EQ(board().playedDomino.size(), 9u);
    EXPECT_EQ(board().roads[2].size() + board().roads[3].size(), 0u);
}

TEST_F(PlacementTest, AOneThreeOnOpenEndThreeTurnsLeftAndLeavesTheOne) {
    open(0, 6, 6);
    check({
        {{6, 5}, {6, 6}, 0, -96.0f, 90.0f, 5},
        {{3, 6}, {6, 6}, 1, 96.0f, 270.0f, 3},
        {{1, 3}, {3, 6}, 1, 224.0f, 270.0f, 1},
    });
}

// The top seat is turned half round: a tile in its row at x = -288 is far from x = -288 on the
// board, and must still slide all the way there.
TEST_F(PlacementTest, ATileWhoseRowPlaceHasTheSameNumbersStillSlidesToTheLine) {
    open(0, 6, 6);
    lay(0, {0, 6}, {6, 6});
    lay(0, {0, 0}, {0, 6});
    give(1, {{0, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 2}, {2, 3}});
    // Nine tiles are centred on the row, so the first stands four offsets from the middle. The
    // board place is also -288: 32 + 64 to the 0-6, 64 + 32 to the 0-0, 32 + 64 to this tile.
    ASSERT_EQ(tile(0, 1).element().anchoredPosition(), (engine::Vec2{-4 * seat(1).offset, 0.0f}));
    check({{{0, 1}, {0, 0}, 0, -288.0f, 270.0f, 1}}, 1);
}

// A tile that is not a double opens along the line, face1 towards line 0: each line goes on
// from the face on its side, and every tile that fits an end has a target.
TEST_F(PlacementTest, NonDoubleOpeningContinuesFromTheFaceOnEachSide) {
    open(0, 3, 5);
    EXPECT_EQ(board().end, (std::array<int, 4>{3, 5, 7, 7}));
    EXPECT_NEAR(tile(3, 5).element().worldRotation(), 90.0f, 1e-3f);
    give(0, {{5, 6}, {1, 3}, {3, 3}});
    // The 5 fits only the right side and the 3 only the left, yet both tiles have the opening tile
    // as target.
    for (auto faces : {std::pair{5, 6}, std::pair{1, 3}}) {
        board()._HighlightDomino(&tile(faces.first, faces.second));
        EXPECT_TRUE(tile(3, 5).Interactable());
    }
    board()._StopHighlight();
    check({
        {{5, 6}, {3, 5}, 1, 128.0f, 90.0f, 6},
        {{3, 3}, {3, 5}, 0, -96.0f, 0.0f, 3},
        {{1, 3}, {3, 3}, 0, -192.0f, 90.0f, 1},
    });
}

TEST_F(BoardTest, TargetsAreTheLaidTilesTheSelectedTileFits) {
    EXPECT_EQ(board().end, (std::array<int, 4>{7, 7, 7, 7}));
    open(0, 6, 6);
    give(0, {{2, 6}, {2, 5}, {2, 3}});
    board()._HighlightDomino(&tile(2, 6));
    EXPECT_TRUE(tile(6, 6).Interactable());

    lay(0, {6, 2}, {6, 6});
    board()._HighlightDomino(&tile(2, 5));
    EXPECT_TRUE(tile(2, 6).Interactable());
    EXPECT_FALSE(tile(6, 6).Interactable());

    lay(0, {6, 3}, {6, 6});
    board()._HighlightDomino(&tile(2, 3));
    EXPECT_TRUE(tile(2, 6).Interactable());
    EXPECT_TRUE(tile(3, 6).Interactable());
    EXPECT_FALSE(tile(6, 6).Interactable());

    board()._StopHighlight();
    // Ending the highlight makes all laid tiles interactable again, not just the last targets.
    for (Domino* laid : board().playedDomino) {
        EXPECT_TRUE(laid->Interactable());
    }
}

TEST_F(BoardTest, RoadNamesTheLineThatHoldsATile) {
    open(0, 6, 6);
    lay(0, {6, 1}, {6, 6});
    lay(0, {6, 2}, {6, 6});
    lay(0, {2, 4}, {2, 6});
    lay(0, {4, 5}, {2, 4});
    // Tiles in a hand or in the boneyard get 4 as well, so 4 alone does not mean the opening tile.
    give(1, {{0, 0}});
    EXPECT_EQ(board().Road(&tile(6, 6)), 4);
    EXPECT_EQ(board().Road(&tile(1, 6)), 0);
    EXPECT_EQ(board().Road(&tile(4, 5)), 1);
    EXPECT_EQ(board().Road(&tile(0, 0)), 4);
    EXPECT_EQ(board().Road(pile().Pile().front()), 4);
}

TEST_F(BoardTest, FivesUpOpensNoEndsAndOffersNoTarget) {
    // Set before the opening, which is when the ends are filled in; the same double would
    // otherwise give 6 and 6.
    board().gameMode = GameMode::FivesUp;
    open(0, 6, 6);
    EXPECT_EQ(board().end, (std::array<int, 4>{7, 7, 7, 7}));
    give(0, {{6, 2}});
    board()._HighlightDomino(&tile(6, 2));
    EXPECT_FALSE(tile(6, 6).Interactable());
    EXPECT_FALSE(seat(0)._CanPlay());
}

TEST_F(BoardTest, ScrollingToWhereTheBoardIsEndsAtOnceAndLeavesTheArrows) {
    board()._ArrowActiv(true);
    // A move of no distance finishes inside startSequence, so no frame is stepped before the
    // check.
    board().startSequence(board().MoveBoard(board().element().anchoredPosition()));
    EXPECT_FALSE(board().isMoving);
    EXPECT_TRUE(board().arrows.front()->interactable());

    board().startSequence(board().MoveBoard({100.0f, 0.0f}));
    EXPECT_TRUE(board().isMoving);
    EXPECT_FALSE(board().arrows.back()->interactable());
    // The first step runs at once. The board goes 40 a step, to 40, 80 and then 100 without
    // overshooting, and needs one more frame to clear isMoving.
    EXPECT_EQ(board().element().anchoredPosition(), (engine::Vec2{40.0f, 0.0f}));
    engine().stepFrames(2);
    EXPECT_EQ(board().element().anchoredPosition(), (engine::Vec2{100.0f, 0.0f}));
    EXPECT_TRUE(board().isMoving);
    engine().stepFrames(1);
    EXPECT_FALSE(board().isMoving);
    EXPECT_TRUE(board().arrows.back()->interactable());

    // Arrows that were off stay off.
    board()._ArrowActiv(false);
    board().startSequence(board().MoveBoard({0.0f, 0.0f}));
    settle();
    EXPECT_FALSE(board().arrows.front()->interactable());
}

TEST_F(BoardTest, ArrowsBringTheEndOfALineIntoView) {
    open(0, 6, 6);
    lay(0, {6, 1}, {6, 6});
    lay(0, {1, 2}, {1, 6});
    board()._ArrowActiv(true);
    tap(*engine().root().findChild("PanelPlay")->findChild("Table")->findChild("ArrowLeft"));
    settle();
    // The board moves opposite to the tile: the one-two is at x = -224, so the board goes to 224
    // to bring it to the middle.
    EXPECT_EQ(board().element().anchoredPosition(), -tile(1, 2).element().anchoredPosition());
    // Line 1 is empty: back to the opening tile.
    board()._MoveToEndRoad(1);
    settle();
    EXPECT_EQ(board().element().anchoredPosition(), (engine::Vec2{0.0f, 0.0f}));
}

TEST_F(BoardTest, LengthOfTheBoard) {
    open(0, 6, 6);
    EXPECT_FLOAT_EQ(board().longestRoadSize(), 128.0f);
    lay(0, {6, 1}, {6, 6});
    lay(0, {6, 2}, {6, 6});
    EXPECT_FLOAT_EQ(board().longestRoadSize(), 64.0f + 128.0f + 128.0f + 64.0f);
    board()._ExtendBoard();
    // The board becomes a square with the length as its side.
    EXPECT_EQ(board().element().sizeDelta(), (engine::Vec2{384.0f, 384.0f}));
    EXPECT_TRUE(board().LastPlayedIsDouble() == false);
}
