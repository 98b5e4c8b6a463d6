/*
 * Builds the two round pop-ups, the restart choice and the win panel, each as a shaded backdrop
 * with a centred card. Both share the title helper, and their buttons pass requests to the game
 * manager. New round and next round make the same restart call, while the close buttons ask the
 * manager to hide their own pop-up. Titles, button texts and the result are created empty.
 */
#include "engine/element.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "scene/shell_parts.h"
#include "scene/style.h"
#include "shell/game_manager.h"

namespace scene::shell {

namespace {

using engine::Element;
using engine::TextAlign;
using engine::Vec2;

constexpr Vec2 kRestartCardSize{820.0f, 660.0f};
constexpr Vec2 kTitleSize{740.0f, 90.0f};
constexpr float kTitleDrop = -88.0f;
constexpr Vec2 kChoiceSize{600.0f, 104.0f};
constexpr float kFirstChoiceY = 95.0f;
// Choices 104 high at a step of 140 leave gaps of 36. Starting at 95, their centres fall at 95,
// -45 and -185, and the last one ends at -237, inside the card's lower edge at -330.
constexpr float kChoiceStep = 140.0f;

constexpr Vec2 kWinCardSize{1000.0f, 760.0f};
constexpr Vec2 kResultBoxSize{860.0f, 350.0f};
constexpr float kResultBoxY = 30.0f;
constexpr int kResultFont = 46;
constexpr Vec2 kWinButtonSize{420.0f, 108.0f};
constexpr float kWinButtonsY = -285.0f;
// Buttons 420 wide centred at -225 and 225 leave a gap of 30 between them.
constexpr float kWinButtonsX = 225.0f;
constexpr float kStarSide = 26.0f;
// Measured from the card's top, as the title is. The diamonds' points reach down to about 164, and
// the result box starts at 175.
constexpr float kStarsY = -146.0f;
constexpr float kStarSpacing = 46.0f;

engine::Label& buildTitle(Element& card) {
    engine::Label& title = style::label(card, "Title", "", style::kFontHeading, kTitleSize,
                                        style::kInk, TextAlign::Center, true);
    style::place(title.element(), {0.5f, 1.0f}, {0.0f, kTitleDrop});
    return title;
}

// Three small gold diamonds under the title: a touch of festivity without any text.
void buildDiamonds(Element& card) {
    // Counting from -1 gives x offsets of -46, 0 and 46 around the centre, while the names run
    // from "Diamond0" to "Diamond2".
    for (int i = -1; i <= 1; ++i) {
        engine::Image& star = style::rect(card, "Diamond" + std::to_string(i + 1),
                                          {kStarSide, kStarSide}, style::kGold, 4.0f);
        star.raycastTarget = false;
        style::place(star.element(), {0.5f, 1.0f}, {kStarSpacing * static_cast<float>(i), kStarsY});
        // The turn of 45 degrees makes the square a diamond about 37 wide, which still fits the
        // spacing of 46.
        star.element().setLocalRotation(45.0f);
    }
}

} // namespace

Element& buildRestartPopUp(Element& canvas, GameManager& manager) {
    Element& screen = style::shade(canvas, "PopUpRestart").element();
    Element& card = style::panel(screen, "Card", kRestartCardSize).element();
    style::place(card, {0.5f, 0.5f}, {});
    buildTitle(card);

    struct Choice {
        const char* name;
        engine::Color fill;
        engine::Color text;
    };
    // The order here is both the order on the card, top to bottom, and the index used for the
    // handlers below. Moving an entry means moving its handler too.
    const Choice choices[] = {{"NewRoundButton", style::kGold, style::kInk},
                              {"MenuButton", style::kBlue, style::kWhite},
                              {"CloseButton", style::kPanelEdge, style::kInk}};
    engine::Button* buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = &style::raisedButton(card, choices[i].name, "", kChoiceSize, {0.5f, 0.5f},
                                          {0.0f, kFirstChoiceY - kChoiceStep * i}, choices[i].fill,
                                          choices[i].text);
    }
    // The board's restart hides this pop-up itself once it accepts the request.
    buttons[0]->addSceneHandler([&manager] { manager.Restart(); });
    buttons[1]->addSceneHandler([&manager] { manager._BackToMenu(); });
    buttons[2]->addSceneHandler([&manager] { manager._PopUpRestart(false); });
    // The backdrop is returned rather than the card, so hiding the result removes the shade as
    // well.
    return screen;
}

Element& buildWinPanel(Element& canvas, GameManager& manager) {
    Element& screen = style::shade(canvas, "PanelWin").element();
    Element& card = style::panel(screen, "panelBg", kWinCardSize).element();
    style::place(card, {0.5f, 0.5f}, {});
    buildTitle(card);
    buildDiamonds(card);

    engine::Image& box =
        style::rect(card, "ResultBox", kResultBoxSize, style::kFelt, style::kButtonRadius);
    box.raycastTarget = false;
    style::place(box.element(), {0.5f, 0.5f}, {0.0f, kResultBoxY});
    // The board writes the result here: the winner's name, or one line per seat.
    engine::Label& result =
        style::label(card, "WinnerName", "", kResultFont, kResultBoxSize - Vec2{40.0f, 30.0f},
                     style::kWhite, TextAlign::Center, true);
    style::place(result.element(), {0.5f, 0.5f}, {0.0f, kResultBoxY});

    engine::Button& next = style::raisedButton(card, "NextRoundButton", "", kWinButtonSize,
                                               {0.5f, 0.5f}, {kWinButtonsX, kWinButtonsY});
    // Makes the request without hiding the win panel here.
    next.addSceneHandler([&manager] { manager.Restart(); });
    engine::Button& close =
        style::raisedButton(card, "CloseButton", "", kWinButtonSize, {0.5f, 0.5f},
                            {-kWinButtonsX, kWinButtonsY}, style::kPanelEdge);
    close.addSceneHandler([&manager] { manager._PanelWin(false); });
    return screen;
}

} // namespace scene::shell
