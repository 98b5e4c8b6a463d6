/*
 * Drives buttons, scroll views, sliders and toggles the way a player would: it builds them under
 * the root, loads the scene, steps frames with taps or drags, and then looks at handler counts,
 * values and positions. Taps go through the engine's own hit testing, so covering, clipping and
 * disabled input are tested along with the widgets. Handlers write into local variables of the
 * test, which must stay alive while the engine is stepped.
 */
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/engine_fixture.h"

#include <gtest/gtest.h>

using engine::Element;

namespace {

// The anchors stay at the parent's centre, so the position is an offset from there: {0, 0} under
// the root is (960, 540) on the canvas.
Element& box(Element& parent, const char* name, engine::Vec2 pos, engine::Vec2 size) {
    Element& e = parent.createChild(name);
    e.setAnchoredPosition(pos);
    e.setSizeDelta(size);
    return e;
}

struct WidgetTest : ::testing::Test {
    EngineFixture f;
    Element& root = f.engine->root();
};

} // namespace

// Two taps with the removal in between: the scene handler counts both, the run-time handler just
// the first.
TEST_F(WidgetTest, RunTimeHandlersAreRemovedAndSceneHandlersStay) {
    Element& e = box(root, "button", {0, 0}, {200, 80});
    e.addComponent<engine::Image>();
    auto& button = e.addComponent<engine::Button>();
    int scene = 0, runtime = 0;
    button.addSceneHandler([&] { ++scene; });
    button.addHandler([&] { ++runtime; });
    f.engine->loadScene();
    f.engine->stepWithTap(f.engine->tapPointOf(e));
    button.removeAllHandlers();
    f.engine->stepWithTap(f.engine->tapPointOf(e));
    EXPECT_EQ(scene, 2);
    EXPECT_EQ(runtime, 1);
}

TEST_F(WidgetTest, APressReachesOnlyTheTopmostShownInteractableButton) {
    int below = 0, above = 0;
    Element& under = box(root, "under", {0, 0}, {300, 300});
    under.addComponent<engine::Image>();
    under.addComponent<engine::Button>().addSceneHandler([&] { ++below; });
    // Created later than its sibling, so it lies on top where the two overlap.
    Element& over = box(root, "over", {0, 0}, {100, 100});
    over.addComponent<engine::Image>();
    auto& overButton = over.addComponent<engine::Button>();
    overButton.addSceneHandler([&] { ++above; });
    f.engine->loadScene();

    f.engine->stepWithTap({960, 540});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    overButton.setInteractable(false); // a disabled button still covers what is below
    f.engine->stepWithTap({960, 540});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // A hidden button, unlike a disabled one, no longer covers the point, so the tap reaches the
    // button below.
    over.setActive(false);
    f.engine->stepWithTap({960, 540});
    EXPECT_EQ(below, 1);

    auto& group = under.addComponent<engine::CanvasGroup>();
    // The group sits on the button's own element and switches off its input without touching the
    // button's interactable flag.
    group.setInputEnabled(false);
    f.engine->stepWithTap({960, 540});
    EXPECT_EQ(below, 1);
    group.setInputEnabled(true);
    // The larger button ends at x = 960 + 150 = 1110.
    f.engine->stepWithTap({1300, 540}); // outside every button
    EXPECT_EQ(below, 1);
}

