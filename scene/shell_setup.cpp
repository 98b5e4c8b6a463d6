/*
 * Builds the set-up pop-up, where the number of seats, the number of computer seats and the replay
 * option are chosen before a game starts. The two sliders report to the PopUpPlay component on the
 * backdrop, which also holds their number labels and is called by the start button. The replay
 * toggle and the close button go to the game manager instead. The component is handed back through
 * a reference parameter so that the caller can link it to the board.
 */
#include "engine/element.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "scene/shell_parts.h"
#include "scene/style.h"
#include "shell/game_manager.h"
#include "shell/pop_up_play.h"

namespace scene::shell {

namespace {

using engine::Element;
using engine::TextAlign;
using engine::Vec2;

constexpr Vec2 kCardSize{1040.0f, 800.0f};
constexpr Vec2 kRowLabelSize{700.0f, 80.0f};
constexpr float kRowLabelX = -130.0f;
constexpr int kRowFont = 40;
constexpr float kBadgeSide = 100.0f;
constexpr float kBadgeX = 400.0f;
constexpr int kBadgeFont = 54;
constexpr Vec2 kSliderSize{880.0f, 64.0f};
// Each slider lies 92 below its row title: the seats slider at 285 - 92 = 193 and the computers
// slider at 75 - 92 = -17.
constexpr float kSliderDrop = 92.0f;
constexpr float kSeatsRowY = 285.0f;
constexpr float kComputersRowY = 75.0f;
constexpr float kToggleRowY = -130.0f;
constexpr float kToggleSide = 76.0f;
constexpr float kToggleX = -400.0f;
constexpr Vec2 kToggleLabelSize{760.0f, 100.0f};
// The label is 760 wide, so it starts at 42 - 380 = -338, which is 24 right of the toggle's edge
// at -362.
constexpr float kToggleLabelX = 42.0f;
constexpr int kToggleFont = 36;
constexpr Vec2 kStartSize{560.0f, 118.0f};
constexpr float kStartY = -292.0f;
constexpr int kStartFont = 46;
constexpr float kCloseSide = 84.0f;
// On the card's corner, clear of the number badges.
constexpr Vec2 kCloseInset{-14.0f, -14.0f};

// A row title, then its number in a round badge: two labels in this order.
engine::Label& buildCountRow(Element& card, const std::string& name, float y) {
    engine::Label& title = style::label(card, name + "Label", "", kRowFont, kRowLabelSize,
                                        style::kInk, TextAlign::Left, true);
    style::place(title.element(), {0.5f, 0.5f}, {kRowLabelX, y});
    engine::Image& badge = style::rect(card, name + "Badge", {kBadgeSide, kBadgeSide}, style::kFelt,
                                       kBadgeSide * 0.5f);
    badge.raycastTarget = false;
    style::place(badge.element(), {0.5f, 0.5f}, {kBadgeX, y});
    engine::Label& number = style::label(badge.element(), "Number", "", kBadgeFont, {},
                                         style::kWhite, TextAlign::Center, true);
    // The label was created without a size and takes the badge's, so the number stays centred in
    // the circle.
    style::fill(number.element());
    return number;
}

engine::Slider& buildCountSlider(Element& card, const std::string& name, float y, float minValue,
                                 float maxValue, float value) {
    engine::Slider& slider = style::slider(card, name, kSliderSize, minValue, maxValue, value);
    style::place(slider.element(), {0.5f, 0.5f}, {0.0f, y - kSliderDrop});
    return slider;
}

} // namespace

Element& buildSetUpPopUp(Element& canvas, GameManager& manager, PopUpPlay*& popUp) {
    Element& screen = style::shade(canvas, "PopUpPlay").element();
    Element& card = style::panel(screen, "Image", kCardSize).element();
    style::place(card, {0.5f, 0.5f}, {});

    auto& setUp = screen.addComponent<PopUpPlay>();
    // Set before the rest is built; the caller's pointer stays valid as long as the screen keeps
    // this component.
    popUp = &setUp;
    // Two seats, one of them the computer's: a game against the computer is one tap away.
    setUp.pNbText = &buildCountRow(card, "Players", kSeatsRowY);
    setUp.pNb = &buildCountSlider(card, "PlayersSlider", kSeatsRowY, 2.0f, 4.0f, 2.0f);
    setUp.aiNbText = &buildCountRow(card, "Computers", kComputersRowY);
    // The range of 0 to 1 fits the starting two seats: with the computer taking one, a seat is
    // left for a person.
    setUp.aiNb = &buildCountSlider(card, "ComputersSlider", kComputersRowY, 0.0f, 1.0f, 1.0f);
    // Handlers are attached after both sliders and both labels are stored, so a change to either
    // slider finds all four fields set.
    setUp.pNb->addHandler([&setUp](float value) { setUp.PlayerNumberChange(value); });
    setUp.aiNb->addHandler([&setUp](float value) { setUp.AiNumberChange(value); });

    engine::Toggle& replay = style::toggle(card, "ReplayToggle", kToggleSide, false);
    style::place(replay.element(), {0.5f, 0.5f}, {kToggleX, kToggleRowY});
    // The toggle starts off, and this handler is attached afterwards, so building the pop-up sends
    // no replay setting to the manager.
    replay.addHandler([&manager](bool on) { manager.ReplayAfterDouble(on); });
    engine::Label& replayText = style::label(card, "ReplayLabel", "", kToggleFont, kToggleLabelSize,
                                             style::kInk, TextAlign::Left);
    style::place(replayText.element(), {0.5f, 0.5f}, {kToggleLabelX, kToggleRowY});
    // The words are a bigger target than the box: a tap on them flips it too.
    replayText.raycastTarget = true;
    // The tap changes the toggle rather than calling the manager, so the toggle remains the one
    // place that holds the state.
    replayText.element().addComponent<engine::Button>().addSceneHandler(
        [&replay] { replay.setIsOn(!replay.isOn()); });

    engine::Button& start =
        style::raisedButton(card, "StartButton", "", kStartSize, {0.5f, 0.5f}, {0.0f, kStartY});
    // Needs the child named "Text" that raisedButton creates, with a Label on it.
    start.element().findChild("Text")->getComponent<engine::Label>()->setFontSize(kStartFont);
    start.addSceneHandler([&setUp] { setUp.SetGame(); });

    engine::Button& close = style::iconButton(card, "CloseButton", "\u2715", kCloseSide,
                                              {1.0f, 1.0f}, kCloseInset, style::kPanelEdge);
    close.addSceneHandler([&manager] { manager._PopUpPlayActive(false); });
    return screen;
}

} // namespace scene::shell
