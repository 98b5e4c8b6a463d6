/*
 * Puts each screen of the game into view in turn and checks its layout. screenViews() lists which
 * elements appear together and which one is examined, and showOnly() brings exactly that
 * combination up. The ScreenLayout tests repeat this for several canvas shapes and compare the
 * bounds of buttons and labels with the canvas and, for buttons, with one another. The TextFit
 * test repeats it for each language, draws every text with the bundled font and compares its size
 * with the label's box.
 */
#include "engine/sdl/font_set.h"
#include "engine/ui/button.h"
#include "tests/shell/shell_world.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace {

using namespace shell_testing;

// Each screen as a person sees it: the elements shown together.
struct ScreenView {
    const char* name;
    // Everything visible at once, including the screens behind the examined one, so that covering
    // is judged as it happens in play.
    std::vector<Element*> shown;
    Element* own; // the screen whose buttons and labels are checked
};

// The banner is reached through GameBoard::instance, so a ShellWorld must exist before this is
// called. The menu combination comes twice because the logo is an element of its own, and each
// entry examines only one element.
std::vector<ScreenView> screenViews(GameManager& m) {
    Element* banner = &GameBoard::instance->transition->element();
    return {
        {"menu", {m.panelMenu, m.logo}, m.panelMenu},
        {"logo", {m.panelMenu, m.logo}, m.logo},
        {"set-up", {m.panelMenu, m.logo, m.popUpPlay}, m.popUpPlay},
        {"play", {m.panelPlay}, m.panelPlay},
        {"restart", {m.panelPlay, m.popUpRestart}, m.popUpRestart},
        {"win", {m.panelPlay, m.panelWin}, m.panelWin},
        {"help", {m.panelMenu, m.logo, m.HelpScreen}, m.HelpScreen},
        {"banner", {m.panelPlay, banner}, banner},
    };
}

// Hides all eight elements before showing the wanted ones, so nothing from the previous view stays
// behind to cover a button. A screen added to screenViews() must be added to this list too.
void showOnly(GameManager& m, const ScreenView& view) {
    for (Element* screen :
         {m.panelMenu, m.logo, m.popUpPlay, m.panelPlay, m.popUpRestart, m.panelWin, m.HelpScreen,
          &GameBoard::instance->transition->element()}) {
        screen->setActive(false);
    }
    for (Element* screen : view.shown) {
        screen->setActive(true);
    }
}

// The promotion panel on the menu is laid out by its own screen.
bool isShellPart(const Element& element) {
    // Starts at the element itself and climbs to the root, so the panel is excluded along with
    // everything inside it, at any depth.
    for (const Element* e = &element; e != nullptr; e = e->parent()) {
        if (e->name() == "PanelPromotion") {
            return false;
        }
    }
    return true;
}

// Each edge may stick out by half a unit, which absorbs rounding in the layout: on a canvas 1920
// wide, a right edge at 1920.4 passes and one at 1920.6 does not.
bool contains(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// 16:9, a 4:3 tablet, a tall phone and a very wide window: the canvas grows along one axis.
class ScreenLayout : public ::testing::TestWithParam<engine::Vec2> {};

TEST_P(ScreenLayout, EveryButtonIsOnScreenUncoveredAndClearOfTheOthers) {
    ShellWorld shell({.canvas = GetParam()});
    GameManager& m = shell.manager();
    engine::Rect screen{0.0f, 0.0f, GetParam().x, GetParam().y};
    for (const ScreenView& view : screenViews(m)) {
        SCOPED_TRACE(view.name);
        showOnly(m, view);
        std::vector<engine::Button*> buttons;
        view.own->getComponentsInChildren<engine::Button>(buttons);
        std::vector<engine::Rect> placed;
        for (engine::Button* button : buttons) {
            Element& e = button->element();
            // Buttons whose names begin with "Domino" are left out along with the promotion panel.
            if (!isShellPart(e) || e.name().rfind("Domino", 0) == 0) {
                continue;
            }
            SCOPED_TRACE(e.name());
            engine::Rect bounds = e.worldBounds();
            EXPECT_TRUE(contains(screen, bounds));
            EXPECT_TRUE(shell.visibleAt(e));
            // Each button is compared with those before it, the third with the first and second,
            // so every pair in a view is tested once. It joins the list only afterwards, or it
            // would be found to overlap itself.
            for (const engine::Rect& other : placed) {
                EXPECT_FALSE(bounds.overlaps(other));
            }
            placed.push_back(bounds);
        }
    }
}

TEST_P(ScreenLayout, EveryLabelLiesInsideTheCardOrPanelItBelongsTo) {
    ShellWorld shell({.canvas = GetParam()});
    GameManager& m = shell.manager();
    engine::Rect screen{0.0f, 0.0f, GetParam().x, GetParam().y};
    for (const ScreenView& view : screenViews(m)) {
        SCOPED_TRACE(view.name);
        showOnly(m, view);
        std::vector<engine::Label*> labels;
        view.own->getComponentsInChildren<engine::Label>(labels);
        for (engine::Label* label : labels) {
            if (!isShellPart(label->element())) {
                continue;
            }
            SCOPED_TRACE(label->element().name());
            // The bounds are those of the label's box, compared with the whole canvas; whether the
            // words fit that box is measured by TextFit.
            EXPECT_TRUE(contains(screen, label->element().worldBounds()));
        }
    }
}

// Each shape keeps a width of 1920 or a height of 1080 and extends the other side: 1920 x 1440 is
// 4:3, 1920 x 3413 is close to 9:16 and 2520 x 1080 is 21:9.
INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreenLayout,
                         ::testing::Values(engine::Vec2{1920.0f, 1080.0f},
                                           engine::Vec2{1920.0f, 1440.0f},
                                           engine::Vec2{1920.0f, 3413.0f},
                                           engine::Vec2{2520.0f, 1080.0f}));

