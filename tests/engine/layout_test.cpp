/*
 * Checks how an element's anchors, pivot, position, size and rotation turn into a place on the
 * canvas, and how that place survives a change of parent. Each test builds a small tree under the
 * root of a fresh 1920x1080 engine and compares computed positions with values worked out by hand.
 * No scene is loaded and no frame is stepped, so the answers must come straight from the setters.
 */
#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

#include <gtest/gtest.h>

using engine::Element;
using engine::Vec2;

namespace {

// Positions go through float sums and rotations, so they are compared within a thousandth of a
// unit and not exactly.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The expected size is the parent's size times the anchor span, plus sizeDelta. The pivot's place
// is found between the anchors in proportion to the pivot, then moved by anchoredPosition.
struct LayoutCase {
    const char* rule;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 expectedSize;
    Vec2 expectedWorldPivot; // the parent is 400x200 with its bottom-left corner at (100, 50)
};

} // namespace

// The last row, worked through: the width is 400 * 1 + 0 = 400 and the height 200 * 0 + 30 = 30.
// The pivot is at x = 100 + 0.25 * 400 = 200 and y = 50 + 200 - 5 = 245.
TEST(Layout, RectangleFollowsAnchorsPivotAndSize) {
    const LayoutCase cases[] = {
        {"centred anchor: the pivot sits at the parent's centre plus the anchored position",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {60, 120},
         {60, 120},
         {310, 130}},
        {"bottom-left anchor and pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {50, 50},
         {50, 50},
         {100, 50}},
        {"middle of the right edge",
         {1, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {80, 40},
         {80, 40},
         {500, 150}},
        {"stretched anchors add the size delta to the anchored span",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {380, 190},
         {300, 150}},
        {"stretched horizontally: the pivot lies between the anchors",
         {0, 1},
         {1, 1},
         {0.25f, 1},
         {0, -5},
         {0, 30},
         {400, 30},
         {200, 245}},
    };
    EngineFixture f;
    Element& parent = f.engine->root().createChild("parent");
    // With anchor and pivot both at the corner, the anchored position is the parent's bottom-left
    // corner on the canvas, which keeps the expected numbers easy to derive.
    parent.setAnchors({0, 0});
    parent.setPivot({0, 0});
    parent.setAnchoredPosition({100, 50});
    parent.setSizeDelta({400, 200});
    for (const LayoutCase& c : cases) {
        Element& e = parent.createChild(c.rule);
        e.setAnchorMin(c.anchorMin);
        e.setAnchorMax(c.anchorMax);
        e.setPivot(c.pivot);
        e.setAnchoredPosition(c.anchoredPosition);
        e.setSizeDelta(c.sizeDelta);
        expectNear(e.rectSize(), c.expectedSize, c.rule);
        expectNear(e.worldPosition(), c.expectedWorldPivot, c.rule);
        engine::Rect r = e.localRect();
        // The local origin is the pivot, so the rectangle starts at minus pivot times size: a
        // centred 60x120 element starts at (-30, -60).
        expectNear({r.x, r.y}, {-c.pivot.x * c.expectedSize.x, -c.pivot.y * c.expectedSize.y},
                   c.rule);
    }
}

TEST(Layout, RotationTurnsAboutThePivotCounterClockwise) {
    EngineFixture f;
    Element& e = f.engine->root().createChild("tile");
    e.setAnchors({0, 0});
    e.setAnchoredPosition({500, 500});
    e.setSizeDelta({60, 120});
    e.setLocalRotation(90);
    // The top of an upright tile points left after a quarter turn counter-clockwise.
    expectNear(e.toWorld({0, 60}), {440, 500}, "top edge");
    engine::Rect bounds = e.worldBounds();
    EXPECT_NEAR(bounds.width, 120, 1e-3f);
    EXPECT_NEAR(bounds.height, 60, 1e-3f);
    // Turned, the tile covers x 440 to 560 and y 470 to 530. The first point is inside now but
    // would miss the upright tile; the second is the reverse.
    EXPECT_TRUE(e.containsWorldPoint({445, 505}));
    EXPECT_FALSE(e.containsWorldPoint({500, 545}));
}

TEST(Layout, ReparentingKeepsScreenPositionAndRotation) {
    EngineFixture f;
    Element& seat = f.engine->root().createChild("seat");
    seat.setAnchors({1, 0.5f});
    seat.setAnchoredPosition({-100, 0});
    seat.setSizeDelta({600, 150});
    seat.setWorldRotation(90);
    Element& pile = f.engine->root().createChild("pile");
    pile.setAnchoredPosition({0, 0});
    Element& tile = pile.createChild("tile");
    tile.setAnchoredPosition({30, -40});
    tile.setSizeDelta({60, 120});

    // Taken before the first move, since both later moves are compared with this same point.
    Vec2 before = tile.worldPosition();
    tile.setParent(seat);
    expectNear(tile.worldPosition(), before, "screen position under a rotated parent");
    EXPECT_NEAR(tile.worldRotation(), 0.0f, 1e-3f);
    // Local rotation is world minus parent, 0 - 90 = -90, reported in the range from 0 up to 360
    // as 270.
    EXPECT_NEAR(tile.localRotation(), 270.0f, 1e-3f);

    // Turning it upright on screen inside the turned seat.
    tile.setWorldRotation(0);
    EXPECT_NEAR(tile.worldRotation(), 0.0f, 1e-3f);

    tile.setParent(pile);
    expectNear(tile.worldPosition(), before, "and back");
    EXPECT_EQ(&tile, pile.findChild("tile"));
    EXPECT_EQ(nullptr, seat.findChild("tile"));
}

TEST(Layout, WorldAndLocalConversionsAreInverse) {
    EngineFixture f;
    Element& a = f.engine->root().createChild("a");
    a.setAnchoredPosition({120, -30});
    a.setLocalRotation(30);
    Element& b = a.createChild("b");
    b.setAnchoredPosition({40, 10});
    b.setLocalRotation(-75);
    Vec2 p{13, -7};
    expectNear(b.toLocal(b.toWorld(p)), p, "round trip");
    // Rotations add up along the parents: 30 - 75 = -45, which is reported as 315.
    EXPECT_NEAR(b.worldRotation(), 315.0f, 1e-3f);
}

TEST(Layout, InsideScreenWhenAnyPartOverlapsTheCanvas) {
    EngineFixture f;
    Element& e = f.engine->root().createChild("e");
    e.setSizeDelta({100, 100});
    EXPECT_TRUE(e.isInsideScreen());
    e.setAnchoredPosition({1000, 0}); // centre at 1960: the left half still shows
    EXPECT_TRUE(e.isInsideScreen());
    // The centre is now at 960 + 1020 = 1980, so the left edge at 1930 is past the 1920 wide
    // canvas.
    e.setAnchoredPosition({1020, 0});
    EXPECT_FALSE(e.isInsideScreen());
    // The wider canvas moves its centre to 1200, and with it the element to 2220; its left edge at
    // 2170 is back inside 2400.
    f.engine->setCanvasSize({2400, 1080});
    EXPECT_TRUE(e.isInsideScreen());
}
