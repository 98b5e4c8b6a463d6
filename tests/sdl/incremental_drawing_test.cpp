// Frames drawn only where they changed must be the frames drawn whole, pixel for pixel.

#include "engine/draw_list.h"
#include "engine/sdl/canvas_scaler.h"
#include "engine/sdl/font_set.h"
#include "engine/sdl/pixel_region.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "tests/support/test_world.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Element;
using engine::Vec2;
using engine::sdl::PixelRegion;

// A small grid of pixels as a reference for regions.
struct Grid {
    // Large enough for rectangles of up to 18 pixels to overlap in many ways, small enough to
    // compare in every round.
    static constexpr int kSide = 40;
    std::vector<bool> in = std::vector<bool>(kSide * kSide, false);
    // Clips the rectangle to the grid, so parts with negative coordinates or beyond the far side
    // are dropped, and a width or height of 0 sets nothing.
    void set(const SDL_Rect& r, bool value) {
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kSide); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kSide); ++x) {
                in[y * kSide + x] = value;
            }
        }
    }
};

TEST(PixelRegion, HoldsExactlyThePixelsAddedAndNotSubtracted) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(5);
    // Both ends are included: corners run from -4 to 40 and extents from 0 to 18, so some
    // rectangles are empty or lie partly or wholly off the grid.
    std::uniform_int_distribution<int> coordinate(-4, Grid::kSide), extent(0, 18), coin(0, 3);
    for (int round = 0; round < 200; ++round) {
        PixelRegion region;
        Grid expected;
        for (int step = 0; step < 12; ++step) {
            SDL_Rect r{coordinate(random), coordinate(random), extent(random), extent(random)};
            // Three of the four coin values add and one subtracts, so regions tend to grow and
            // there is something to cut from.
            bool adding = coin(random) != 0;
            if (adding) {
                region.add(r);
            } else {
                region.subtract(r);
            }
            expected.set(r, adding);
        }
        Grid got;
        int64_t covered = 0;
        for (const SDL_Rect& r : region.rects()) {
            ASSERT_GT(r.w, 0);
            ASSERT_GT(r.h, 0);
            for (const SDL_Rect& other : region.rects()) {
                // A rectangle is told from its peers by address, so two equal rectangles in the
                // list would count as an overlap.
                ASSERT_TRUE(&r == &other || !SDL_HasIntersection(&r, &other))
                    << "round " << round << ": the region's rectangles overlap";
            }
            got.set(r, true);
            // The sum equals the region's area only because the rectangles were just shown to be
            // disjoint. It includes pixels off the grid, which the grid comparison leaves out.
            covered += static_cast<int64_t>(r.w) * r.h;
        }
        EXPECT_EQ(got.in, expected.in) << "round " << round;
        EXPECT_EQ(region.area(), covered);
    }
}

TEST(PixelRegion, CollapsingKeepsEveryPixelInOneBox) {
    PixelRegion region;
    region.add({0, 0, 4, 4});
    region.add({10, 20, 2, 2});
    region.collapse();
    ASSERT_EQ(region.rects().size(), 1u);
    const SDL_Rect box = region.rects().front();
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    // The box reaches the far edge of the second rectangle: 10 + 2 = 12 wide and 20 + 2 = 22 high.
    EXPECT_EQ(box.w, 12);
    EXPECT_EQ(box.h, 22);
}

// Two renderers on one scene: one keeps its pixels and draws what changed, the other draws
// every frame whole.
class IncrementalDrawingTest : public ::testing::Test {
  protected:
    // A quarter of the reference resolution: 1 pixel = 4 canvas units.
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;

