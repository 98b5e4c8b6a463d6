// Layout, shown state and component searches keep answers between frames: every change must
// still show in the next answer, whatever was asked before it.

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "tests/engine/engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Element;
using engine::Vec2;

namespace {

// A component with no behaviour that the searches can look for; the tag tells which of several was
// found.
class Marker : public engine::Component {
  public:
    explicit Marker(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
};

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The canvas reference is initialised from the fixture's engine, so it has to stay declared after
// it.
struct SceneQueriesTest : ::testing::Test {
    EngineFixture f;
    Element& canvas = f.engine->root();

    // Anchors the element and its pivot at the bottom-left corner.
    static void place(Element& e, Vec2 position, Vec2 size) {
        e.setAnchors({0, 0});
        e.setPivot({0, 0});
        e.setAnchoredPosition(position);
        e.setSizeDelta(size);
    }
    // Turns a failed search into the text "none", so that found and not found can be compared in
    // one expectation and a failure prints which marker came back.
    std::string tagInChildren(const Element& from, bool includeHidden = false) {
        auto* found = from.getComponentInChildren<Marker>(includeHidden);
        return found != nullptr ? found->tag : "none";
    }
};

} // namespace

// The rows build on one another: each change is applied to the tree the earlier rows left behind,
// and the position is asked for after each one. An answer kept from the row before would therefore
// show up as a wrong number. Rows cannot be reordered or removed without working out the later
// ones again.
TEST_F(SceneQueriesTest, EveryLayoutChangeReachesTheDescendantsAlreadyAskedFor) {
    Element& box = canvas.createChild("Box");
    place(box, {100, 50}, {400, 200});
    Element& inner = box.createChild("Inner"); // centred, 100x100
    Element& dot = inner.createChild("Dot");
    // Puts the dot's centre on the top right corner of the inner box, so its position reveals
    // changes to both the place and the size of its parent. As built, the inner box is centred at
    // (300, 150), and half of 100 more each way gives (350, 200).
    dot.setAnchors({1, 1});
    dot.setSizeDelta({10, 10});
    Element& other = canvas.createChild("Other");
    place(other, {1000, 500}, {200, 200});

    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 dotWorld;
        Vec2 innerSize;
    };
    const Change changes[] = {
        {"as built", [] {}, {350, 200}, {100, 100}},
        {"the box moves",
         [&] {
             box.setAnchoredPosition({200, 50});
         },
         {450, 200},
         {100, 100}},
        {"the box grows",
         [&] {
             // The box grows to the right from its left pivot, so its centre moves from x = 400 to
             // 500 and the centred inner box follows by 100.
             box.setSizeDelta({600, 200});
         },
         {550, 200},
         {100, 100}},
        {"the inner box stretches",
         [&] {
             inner.setAnchorMin({0, 0});
             inner.setAnchorMax({1, 1});
             // With the anchors at opposite corners a zero delta means exactly the parent's size,
             // 600x200, so the dot lands on the box's own top right corner: (200 + 600, 50 + 200).
             inner.setSizeDelta({0, 0});
         },
         {800, 250},
         {600, 200}},
        {"the box turns a quarter", [&] { box.setLocalRotation(90); }, {0, 650}, {600, 200}},
        {"the box's pivot moves to its centre",
         [&] {
             // The anchored position stays (200, 50) but now places the centre. The dot's offset
             // from it is (300, 100), turned to (-100, 300), which gives (100, 350).
             box.setPivot({0.5f, 0.5f});
         },
         {100, 350},
         {600, 200}},
        {"the inner box moves under another parent, keeping its layout values",
         [&] { inner.setParent(other, false); },
         {1200, 700},
         {200, 200}},
    };
    for (const Change& change : changes) {
        change.apply();
        expectNear(dot.worldPosition(), change.dotWorld, change.what);
        expectNear(inner.rectSize(), change.innerSize, change.what);
    }

    // A wider canvas moves what is anchored to its right edge.
    Element& corner = canvas.createChild("Corner");
    corner.setAnchors({1, 0});
    // Asked once before the canvas changes, so that the second answer has an older one to replace.
    expectNear(corner.worldPosition(), {1920, 0}, "on the reference canvas");
    f.engine->setCanvasSize({2400, 1080});
    expectNear(corner.worldPosition(), {2400, 0}, "on a wider canvas");
    // The element's centre lies on the canvas edge, so half of it still overlaps.
    EXPECT_TRUE(corner.isInsideScreen());
}

