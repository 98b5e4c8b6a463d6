/*
 * Checks that adding and removing seats keeps the table consistent: no tile is lost, no two seats
 * share a place, and one seat is marked as active. Removing a seat is tried in awkward states,
 * such as halfway through a deal or after seats have exchanged places. auditTiles returns an empty
 * string when it finds nothing wrong with the tiles.
 */
#include "app/table_audit.h"
#include "tests/game/table_fixture.h"

#include <set>

using SeatsTest = TableTest;

namespace {

// Collects the distinct anchors of the seats. Two seats in one place collapse into one entry, so a
// size below the number of seats reveals a shared place.
std::set<std::pair<float, float>> places(const GameBoard& board) {
    std::set<std::pair<float, float>> taken;
    for (const Player* seat : board.players) {
        taken.insert({seat->element().anchorMin().x, seat->element().anchorMin().y});
    }
    return taken;
}

} // namespace

TEST_F(SeatsTest, ARemovedSeatGivesItsTilesBackEvenInTheMiddleOfADeal) {
    useSeats(3, 2);
    board()._Restart();
    // Two tiles in the last hand mean that the deal is under way but not finished, since a full
    // hand at three seats is seven.
    ASSERT_TRUE(stepUntil([&] { return seat(2).hand.size() == 2; }));
    board().RemoveLastPlayer();
    EXPECT_EQ(board().players.size(), 2u);
    EXPECT_EQ(auditTiles(board()), "");
    // A restart is refused while the deal runs; no tile went with the seat.
    board()._Restart();
    EXPECT_EQ(auditTiles(board()), "");
    engine().stepFrames(1);
    EXPECT_EQ(engine()
                  .root()
                  .findChild("PanelPlay")
                  ->findChild("Table")
                  ->findChild("PlayerSpawn")
                  ->childCount(),
              2u);
    // The next accepted restart deals to the two seats left.
    ASSERT_TRUE(stepUntil([&] { return !pile().givingDominonos && !board().DominoMove(); }));
    board()._Restart();
    ASSERT_TRUE(stepUntil([&] { return !board().playedDomino.empty(); }));
    EXPECT_EQ(auditTiles(board()), "");
}

TEST_F(SeatsTest, TheBottomPlaceAndItsMarkPassToTheFirstHumanSeat) {
    useSeats(3, 0);
    seat(1).isAi = true;
    // The third seat took the bottom place, as before its turn.
    seat(2).SwitchPlayerPos(seat(0));
    // SwitchPlayerPos exchanges the places only, so the active mark is moved by hand.
    seat(0).isActiv = false;
    seat(2).isActiv = true;
    engine::Vec2 bottom = seat(2).element().anchorMin();
    board().RemoveLastPlayer();
    EXPECT_TRUE(seat(0).isActiv);
    EXPECT_FALSE(seat(1).isActiv);
    EXPECT_EQ(seat(0).element().anchorMin(), bottom);
    EXPECT_EQ(seat(0).gDir, Direction::Up);
    // Seat 0 left the side place when it took the bottom one, so the two seats still stand apart.
    EXPECT_EQ(places(board()).size(), 2u);
}

TEST_F(SeatsTest, SeatsLeftAndAddedNeverShareAPlace) {
    useSeats(4, 0);
    // Four humans in turn took the bottom place: every seat moved.
    for (size_t next : {1u, 2u, 3u, 0u}) {
        // Each pass relies on exactly one seat being marked, the one at the bottom, and leaves it
        // that way for the next pass.
        Player* marked = *std::find_if(board().players.begin(), board().players.end(),
                                       [](const Player* s) { return s->isActiv; });
        seat(next).SwitchPlayerPos(*marked);
        marked->isActiv = false;
        seat(next).isActiv = true;
    }
    // The exchanges left seat 1 on the right edge. Once only two seats remain it has to move to
    // the top, opposite seat 0.
    useSeats(2, 0);
    const std::set<std::pair<float, float>> two{{0.5f, 0.0f}, {0.5f, 1.0f}};
    EXPECT_EQ(places(board()), two);
    EXPECT_EQ(std::count_if(board().players.begin(), board().players.end(),
                            [](const Player* s) { return s->isActiv; }),
              1);
    // The new seats must pick free places, whatever the earlier exchanges did.
    useSeats(4, 0);
    EXPECT_EQ(places(board()).size(), 4u);
}

// The table starts with two seats. The first call leaves one; the second is refused with a log
// message and changes nothing.
TEST_F(SeatsTest, TheLastSeatStays) {
    board().RemoveLastPlayer();
    board().RemoveLastPlayer();
    EXPECT_EQ(board().players.size(), 1u);
    EXPECT_TRUE(world_.loggedContaining("cannot be removed"));
}
