/*
 * Checks how the boneyard is shuffled, dealt and drawn from, and when a restart is allowed. A
 * restart gathers the tiles, waits, then gives one tile at a time to each seat in turn until the
 * hands are full, after which the round opens. The tests stop this sequence at chosen frames and
 * count tiles in the hands and the boneyard. The dealing flag and the sliding of tiles are the
 * shared state that decides whether a restart is accepted.
 */
#include "app/table_audit.h"
#include "tests/game/table_fixture.h"

using DealTest = TableTest;

namespace {

size_t dealt(const GameBoard& board) {
    size_t count = 0;
    for (const Player* seat : board.players) {
        count += seat->hand.size();
    }
    return count;
}

} // namespace

// The tiles left follow from the 28 in the set: two seats with ten each leave 8, three with seven
// leave 7, four with seven leave none.
struct DealCase {
    size_t seats;
    size_t left;
};

class DealSizeTest : public TableTest, public ::testing::WithParamInterface<DealCase> {};

// Counts what the deal left, at the moment it is over and before the opening.
struct DealCounter : TableObserver {
    explicit DealCounter(const GameBoard& b) : board(b) {}
    // Takes its counts inside the callback, because the opening tile leaves a hand right
    // afterwards.
    void handsDealt() override {
        for (const Player* seat : board.players) {
            hands.push_back(seat->hand.size());
        }
        boneyard = board.pile->Pile().size();
        audit = auditTiles(board);
    }
    const GameBoard& board;
    std::vector<size_t> hands;
    size_t boneyard = 0;
    std::string audit;
};

TEST_P(DealSizeTest, EverySeatGetsItsHandAndTheRestStaysInTheBoneyard) {
    DealCase c = GetParam();
    useSeats(c.seats, c.seats - 1);
    DealCounter counter(board());
    board().observers.push_back(&counter);
    board()._Restart();
    ASSERT_TRUE(stepUntil([&] { return !counter.hands.empty(); }));
    EXPECT_EQ(counter.hands, std::vector<size_t>(c.seats, board().StartNum));
    EXPECT_EQ(counter.boneyard, c.left);
    EXPECT_EQ(counter.audit, "");
    // The deal stays marked until the round is open.
    EXPECT_FALSE(pile().givingDominonos);
    // The opening tile is already down when the wait returns, so hand sizes read here would be one
    // short.
    EXPECT_EQ(board().playedDomino.size(), 1u);
    // The counter is local to the test, so the board must let go of it before it is destroyed.
    board().observers.clear();
}

INSTANTIATE_TEST_SUITE_P(Seats, DealSizeTest,
                         ::testing::Values(DealCase{2, 8}, DealCase{3, 7}, DealCase{4, 0}));

TEST_F(DealTest, DealWaitsOneSecondThenATilePerFifthOfASecond) {
    useSeats(2, 1);
    board()._Restart();
    EXPECT_TRUE(pile().givingDominonos);
    // The test runs at 60 frames a second, so 59 frames stop just short of the one-second wait and
    // 12 frames make 0.2 s.
    engine().stepFrames(59);
    EXPECT_EQ(dealt(board()), 0u);
    engine().stepFrames(1); // 1 s
    EXPECT_EQ(seat(0).hand.size(), 1u);
    EXPECT_EQ(seat(1).hand.size(), 0u);
    engine().stepFrames(12); // + 0.2 s
    EXPECT_EQ(seat(1).hand.size(), 1u);
    // After the pass: its last 0.2 s, then one frame.
    engine().stepFrames(12);
    EXPECT_EQ(seat(0).hand.size(), 1u);
    engine().stepFrames(1);
    EXPECT_EQ(seat(0).hand.size(), 2u);
    // Ten passes of 25 frames; the last tile goes 12 frames into the tenth.
    engine().stepFrames(9 * 25 + 12 - 25 - 1);
    EXPECT_EQ(dealt(board()), 19u);
    engine().stepFrames(1);
    EXPECT_EQ(dealt(board()), 20u);
    EXPECT_TRUE(pile().givingDominonos);
}

TEST_F(DealTest, RestartIsRefusedWhileDealingOrWhileATileSlides) {
    useSeats(2, 1);
    board()._Restart();
    ASSERT_TRUE(stepUntil([&] { return dealt(board()) == 3; }));
    // A restart that went through would shuffle the boneyard and empty the hands, so an unchanged
    // order and count show it was refused.
    std::vector<Domino*> order = pile().Pile();
    board()._Restart();
    EXPECT_EQ(pile().Pile(), order);
    EXPECT_EQ(dealt(board()), 3u);

    ASSERT_TRUE(stepUntil([&] { return !pile().givingDominonos && !board().DominoMove(); }));
    tile(0, 0).element().setAnchoredPosition({0.0f, 0.0f});
    // Starts a long slide by hand after the deal is over, so that only the moving tile can block
    // the restart.
    tile(0, 0)._MoveTo({500.0f, 0.0f});
    size_t laid = board().playedDomino.size();
    board()._Restart();
    EXPECT_EQ(board().playedDomino.size(), laid);
}

TEST_F(DealTest, ShufflingAnEmptyListStillStartsTheDeal) {
    std::vector<Domino*> none;
    useSeats(2, 1);
    // With no tiles wanted per seat the deal has nothing to give, but it must still start and
    // clear its own flag.
    board().StartNum = 0;
    pile()._Shuffle(none);
    EXPECT_TRUE(pile().givingDominonos);
    ASSERT_TRUE(stepUntil([&] { return !pile().givingDominonos; }));
    EXPECT_EQ(dealt(board()), 0u);
}

TEST_F(DealTest, ADrawSlidesFromTheTableAndTheBoneyardParksAgainAtOnce) {
    // Read before the boneyard is parked, since the drawn tile has to start from this place and
    // not from the parked one.
    engine::Vec2 onTable = pile().element().worldPosition();
    pile().element().setAnchoredPosition(DominoPile::kParked);
    Domino* front = pile().Pile().front();
    pile()._GiveFirstInTheList(seat(0));
    EXPECT_EQ(pile().element().anchoredPosition(), DominoPile::kParked);
    EXPECT_EQ(seat(0).hand.back(), front);
    EXPECT_EQ(front->element().parent(), &seat(0).element());
    // The slide's first step has already run: the tile is Speed units from where the
    // boneyard stands on the table.
    float fromTable = engine::distance(front->element().worldPosition(), onTable);
    EXPECT_NEAR(fromTable, front->Speed, 0.5f);
}

TEST_F(DealTest, HidingThePlayScreenCutsTheDealAndTheTableCanRestart) {
    useSeats(2, 1);
    board()._Restart();
    ASSERT_TRUE(stepUntil([&] { return dealt(board()) == 5; }));
    engine::Element& screen = *engine().root().findChild("PanelPlay");
    // Hiding the screen cuts the running sequences. The flag and the slides must be cleared with
    // them, or the restart below would be refused.
    screen.setActive(false);
    engine().stepFrames(2);
    EXPECT_FALSE(pile().givingDominonos);
    EXPECT_FALSE(board().DominoMove());
    screen.setActive(true);
    board()._Restart();
    EXPECT_EQ(dealt(board()), 0u);
    // The five tiles already dealt are back, and none goes out again until the opening wait has
    // passed.
    EXPECT_EQ(pile().Pile().size(), 28u);
    ASSERT_TRUE(stepUntil([&] { return !board().playedDomino.empty(); }));
    EXPECT_EQ(auditTiles(board()), "");
}