TEST_F(WidgetTest, ScrollViewClipsHitsOutsideItsViewport) {
    Element& view = box(root, "view", {0, 0}, {400, 200});
    view.addComponent<engine::Image>();
    auto& scroll = view.addComponent<engine::ScrollView>();
    Element& content = box(view, "content", {0, 0}, {100, 100});
    scroll.content = &content;
    int taps = 0;
    // The viewport covers x 760 to 1160, while the tile is centred at 960 + 300 = 1260 and starts
    // at 1230. Moving the content by -200 brings its centre to 1060, inside the viewport.
    Element& tile = box(content, "tile", {300, 0}, {60, 60}); // outside the viewport
    tile.addComponent<engine::Image>();
    tile.addComponent<engine::Button>().addSceneHandler([&] { ++taps; });
    f.engine->loadScene();
    f.engine->stepWithTap(f.engine->tapPointOf(tile));
    EXPECT_EQ(taps, 0);
    content.setAnchoredPosition({-200, 0});
    f.engine->stepWithTap(f.engine->tapPointOf(tile));
    EXPECT_EQ(taps, 1);

    // Dragging the viewport moves the content.
    engine::PointerFrame press{{900, 540}, true, true, false};
    engine::PointerFrame drag{{950, 560}, false, true, false};
    engine::PointerFrame release{{950, 560}, false, false, true};
    f.engine->step(press);
    f.engine->step(drag);
    f.engine->step(release);
    // The pointer moved by (50, 20) between press and release, and the content moved by the same
    // amount from (-200, 0).
    EXPECT_EQ(content.anchoredPosition(), (engine::Vec2{-150, 20}));
}

TEST_F(WidgetTest, SliderKeepsItsValueInRangeAndNotifiesEveryChange) {
    Element& e = box(root, "slider", {0, 0}, {400, 40});
    auto& slider = e.addComponent<engine::Slider>();
    std::vector<float> seen;
    // Added before the limits are set, so the handler also hears the change that the new minimum
    // causes.
    slider.addHandler([&](float v) { seen.push_back(v); });
    slider.setWholeNumbers(true);
    slider.setMinValue(2);
    slider.setMaxValue(4);
    EXPECT_EQ(slider.value(), 2.0f) << "pulled up to the minimum";
    slider.setValue(3.4f);
    EXPECT_EQ(slider.value(), 3.0f) << "whole numbers";
    slider.setValue(9);
    EXPECT_EQ(slider.value(), 4.0f);
    slider.setMaxValue(3);
    EXPECT_EQ(slider.value(), 3.0f) << "a new maximum below the value pulls it down";
    slider.setValue(3);
    // In order: 2 from the limits, 3 from rounding 3.4, 4 from clamping 9, and 3 from the lower
    // maximum. Setting 3 again adds nothing.
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 4, 3})) << "no notification without a change";

    f.engine->loadScene();
    // pointFor gives the place on the slider that stands for a value, so a tap there must lead
    // back to that value.
    f.engine->stepWithTap(slider.pointFor(2));
    EXPECT_EQ(slider.value(), 2.0f);
    f.engine->stepWithTap(slider.pointFor(3));
    EXPECT_EQ(slider.value(), 3.0f);
}

TEST_F(WidgetTest, ToggleFlipsOnTapAndShowsItsCheckmark) {
    Element& e = box(root, "toggle", {0, 0}, {60, 60});
    e.addComponent<engine::Image>();
    auto& toggle = e.addComponent<engine::Toggle>();
    Element& mark = box(e, "check", {0, 0}, {40, 40});
    // Set before the scene loads, since the mark is expected to be hidden right after loading to
    // match a toggle that is off.
    toggle.checkmark = &mark;
    std::vector<bool> seen;
    toggle.addHandler([&](bool on) { seen.push_back(on); });
    f.engine->loadScene();
    EXPECT_FALSE(mark.activeSelf());
    f.engine->stepWithTap(f.engine->tapPointOf(e));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark.activeSelf());
    toggle.setIsOn(false);
    // Handlers hear a change made by code just as they hear one made by a tap.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The exception must not leave stepWithTap, or the test itself would fail. The extra frame shows
// that the engine still runs, and the single log line that the failure was reported once.
TEST_F(WidgetTest, AHandlerThatThrowsIsLoggedAndTheGameGoesOn) {
    Element& e = box(root, "button", {0, 0}, {100, 100});
    e.addComponent<engine::Image>();
    auto& button = e.addComponent<engine::Button>();
    button.addSceneHandler([] { throw std::runtime_error("handler failed"); });
    f.engine->loadScene();
    f.engine->stepWithTap({960, 540});
    f.engine->stepFrames(1);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_NE(f.lines[0].find("handler failed"), std::string::npos);
}
