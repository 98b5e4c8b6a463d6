/*
 * Checks the tiles of a loaded play screen: their point values, creation order, images, sliding,
 * rotation and reaction to taps. Each test gets a fresh table from the fixture, whose constructor
 * builds the scene and steps one frame, and then calls a tile directly or first hands and lays
 * tiles. After its first step a slide advances with the engine's frames, so tests step the engine,
 * directly or through helpers that settle the table, before reading the result.
 */
#include "tests/game/table_fixture.h"

#include <numeric>

using TileTest = TableTest;

TEST_F(TileTest, PointValuesOfTheSet) {
    struct Case {
        int a, b;
        float value;
    };
    // The values follow one pattern: the faces are added, a blank counting 2.5, and a double is
    // worth twice that sum. So 0-6 gives 2.5 + 6 = 8.5, 3-3 gives 2 * 6 = 12 and 0-0 gives 2 * 5 =
    // 10.
    const Case cases[] = {{0, 1, 3.5f},  {1, 2, 3.0f},  {1, 1, 4.0f},  {0, 6, 8.5f}, {0, 0, 10.0f},
                          {3, 3, 12.0f}, {5, 6, 11.0f}, {6, 6, 24.0f}, {0, 5, 7.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(tile(c.a, c.b).pointValue, c.value) << c.a << "-" << c.b;
    }
    float total = 0.0f;
    float lowest = 100.0f, highest = 0.0f;
    for (const Domino* t : board().allDominos) {
        total += t->pointValue;
        lowest = std::min(lowest, t->pointValue);
        highest = std::max(highest, t->pointValue);
        // Doubling must give a whole number, so each value is a multiple of one half.
        EXPECT_FLOAT_EQ(t->pointValue * 2.0f, std::round(t->pointValue * 2.0f));
    }
    // Non-doubles without a blank add up to 105, the six with one blank to 36 and the doubles to
    // 94.
    EXPECT_FLOAT_EQ(total, 235.0f);
    EXPECT_FLOAT_EQ(lowest, 3.0f);
    EXPECT_FLOAT_EQ(highest, 24.0f);
}

TEST_F(TileTest, TheSetIsCreatedInOrderFaceDownInTheBoneyard) {
    ASSERT_EQ(board().allDominos.size(), 28u);
    ASSERT_EQ(pile().Pile(), board().allDominos);
    size_t i = 0;
    for (int a = 0; a <= 6; ++a) {
        // b starts at a, so each pair occurs once with the lower face first: 0-0 is index 0, 1-1
        // is index 7 and 6-6 is index 27.
        for (int b = a; b <= 6; ++b, ++i) {
            const Domino& t = *board().allDominos[i];
            EXPECT_EQ(t.face1, a);
            EXPECT_EQ(t.face2, b);
            EXPECT_EQ(t.isDouble, a == b);
            EXPECT_TRUE(t.hide);
            EXPECT_TRUE(t.Interactable());
            EXPECT_EQ(t.element().parent(), &pile().element());
            EXPECT_NE(t.sprite.texture, nullptr);
        }
    }
    // The front image of the first tile is the double blank's, and the back is shown.
    const Domino& first = *board().allDominos.front();
    EXPECT_EQ(first.sprite.texture, services().resources->loadImage("Sprites/Theme0/DOMINO_0-0"));
    EXPECT_EQ(first.element().getComponent<engine::Image>()->sprite().texture,
              first.spriteBack.texture);
    EXPECT_EQ(board().allDominos.back()->sprite.texture,
              services().resources->loadImage("Sprites/Theme0/DOMINO_6-6"));
}

TEST_F(TileTest, HideTrueShowsTheFaceAndFalseTheBack) {
    Domino& t = tile(2, 5);
    auto* image = t.element().getComponent<engine::Image>();
    t.Hide(true);
    EXPECT_FALSE(t.hide);
    EXPECT_EQ(image->sprite().texture, t.sprite.texture);
    t.Hide(false);
    EXPECT_TRUE(t.hide);
    EXPECT_EQ(image->sprite().texture, t.spriteBack.texture);
}

TEST_F(TileTest, SlideMovesAFixedDistancePerFrameAndSnaps) {
    Domino& t = tile(3, 4);
    t.Speed = 30.0f;
    engine::Element& e = t.element();
    e.setAnchoredPosition({0.0f, 0.0f});
    t._MoveTo({100.0f, 0.0f});
    // The first step runs at once, in the frame the slide was started.
    EXPECT_FLOAT_EQ(e.anchoredPosition().x, 30.0f);
    EXPECT_TRUE(t.isMoving);
    // The remaining 70 units are covered as 30, 30 and 10, the last step being cut to land on the
    // target. isMoving is still true there and clears one frame later.
    const float expected[] = {60.0f, 90.0f, 100.0f};
    for (float x : expected) {
        engine().stepFrames(1);
        EXPECT_FLOAT_EQ(e.anchoredPosition().x, x);
        EXPECT_TRUE(t.isMoving);
    }
    engine().stepFrames(1);
    EXPECT_EQ(e.anchoredPosition(), (engine::Vec2{100.0f, 0.0f}));
    EXPECT_FALSE(t.isMoving);
    EXPECT_FALSE(board().DominoMove());
}

TEST_F(TileTest, SlideShorterThanOneUnitEndsAtOnce) {
    Domino& t = tile(3, 4);
    t.element().setAnchoredPosition({10.0f, 10.0f});
    // The distance is about 0.71, so the slide lands within the call, with no frame stepped.
    t._MoveTo({10.5f, 10.5f});
    EXPECT_FALSE(t.isMoving);
    EXPECT_EQ(t.element().anchoredPosition(), (engine::Vec2{10.5f, 10.5f}));
}

TEST_F(TileTest, RotateSetsTheWorldAngleWhateverTheParent) {
    Domino& t = tile(1, 4);
    useSeats(3, 0);
    Player& side = seat(2); // turned by 90 degrees
    ASSERT_FLOAT_EQ(side.element().worldRotation(), 90.0f);
    // An angle applied relative to this turned seat would come out 90 degrees off.
    give(2, {{1, 4}});
    const std::pair<Direction, float> cases[] = {{Direction::Up, 0.0f},
                                                 {Direction::Right, 90.0f},
                                                 {Direction::Down, 180.0f},
                                                 {Direction::Left, 270.0f}};
    for (auto [direction, angle] : cases) {
        t.Rotate(direction);
        EXPECT_NEAR(t.element().worldRotation(), angle, 1e-3f);
    }
    // 9 is none of the four directions above, so the tile keeps the angle of the last case, Left.
    t.Rotate(static_cast<Direction>(9));
    EXPECT_NEAR(t.element().worldRotation(), 270.0f, 1e-3f);
}

TEST_F(TileTest, TappingAFaceDownTileDoesNothing) {
    give(0, {{2, 3}, {4, 5}});
    Domino& inHand = tile(2, 3);
    ASSERT_TRUE(inHand.hide);
    tap(inHand.element());
    EXPECT_EQ(seat(0).activDomino, nullptr);
    EXPECT_EQ(inHand.element().anchoredPosition().y, 0.0f);

    // open() lays the tile face up, so it is turned down by hand here. The same tap has no effect
    // until the tile is turned up again.
    open(1, 6, 6);
    tile(6, 6).Hide(false);
    tap(tile(6, 6).element());
    EXPECT_EQ(board().dominoToPlayOn, nullptr);
    tile(6, 6).Hide(true);
    tap(tile(6, 6).element());
    EXPECT_EQ(board().dominoToPlayOn, &tile(6, 6));
}