    // One off-screen frame with its own renderer and drawer. The raw pointers are owned by the
    // fixture and released in TearDown.
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<engine::sdl::SdlRenderer> drawer;
    };

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        fonts_ = std::make_unique<engine::sdl::FontSet>(testing_support::resourceDir() + "/fonts");
        for (Target* t : {&kept_, &whole_}) {
            t->surface =
                SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
            t->renderer = SDL_CreateSoftwareRenderer(t->surface);
            ASSERT_NE(t->renderer, nullptr) << SDL_GetError();
            // Both drawers use the same font set, so a difference in text can't come from
            // different fonts.
            t->drawer = std::make_unique<engine::sdl::SdlRenderer>(*t->renderer, *fonts_);
        }
        scaler_.resize(kWidth, kHeight);
        world_.engine->setCanvasSize(scaler_.canvasSize());
    }

    void TearDown() override {
        for (Target* t : {&kept_, &whole_}) {
            // The drawer goes before the renderer it uses, and the renderer before its surface.
            // The shared fonts follow once both drawers are gone, and before TTF_Quit.
            t->drawer.reset();
            SDL_DestroyRenderer(t->renderer);
            SDL_FreeSurface(t->surface);
        }
        fonts_.reset();
        TTF_Quit();
    }

    Element& canvas() { return world_.engine->root(); }

    // Adds a coloured rectangle whose centre is measured from the parent's lower-left corner; a
    // radius above 0 rounds its corners.
    Element& box(Element& parent, const std::string& name, Vec2 centre, Vec2 size,
                 engine::Color color, float radius = 0.0f) {
        Element& e = parent.createChild(name);
        e.setAnchors({0.0f, 0.0f});
        e.setAnchoredPosition(centre);
        e.setSizeDelta(size);
        auto& image = e.addComponent<engine::Image>();
        image.setColor(color);
        image.setCornerRadius(radius);
        return e;
    }

    // Pixels where the kept frame differs from the frame drawn whole.
    int drawBothAndCompare() {
        // One list feeds both drawers, so a differing pixel comes from how it was drawn and not
        // from the scene.
        engine::buildDrawList(*world_.engine, items_);
        kept_.drawer->draw(items_, scaler_);
        // Makes this drawer forget its last frame and draw everything, which turns it into the
        // reference. The kept drawer gets no such call and has to find the changes itself.
        whole_.drawer->invalidate();
        whole_.drawer->draw(items_, scaler_);
        // SDL may queue drawing commands. The pixels are read straight from the surfaces below, so
        // the queues must be carried out first.
        SDL_RenderFlush(kept_.renderer);
        SDL_RenderFlush(whole_.renderer);
        int differ = 0;
        for (int y = 0; y < kHeight; ++y) {
            // Rows are found through the pitch, as a surface row may be longer than its pixels
            // need.
            auto* a = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(kept_.surface->pixels) + y * kept_.surface->pitch);
            auto* b = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(whole_.surface->pixels) + y * whole_.surface->pitch);
            for (int x = 0; x < kWidth; ++x) {
                // RGB888 keeps colour in the low 24 bits; the top byte carries none and is masked
                // out.
                differ += (a[x] & 0xFFFFFFu) != (b[x] & 0xFFFFFFu) ? 1 : 0;
            }
        }
        return differ;
    }

    testing_support::TestWorld world_;
    std::unique_ptr<engine::sdl::FontSet> fonts_;
    Target kept_, whole_;
    engine::sdl::CanvasScaler scaler_;
    std::vector<engine::DrawItem> items_;
};

