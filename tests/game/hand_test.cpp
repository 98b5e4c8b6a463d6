/*
 * Exercises how a seat lays out, shows, counts and moves its hand. A test gives tiles to a seat,
 * calls a method such as ArrangeHand, and then lets the engine run, because the tiles slide over
 * several frames and the flags only drop once the slides are over. Positions are read relative to
 * the seat, with its centre at zero, so they can be compared exactly with multiples of the seat's
 * offset.
 */
#include "tests/game/table_fixture.h"

using HandTest = TableTest;

// With n tiles, tile i belongs at (i - (n - 1) / 2) * offset. Four tiles give -1.5, -0.5, 0.5 and
// 1.5, and seven give -3 to 3. Each case uses its own seat, so the seats must number at least as
// many as the cases.
TEST_F(HandTest, TheRowIsCentredWithNeighboursOffsetApart) {
    const float offset = seat(0).offset;
    ASSERT_GT(offset, 0.0f);
    struct Case {
        std::vector<std::pair<int, int>> tiles;
        std::vector<float> slots;
    };
    const Case cases[] = {
        {{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 1}}, {-3, -2, -1, 0, 1, 2, 3}},
        {{{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {{{2, 2}}, {0}},
    };
    size_t seatIndex = 0;
    useSeats(3, 0);
    for (const Case& c : cases) {
        Player& p = seat(seatIndex);
        for (auto [a, b] : c.tiles) {
            give(seatIndex, {{a, b}});
            // Starting at the centre makes the expected flag predictable: a lone tile is already
            // in slot 0 and has nowhere to slide, so handArranging is expected to stay false for
            // it.
            tile(a, b).element().setAnchoredPosition({0.0f, 0.0f});
        }
        p.ArrangeHand();
        // Raised while the tiles slide from the seat's centre to their places.
        EXPECT_EQ(p.handArranging(), c.tiles.size() > 1);
        settle();
        engine().stepFrames(1);
        EXPECT_FALSE(p.handArranging());
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            EXPECT_EQ(p.hand[i]->element().anchoredPosition(),
                      (engine::Vec2{c.slots[i] * offset, 0.0f}))
                << "seat " << seatIndex << " tile " << i;
        }
        ++seatIndex;
    }
}

TEST_F(HandTest, AnEmptyRowMovesNothingAndEndsAtOnce) {
    // The count is compared with its earlier value rather than with zero, so sequences already
    // running do not matter.
    size_t running = engine().runningSequenceCount();
    seat(0).ArrangeHand();
    EXPECT_FALSE(seat(0).handArranging());
    EXPECT_EQ(engine().runningSequenceCount(), running);
}

TEST_F(HandTest, ATileJustTakenReachesTheCentreBeforeJoiningTheRow) {
    give(0, {{3, 3}, {4, 4}});
    seat(0).ArrangeHand();
    settle();
    // The reference is taken before the draw, while the tile is still at the front of the
    // boneyard.
    Domino& drawn = *pile().Pile().front();
    pile()._GiveFirstInTheList(seat(0));
    seat(0).ArrangeHand();
    std::vector<engine::Vec2> path;
    // The position is recorded after every frame until no tile moves, so that a stop at the exact
    // centre shows up in the path.
    while (board().DominoMove()) {
        engine().stepFrames(1);
        path.push_back(drawn.element().anchoredPosition());
    }
    // The layout waited for the slide to the seat's centre, then moved the tile into the row.
    EXPECT_NE(std::find(path.begin(), path.end(), engine::Vec2{0.0f, 0.0f}), path.end());
    // The drawn tile is the last of three, whose slots are -1, 0 and 1, so it ends one offset to
    // the right.
    EXPECT_EQ(drawn.element().anchoredPosition(), (engine::Vec2{seat(0).offset, 0.0f}));
}

TEST_F(HandTest, ShowingAndHidingTheHandKeepsEveryTileSelectable) {
    give(0, {{1, 2}, {3, 4}});
    // One tile starts out unselectable, so the check below proves that showing the hand turns
    // selection back on.
    tile(1, 2).Interactable(false);
    seat(0)._ShowHand(true);
    for (Domino* t : seat(0).hand) {
        EXPECT_FALSE(t->hide);
        EXPECT_TRUE(t->Interactable());
    }
    seat(0)._ShowHand(false);
    for (Domino* t : seat(0).hand) {
        EXPECT_TRUE(t->hide);
        EXPECT_TRUE(t->Interactable());
    }
    // Face down, so a tap does not select it.
    tap(tile(1, 2).element());
    EXPECT_EQ(seat(0).activDomino, nullptr);
}

TEST_F(HandTest, SeatsExchangePlacesAndTheirTilesTurnWithThem) {
    useSeats(3, 0);
    give(0, {{1, 2}});
    give(2, {{3, 4}});
    engine::Element& bottom = seat(0).element();
    engine::Element& side = seat(2).element();
    engine::Vec2 bottomAnchor = bottom.anchorMin();
    engine::Vec2 sideAnchor = side.anchorMin();
    engine::Vec2 bottomWorld = bottom.worldPosition();
    engine::Vec2 sideWorld = side.worldPosition();

    seat(2).SwitchPlayerPos(seat(0));
    EXPECT_EQ(side.anchorMin(), bottomAnchor);
    EXPECT_EQ(bottom.anchorMin(), sideAnchor);
    EXPECT_EQ(seat(2).gDir, Direction::Up);
    EXPECT_EQ(seat(0).gDir, Direction::Left);
    EXPECT_NEAR(side.worldRotation(), 0.0f, 1e-3f);
    EXPECT_NEAR(bottom.worldRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(distance(side.worldPosition(), bottomWorld), 0.0f, 1e-3f);
    EXPECT_NEAR(distance(bottom.worldPosition(), sideWorld), 0.0f, 1e-3f);
    EXPECT_NEAR(tile(3, 4).element().worldRotation(), 0.0f, 1e-3f);
    // The tile is turned half a circle from its seat: 90 + 180 = 270.
    EXPECT_NEAR(tile(1, 2).element().worldRotation(), 270.0f, 1e-3f);

    // With itself nothing moves.
    seat(2).SwitchPlayerPos(seat(2));
    EXPECT_EQ(side.anchorMin(), bottomAnchor);
    EXPECT_EQ(seat(2).gDir, Direction::Up);
}

// _GetPoints adds to the seat's total instead of replacing it. The double blank counts (2.5 + 2.5)
// * 2 = 10 and the 0-1 counts 1 + 2.5 = 3.5, so one count gives 13.5 and a second gives 27.
TEST_F(HandTest, PointsOfTheHandAddUpEachTimeTheyAreCounted) {
    give(0, {{0, 0}, {0, 1}});
    seat(0)._GetPoints();
    EXPECT_FLOAT_EQ(seat(0).Points(), 13.5f);
    seat(0)._GetPoints();
    EXPECT_FLOAT_EQ(seat(0).Points(), 27.0f);
    seat(0).AddPoints(1.5f);
    EXPECT_FLOAT_EQ(seat(0).Points(), 28.5f);
}
