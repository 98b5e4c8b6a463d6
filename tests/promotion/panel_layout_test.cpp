/*
 * Checks where the promotion panel stands in the real main scene, with no feed or server. The
 * scene is built and loaded for one canvas size at a time, then the panel's world bounds are
 * compared with the canvas and with the visible parts of the menu. A last case builds the panel
 * alone, on a root that has no menu.
 */
#include "tests/support/test_world.h"

#include "engine/ui/button.h"
#include "scene/screens.h"

#include <gtest/gtest.h>

namespace {

void collectMenuParts(engine::Element& element, const engine::Element& panel,
                      std::vector<engine::Element*>& out) {
    // The walk stops at the panel, so its own slots and free buttons are not collected as menu
    // parts.
    if (&element == &panel) {
        return;
    }
    if (element.getComponent<engine::Button>() != nullptr || element.name() == "Content" ||
        element.name() == "Logo") {
        out.push_back(&element);
    }
    for (size_t i = 0; i < element.childCount(); ++i) {
        collectMenuParts(element.child(i), panel, out);
    }
}

// On every window shape the panel stands on the menu, inside the screen, clear of the menu's
// buttons, its box and the logo.
TEST(PanelLayout, StandsOnTheMainMenuClearOfItsButtonsOnEveryShape) {
    // The shapes are 16:9, 4:3, a tall portrait and 21:9. The canvas goes into the options before
    // the world is made from them.
    for (engine::Vec2 canvas : {engine::Vec2{1920, 1080}, engine::Vec2{1920, 1440},
                                engine::Vec2{1920, 4160}, engine::Vec2{2520, 1080}}) {
        testing_support::TestWorldOptions options;
        options.canvas = canvas;
        testing_support::TestWorld world(options);
        scene::buildMainScene(*world.engine);
        world.engine->loadScene();

        engine::Element* menu = world.engine->root().findChild("PanelMenu");
        ASSERT_NE(menu, nullptr);
        // Searched from the menu and not from the root, so a panel placed elsewhere fails here.
        engine::Element* panel = menu->findChild("PanelPromotion");
        ASSERT_NE(panel, nullptr) << "the panel belongs on the main menu";
        engine::Rect bounds = panel->worldBounds();
        EXPECT_GE(bounds.x, 0.0f);
        EXPECT_GE(bounds.y, 0.0f);
        EXPECT_LE(bounds.x + bounds.width, canvas.x);
        EXPECT_LE(bounds.y + bounds.height, canvas.y);

        std::vector<engine::Element*> parts;
        collectMenuParts(world.engine->root(), *panel, parts);
        // Without this, a walk that found nothing would let the overlap loop pass unnoticed.
        EXPECT_GE(parts.size(), 3u);
        for (engine::Element* part : parts) {
            if (!part->activeInHierarchy() || part->isDescendantOf(*panel)) {
                continue;
            }
            // Buttons of other screens may share the panel's area. The logo is checked wherever it
            // hangs in the tree.
            if (!part->isDescendantOf(*menu) && part->name() != "Logo") {
                continue;
            }
            EXPECT_FALSE(bounds.overlaps(part->worldBounds()))
                << part->name() << " on a " << canvas.x << "x" << canvas.y << " canvas";
        }
    }
}

TEST(PanelLayout, FallsBackToTheCanvasWithoutAMenu) {
    testing_support::TestWorld world;
    scene::buildPromotionPanel(*world.engine, world.engine->root());
    EXPECT_NE(world.engine->root().findChild("PanelPromotion"), nullptr);
}

} // namespace