// Runs one scene through a chain of changes and compares the two frames after each. The scene
// mixes what partial drawing has to get right: overlapping tiles, rounded corners, text, a clipped
// scroll view and, later on, see-through layers.
TEST_F(IncrementalDrawingTest, EveryKindOfChangeDrawsTheSameFrameAsDrawingItWhole) {
    Element& table = box(canvas(), "Table", {960, 540}, {1800, 1000}, {24, 104, 66, 255}, 40);
    Element& tile = box(table, "Tile", {400, 300}, {120, 240}, {250, 245, 232, 255}, 12);
    Element& other = box(table, "Other", {700, 300}, {120, 240}, {200, 40, 40, 255}, 12);
    Element& button = box(canvas(), "Button", {1800, 980}, {100, 100}, {236, 170, 40, 255}, 50);
    Element& caption = canvas().createChild("Caption");
    caption.setAnchors({0.0f, 0.0f});
    caption.setAnchoredPosition({960, 900});
    caption.setSizeDelta({800, 100});
    auto& text = caption.addComponent<engine::Label>();
    text.setText("Player 1");
    text.setFontSize(48);
    Element& viewport = box(table, "View", {1300, 500}, {400, 300}, {15, 74, 47, 255});
    viewport.addComponent<engine::ScrollView>();
    Element& content = viewport.createChild("Content");
    content.setSizeDelta({0.0f, 0.0f});
    Element& scrolled = box(content, "Scrolled", {0, 0}, {300, 120}, {240, 240, 240, 255}, 8);
    // Replaces the corner anchor that box sets, so the item is placed from the middle of its
    // parent.
    scrolled.setAnchors({0.5f, 0.5f});
    // Filled in by one of the changes below and used by later ones, so those can't run before it.
    Element* shade = nullptr;
    world_.engine->loadScene();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other: each starts from the scene the previous one left, and they
    // must stay in this order. The tile called other is destroyed last because earlier steps still
    // use its reference.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a tile slides",
         [&] {
             tile.setAnchoredPosition({430, 310});
         }},
        {"a tile slides over another",
         [&] {
             // The tile now covers x 600 to 720 and the other one 640 to 760, so they share 80
             // units and the drawing order shows.
             tile.setAnchoredPosition({660, 320});
         }},
        {"the tiles swap places in the drawing order", [&] { tile.setSiblingIndex(1); }},
        {"a tile turns", [&] { other.setLocalRotation(90.0f); }},
        {"a tile changes colour",
         [&] {
             other.getComponent<engine::Image>()->setColor({0, 0, 200, 255});
         }},
        {"a text changes", [&] { text.setText("Player 2, it's your turn"); }},
        {"a text changes colour",
         [&] {
             text.setColor({250, 250, 250, 255});
         }},
        {"the scrolled content moves inside its clip",
         [&] {
             content.setAnchoredPosition({150, 80});
         }},
        {"the scrolled content leaves the viewport",
         [&] {
             // The item is 300 units wide and the viewport 400, so a shift of 900 takes it wholly
             // out of the clip. Its old pixels must still be cleared.
             content.setAnchoredPosition({900, 0});
         }},
        {"a see-through shade appears over the table",
         [&] {
             // With an alpha of 150 the table shows through, so the pixels depend on the layers
             // below as well as on the shade.
             shade = &box(table, "Shade", {900, 500}, {1800, 1000}, {0, 0, 0, 150});
         }},
        {"a card appears on the shade",
         [&] {
             box(*shade, "Card", {900, 500}, {600, 200}, {250, 245, 232, 255}, 28);
         }},
        {"a tile under the shade moves",
         [&] {
             // The tile changes beneath the shade and card, so both its old and new place need
             // every layer drawn again in order.
             tile.setAnchoredPosition({300, 200});
         }},
        {"the shade goes", [&] { shade->setActive(false); }},
        {"a faded group", [&] { table.addComponent<engine::CanvasGroup>().setAlpha(0.6f); }},
        {"the button hides", [&] { button.setActive(false); }},
        {"the button comes back elsewhere",
         [&] {
             button.setActive(true);
             button.setAnchoredPosition({100, 100});
         }},
        {"a tile is destroyed", [&] { other.destroy(); }},
    };
    // Nothing has been kept yet, so this also sets the starting point for the changes.
    ASSERT_EQ(drawBothAndCompare(), 0) << "the first frame";
    for (const Change& change : changes) {
        change.apply();
        // Lets the engine run a frame with the change before the draw list is built from it.
        world_.engine->stepFrames(1);
        EXPECT_EQ(drawBothAndCompare(), 0) << change.what;
    }
}

TEST_F(IncrementalDrawingTest, AfterInvalidateOrResizeTheFrameIsDrawnWhole) {
    Element& tile = box(canvas(), "Tile", {400, 300}, {120, 240}, {250, 245, 232, 255}, 12);
    world_.engine->loadScene();
    ASSERT_EQ(drawBothAndCompare(), 0);
    // Someone else drew over the kept frame (an exposed window is in this state).
    SDL_SetRenderDrawColor(kept_.renderer, 255, 0, 255, 255);
    // Overwrites the kept pixels without the drawer knowing. The scene itself hasn't changed, so
    // only invalidate tells it that the frame must be drawn again.
    SDL_RenderClear(kept_.renderer);
    kept_.drawer->invalidate();
    EXPECT_EQ(drawBothAndCompare(), 0) << "after invalidate";

    SDL_RenderClear(kept_.renderer);
    // This time the kept drawer gets no invalidate: the new size alone has to trigger a whole
    // frame. At 400 by 270 the scale is 400 / 1920, which makes the canvas 1296 units high.
    scaler_.resize(kWidth - 80, kHeight);
    world_.engine->setCanvasSize(scaler_.canvasSize());
    tile.setAnchoredPosition({500, 300});
    EXPECT_EQ(drawBothAndCompare(), 0) << "after the frame changed size";
}

} // namespace
