#pragma once

#include "engine/math.h"
#include "engine/ui/color.h"
#include "engine/ui/graphic.h"

#include <string>

namespace engine {
class Element;
class Button;
class Slider;
class Toggle;
} // namespace engine

// The game's look: one palette and a few builders for the usual widgets, so every screen
// shares the same table, panels and buttons.
namespace scene::style {

inline constexpr engine::Color kFelt{24, 104, 66, 255};
inline constexpr engine::Color kFeltDark{15, 74, 47, 255};
inline constexpr engine::Color kWood{96, 58, 30, 255};
inline constexpr engine::Color kPanel{250, 245, 232, 255};
inline constexpr engine::Color kPanelEdge{196, 170, 120, 255};
inline constexpr engine::Color kInk{38, 32, 26, 255};
inline constexpr engine::Color kInkSoft{96, 86, 74, 255};
inline constexpr engine::Color kWhite{255, 255, 255, 255};
inline constexpr engine::Color kGold{236, 170, 40, 255};
inline constexpr engine::Color kGoldDark{178, 118, 16, 255};
inline constexpr engine::Color kBlue{52, 112, 190, 255};
inline constexpr engine::Color kRed{186, 62, 50, 255};
inline constexpr engine::Color kDisabled{150, 146, 140, 200};
inline constexpr engine::Color kShade{0, 0, 0, 150};

inline constexpr int kFontTitle = 72;
inline constexpr int kFontHeading = 46;
inline constexpr int kFontButton = 36;
inline constexpr int kFontBody = 30;
inline constexpr int kFontSmall = 24;

inline constexpr float kButtonRadius = 18.0f;
inline constexpr float kPanelRadius = 28.0f;
// How far a button's face stands above its shadow.
inline constexpr float kButtonDepth = 7.0f;

// Anchors an element at a point of its parent (both anchor corners) with an offset.
void place(engine::Element& element, engine::Vec2 anchor, engine::Vec2 offset);
// Makes an element fill its parent, inset by `margin` on every side.
void fill(engine::Element& element, float margin = 0.0f);

// A plain (optionally rounded) coloured rectangle.
engine::Image& rect(engine::Element& parent, const std::string& name, engine::Vec2 size,
                    engine::Color color, float cornerRadius = 0.0f);
// A pop-up or card: a rounded light panel.
engine::Image& panel(engine::Element& parent, const std::string& name, engine::Vec2 size);
// A full-screen shade that dims what is behind a pop-up and swallows its taps.
engine::Image& shade(engine::Element& parent, const std::string& name);
// A text label; it does not take taps.
engine::Label& label(engine::Element& parent, const std::string& name, const std::string& text,
                     int fontSize, engine::Vec2 size, engine::Color color = kInk,
                     engine::TextAlign align = engine::TextAlign::Center, bool bold = false);
// A rounded button with a centred label in its child "Text" (its first child).
engine::Button& button(engine::Element& parent, const std::string& name, const std::string& text,
                       engine::Vec2 size, engine::Color fillColor = kGold,
                       engine::Color textColor = kInk);
// A button that looks raised: a darker sibling "<name>Shadow" is created first, just below it.
// Placed here, since the two must stay together; grey and opaque while disabled.
engine::Button& raisedButton(engine::Element& parent, const std::string& name,
                             const std::string& text, engine::Vec2 size, engine::Vec2 anchor,
                             engine::Vec2 offset, engine::Color fillColor = kGold,
                             engine::Color textColor = kInk);
// A round raised button showing one symbol (a close cross, a house, ...).
engine::Button& iconButton(engine::Element& parent, const std::string& name,
                           const std::string& glyph, float side, engine::Vec2 anchor,
                           engine::Vec2 offset, engine::Color fillColor = kPanel,
                           engine::Color textColor = kInk);
// The darker shade of a colour, for shadows and edges.
engine::Color shadowOf(engine::Color color);
// A horizontal slider with a track, a filled part and a round knob.
engine::Slider& slider(engine::Element& parent, const std::string& name, engine::Vec2 size,
                       float minValue, float maxValue, float value);
// A check box.
engine::Toggle& toggle(engine::Element& parent, const std::string& name, float side, bool on);

} // namespace scene::style