// Asks the same cell again after each change above it: hiding, showing, a new parent and at last
// the canvas itself. The cell's own flag is not touched, so each new answer has to come from an
// ancestor.
TEST_F(SceneQueriesTest, ShownStateFollowsEveryAncestor) {
    Element& panel = canvas.createChild("Panel");
    Element& row = panel.createChild("Row");
    Element& cell = row.createChild("Cell");
    Element& hiddenShelf = canvas.createChild("Shelf");
    hiddenShelf.setActive(false);
    f.engine->loadScene();

    EXPECT_TRUE(cell.activeInHierarchy());
    panel.setActive(false);
    EXPECT_FALSE(cell.activeInHierarchy()) << "a hidden grandparent hides it";
    panel.setActive(true);
    EXPECT_TRUE(cell.activeInHierarchy());
    // The row and the cell are active themselves; the shelf alone makes the cell hidden here, and
    // showing the shelf brings it back.
    row.setParent(hiddenShelf);
    EXPECT_FALSE(cell.activeInHierarchy()) << "moved under a hidden element";
    hiddenShelf.setActive(true);
    EXPECT_TRUE(cell.activeInHierarchy());
    // An element created after the queries has no earlier answer to rely on and must pick up the
    // state of its parents.
    Element& late = cell.createChild("Late");
    EXPECT_TRUE(late.activeInHierarchy());
    canvas.setActive(false);
    EXPECT_FALSE(late.activeInHierarchy()) << "the canvas hides everything";
}

TEST_F(SceneQueriesTest, SearchesSeeComponentsAddedAndDestroyedAfterTheyWereAsked) {
    Element& panel = canvas.createChild("Panel");
    Element& row = panel.createChild("Row");
    f.engine->loadScene();
    // Both searches come up empty first on purpose: a remembered "nothing there" must not hide the
    // marker that is added next.
    EXPECT_EQ(row.getComponent<Marker>(), nullptr);
    EXPECT_EQ(tagInChildren(panel), "none");

    auto& marker = row.addComponent<Marker>("row");
    EXPECT_EQ(row.getComponent<Marker>(), &marker);
    EXPECT_EQ(row.getComponentInParent<Marker>(), &marker);
    EXPECT_EQ(tagInChildren(panel), "row");
    // Through its base class too.
    EXPECT_EQ(row.getComponent<engine::Component>(), &marker);

    row.destroy();
    // Destruction takes effect at the end of a frame, so the step is needed before the search.
    // After it the row and marker references must not be used any more.
    f.engine->stepFrames(1);
    EXPECT_EQ(tagInChildren(panel), "none");
}

// A search from an element finds the first match in depth-first order: the element itself,
// then each child with its own children before the next child; hidden ones only when asked.
// Few matches in the scene and many (beyond what is worth indexing) must agree.
TEST_F(SceneQueriesTest, SearchInChildrenFindsTheFirstInDepthFirstOrder) {
    for (int decoys : {0, 40}) {
        SCOPED_TRACE(std::to_string(decoys) + " other matches elsewhere in the scene");
        // Each round needs its own engine, since markers left from the round before would change
        // the first match.
        EngineFixture world;
        Element& root = world.engine->root();
        Element& top = root.createChild("Top");
        Element& first = top.createChild("First");
        Element& deep = first.createChild("Deep");
        Element& second = top.createChild("Second");
        Element& elsewhere = root.createChild("Elsewhere");
        for (int i = 0; i < decoys; ++i) {
            // The decoys sit outside the element that is searched from, so finding one would mean
            // that the search left its subtree.
            elsewhere.createChild("Decoy").addComponent<Marker>("decoy");
        }
        world.engine->loadScene();
        // Starts at the top element and not at the root. Calling it after each change means a
        // search has already been answered before the next change is made.
        auto tag = [&](bool includeHidden = false) {
            auto* found = top.getComponentInChildren<Marker>(includeHidden);
            return found != nullptr ? found->tag : std::string("none");
        };

        EXPECT_EQ(tag(), "none");
        // Markers are added from the last place in depth-first order towards the first, so each
        // new one must take over from the answer before it.
        second.addComponent<Marker>("second");
        EXPECT_EQ(tag(), "second");
        deep.addComponent<Marker>("deep");
        EXPECT_EQ(tag(), "deep") << "a child's children come before the next child";
        // Moves the second child in front of the first, which also puts it before everything below
        // the first.
        second.setSiblingIndex(0);
        EXPECT_EQ(tag(), "second") << "after reordering the children";
        second.setActive(false);
        // The marker on the deeper element wins again, though the hidden one now comes earlier in
        // the order.
        EXPECT_EQ(tag(), "deep") << "a hidden child is skipped";
        EXPECT_EQ(tag(true), "second") << "unless hidden ones are asked for";
        first.addComponent<Marker>("first");
        EXPECT_EQ(tag(), "first") << "a parent comes before its children";
        top.addComponent<Marker>("top-a");
        // Two components of the same type may share an element; the one added first is the answer.
        top.addComponent<Marker>("top-b");
        EXPECT_EQ(tag(), "top-a") << "the element itself first, its components in order";
        top.setActive(false);
        EXPECT_EQ(tag(), "none") << "nothing from a hidden element";
        EXPECT_EQ(tag(true), "top-a");
    }
}

