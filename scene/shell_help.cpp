/*
 * Builds the help screen as a darkened backdrop holding one large card with a title, a thin rule,
 * the body text and a close button. Title and body are created empty, and the close button asks
 * the game manager to hide the screen. Vertical positions are measured from the card's top, so
 * title, rule and body constants have to be changed together.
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

constexpr engine::Color kHelpShade{0, 0, 0, 190};
// The canvas is at least 1920 by 1080 whatever the window's shape.
constexpr float kCardWidth = 1800.0f;
constexpr float kCardHeight = 1010.0f;
constexpr float kTitleHeight = 100.0f;
// The title spans 20 to 120 below the card's top, the rule lies at about 128 and the body starts
// at 150, so the three do not touch.
constexpr float kTitleDrop = -70.0f;
constexpr float kTitleRuleDrop = -128.0f;
constexpr float kBodyTop = 150.0f;
constexpr float kBodySide = 70.0f;
constexpr float kBodyBottom = 40.0f;
constexpr int kBodyFont = 28;
constexpr float kCloseSide = 88.0f;
constexpr Vec2 kCloseInset{-66.0f, -66.0f};

} // namespace

Element& buildHelpScreen(Element& canvas, GameManager& manager) {
    engine::Image& shade = style::shade(canvas, "HelpScreen");
    shade.setColor(kHelpShade);
    Element& screen = shade.element();

    Element& card = style::panel(screen, "Card", {kCardWidth, kCardHeight}).element();
    style::place(card, {0.5f, 0.5f}, {});

    // The width, 1800 - 176 - 80 = 1544, leaves 128 on either side of the centred title. The close
    // button reaches 110 in from the right edge, so long titles stay clear of it.
    engine::Label& title = style::label(card, "Title", "", style::kFontTitle,
                                        {kCardWidth - 2 * kCloseSide - 80.0f, kTitleHeight},
                                        style::kInk, TextAlign::Center, true);
    style::place(title.element(), {0.5f, 1.0f}, {0.0f, kTitleDrop});
    engine::Image& rule =
        style::rect(card, "TitleRule", {kCardWidth - 2 * kBodySide, 4.0f}, style::kPanelEdge);
    rule.raycastTarget = false;
    style::place(rule.element(), {0.5f, 1.0f}, {0.0f, kTitleRuleDrop});

    engine::Label& body =
        style::label(card, "Rules", "", kBodyFont, {}, style::kInk, TextAlign::Left);
    body.element().setAnchorMin({0.0f, 0.0f});
    body.element().setAnchorMax({1.0f, 1.0f});
    // With the anchors on the card's corners, the size is relative to the card: 140 narrower and
    // 190 shorter, or 1660 by 820.
    body.element().setSizeDelta({-2.0f * kBodySide, -(kBodyTop + kBodyBottom)});
    // Unequal top and bottom gaps need a shift of half their difference, (40 - 150) / 2 = -55.
    // That turns two equal gaps of 95 into 150 above and 40 below.
    body.element().setAnchoredPosition({0.0f, (kBodyBottom - kBodyTop) * 0.5f});

    engine::Button& close = style::iconButton(card, "CloseButton", "\u2715", kCloseSide,
                                              {1.0f, 1.0f}, kCloseInset, style::kPanelEdge);
    close.addSceneHandler([&manager] { manager._HelpScreen(false); });
    return screen;
}

} // namespace scene::shell