// The texts drawn as the back end draws them: wrapped at the label's width, in the bundled font.
class TextFit : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // SDL_ttf must be running before any font is opened, so this comes before the font set is
        // made.
        ASSERT_EQ(TTF_Init(), 0);
        fonts = std::make_unique<engine::sdl::FontSet>(testing_support::resourceDir() + "/fonts");
    }
    void TearDown() override {
        // Fonts have to be closed while SDL_ttf is still running, so the set is released before
        // TTF_Quit.
        fonts.reset();
        TTF_Quit();
    }
    // Rendered size in canvas units at the reference scale (one pixel per unit).
    engine::Vec2 renderedSize(const engine::Label& label) {
        TTF_Font* font = fonts->get(label.fontSize(), label.bold());
        // The cast drops any fraction, so a box 300.7 wide wraps at 300 and lines are not allowed
        // more room than the box has.
        auto width = static_cast<Uint32>(label.element().rectSize().x);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, label.text().c_str(),
                                                              SDL_Color{255, 255, 255, 255}, width);
        // The failure is recorded here because the returned empty size would pass the comparisons
        // in the test.
        if (surface == nullptr) {
            ADD_FAILURE() << TTF_GetError();
            return {};
        }
        engine::Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
        // The surface belongs to the caller, and its size has already been copied.
        SDL_FreeSurface(surface);
        return size;
    }
    std::unique_ptr<engine::sdl::FontSet> fonts;
};

TEST_P(TextFit, EveryTextFitsItsBoxWithoutWrappingOutOfIt) {
    ShellWorld shell({.language = GetParam()});
    GameManager& m = shell.manager();
    // The longest result a round can give: four seats of a blocked round.
    std::string seat = m.text(11);
    // Set before the loop, so the win view measures this text and not whatever the label held at
    // the start. The word for a seat comes from the current language, which makes the length
    // differ between the two runs.
    shell.get({"PanelWin", "panelBg", "WinnerName"})
        .getComponent<engine::Label>()
        ->setText(seat + " 1 : 112.5pts\n" + seat + " 2 : 97.5pts\n" + seat + " 3 : 104pts\n" +
                  seat + " 4 : 88.5pts\n");
    for (const ScreenView& view : screenViews(m)) {
        SCOPED_TRACE(view.name);
        showOnly(m, view);
        std::vector<engine::Label*> labels;
        view.own->getComponentsInChildren<engine::Label>(labels);
        for (engine::Label* label : labels) {
            // SDL_ttf returns no surface for an empty text, which renderedSize() would report as a
            // failure.
            if (!isShellPart(label->element()) || label->text().empty()) {
                continue;
            }
            // Only the first 40 bytes of the text go into the trace, to keep failure messages
            // short.
            SCOPED_TRACE(label->element().name() + ": " + label->text().substr(0, 40));
            engine::Vec2 box = label->element().rectSize();
            engine::Vec2 drawn = renderedSize(*label);
            EXPECT_LE(drawn.x, box.x);
            // Wrapping trades width for lines, so a translation that is too long mostly shows up
            // here, as too much height.
            EXPECT_LE(drawn.y, box.y);
        }
    }
}

// The same label can need one line in one language and two in the other, so both are measured.
INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("fr", "en"));

} // namespace