TEST_F(SceneQueriesTest, SeveralGraphicsOnOneElementAreDrawnInComponentOrder) {
    Element& badge = canvas.createChild("Badge");
    auto& back = badge.addComponent<engine::Image>();
    auto& text = badge.addComponent<engine::Label>();
    text.setText("7");
    // A second image after the label shows that drawing follows the order of adding and does not
    // group the graphics by type.
    auto& shine = badge.addComponent<engine::Image>();
    Element& empty = canvas.createChild("EmptyLabel");
    empty.addComponent<engine::Label>();
    f.engine->loadScene();

    std::vector<engine::DrawItem> items;
    engine::buildDrawList(*f.engine, items);
    // Has to be an ASSERT, because the lines after it index three items.
    ASSERT_EQ(items.size(), 3u) << "an empty label draws nothing";
    // The draw items point at the components themselves, so comparing addresses tells the two
    // images apart.
    EXPECT_EQ(items[0].image, &back);
    EXPECT_EQ(items[1].label, &text);
    EXPECT_EQ(items[2].image, &shine);
}

// Builds a lone element in a fresh world for each row and tests the point at its centre. One
// graphic that takes presses, or a pointer handler without any graphic, is enough for a hit.
TEST_F(SceneQueriesTest, AnyRaycastGraphicOrHandlerMakesAnElementHittable) {
    struct Case {
        const char* what;
        std::function<void(Element&)> build;
        bool hit;
    };
    const Case cases[] = {
        {"no component", [](Element&) {}, false},
        {"an image", [](Element& e) { e.addComponent<engine::Image>(); }, true},
        {"an image that lets presses through",
         [](Element& e) { e.addComponent<engine::Image>().raycastTarget = false; }, false},
        {"a second image that takes presses",
         [](Element& e) {
             // The first image alone would let the press through, so the hit has to come from the
             // second one.
             e.addComponent<engine::Image>().raycastTarget = false;
             e.addComponent<engine::Image>();
         },
         true},
        {"a label (lets presses through by default)",
         [](Element& e) { e.addComponent<engine::Label>(); }, false},
        {"a label that takes presses",
         [](Element& e) { e.addComponent<engine::Label>().raycastTarget = true; }, true},
        {"a pointer handler", [](Element& e) { e.addComponent<engine::PointerHandler>(); }, true},
    };
    for (const Case& c : cases) {
        EngineFixture world;
        Element& target = world.engine->root().createChild("Target");
        c.build(target);
        world.engine->loadScene();
        // A row that expects no hit accepts any result other than the target itself.
        EXPECT_EQ(world.engine->hitTest(target.worldPosition()) == &target, c.hit) << c.what;
    }
    // Changing the flag after a first hit test counts at once.
    EngineFixture world;
    Element& target = world.engine->root().createChild("Target");
    auto& image = target.addComponent<engine::Image>();
    world.engine->loadScene();
    EXPECT_EQ(world.engine->hitTest(target.worldPosition()), &target);
    // The flag is a plain field, written without a call that could announce the change, so the hit
    // test has to read its current value.
    image.raycastTarget = false;
    EXPECT_EQ(world.engine->hitTest(target.worldPosition()), nullptr);
}
