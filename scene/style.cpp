/*
 * Builds ready-styled UI elements under a given parent. Each builder creates a child element, adds
 * and sets up its component, and returns a reference to that component, so callers reach the
 * element through element(). Everything except the text labels is made from rect(): panels,
 * shades, button faces, slider parts and the toggle's box and tick. raisedButton() wraps button(),
 * and iconButton() wraps raisedButton() and then restyles the pieces it finds by child name, so
 * the names "Text" and "<name>Shadow" must stay the same across these functions.
 */
#include "scene/style.h"

#include "engine/element.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <algorithm>

namespace scene::style {

using engine::Element;
using engine::Vec2;

void place(Element& element, Vec2 anchor, Vec2 offset) {
    element.setAnchors(anchor);
    element.setAnchoredPosition(offset);
}

void fill(Element& element, float margin) {
    element.setAnchorMin({0.0f, 0.0f});
    element.setAnchorMax({1.0f, 1.0f});
    element.setAnchoredPosition({0.0f, 0.0f});
    // With the anchors on opposite corners, the size delta is added to the parent's size. A margin
    // of 10 gives -20 on each axis, which leaves 10 free on every side.
    element.setSizeDelta({-2.0f * margin, -2.0f * margin});
}

engine::Image& rect(Element& parent, const std::string& name, Vec2 size, engine::Color color,
                    float cornerRadius) {
    Element& e = parent.createChild(name);
    e.setSizeDelta(size);
    auto& image = e.addComponent<engine::Image>();
    image.setColor(color);
    image.setCornerRadius(cornerRadius);
    return image;
}

engine::Image& panel(Element& parent, const std::string& name, Vec2 size) {
    return rect(parent, name, size, kPanel, kPanelRadius);
}

engine::Image& shade(Element& parent, const std::string& name) {
    engine::Image& image = rect(parent, name, {0.0f, 0.0f}, kShade);
    // The zero size passed to rect() doesn't matter, because fill() replaces it with a stretch
    // over the whole parent.
    fill(image.element());
    return image;
}

engine::Label& label(Element& parent, const std::string& name, const std::string& text,
                     int fontSize, Vec2 size, engine::Color color, engine::TextAlign align,
                     bool bold) {
    Element& e = parent.createChild(name);
    e.setSizeDelta(size);
    auto& l = e.addComponent<engine::Label>();
    l.setText(text);
    l.setFontSize(fontSize);
    l.setColor(color);
    l.setAlign(align);
    l.setBold(bold);
    return l;
}

engine::Button& button(Element& parent, const std::string& name, const std::string& text, Vec2 size,
                       engine::Color fillColor, engine::Color textColor) {
    engine::Image& face = rect(parent, name, size, fillColor, kButtonRadius);
    auto& b = face.element().addComponent<engine::Button>();
    b.normalColor = fillColor;
    b.disabledColor = kDisabled;
    // The face is the graphic the button tints, so normalColor repeats fillColor to keep the
    // enabled look the same as the face's own colour.
    b.setTargetGraphic(&face);
    engine::Label& caption = label(face.element(), "Text", text, kFontButton, {0.0f, 0.0f},
                                   textColor, engine::TextAlign::Center, true);
    // Replaces the caption's zero size: it stretches over the face, 10 units in from each edge.
    fill(caption.element(), 10.0f);
    return b;
}

engine::Button& raisedButton(Element& parent, const std::string& name, const std::string& text,
                             Vec2 size, Vec2 anchor, Vec2 offset, engine::Color fillColor,
                             engine::Color textColor) {
    // The shadow is a sibling drawn first: the button's own children are drawn over its face.
    engine::Image& shadow = rect(parent, name + "Shadow", size, shadowOf(fillColor), kButtonRadius);
    shadow.raycastTarget = false;
    // The shadow shares the button's size and anchor and sits kButtonDepth lower. With an offset
    // of {0, 100} the face is at y = 100 and the shadow at y = 93, so a strip 7 high shows under
    // the face.
    place(shadow.element(), anchor, offset + Vec2{0.0f, -kButtonDepth});
    engine::Button& b = button(parent, name, text, size, fillColor, textColor);
    place(b.element(), anchor, offset);
    // Opaque, or the shadow would show through a disabled face.
    b.disabledColor = withAlpha(kDisabled, 255.0f / kDisabled.a);
    return b;
}

engine::Button& iconButton(Element& parent, const std::string& name, const std::string& glyph,
                           float side, Vec2 anchor, Vec2 offset, engine::Color fillColor,
                           engine::Color textColor) {
    engine::Button& b =
        raisedButton(parent, name, glyph, {side, side}, anchor, offset, fillColor, textColor);
    // A radius of half the side turns the square face into a circle, replacing the kButtonRadius
    // set by button().
    b.element().getComponent<engine::Image>()->setCornerRadius(side * 0.5f);
    // The shadow is a child of the parent, not of the button, and must get the same radius or its
    // square corners would show behind the round face.
    parent.findChild(name + "Shadow")->getComponent<engine::Image>()->setCornerRadius(side * 0.5f);
    auto* caption = b.element().findChild("Text")->getComponent<engine::Label>();
    // The glyph is sized from the button, with the fraction cut off: a side of 45 gives a font
    // size of 22.
    caption->setFontSize(static_cast<int>(side * 0.5f));
    // Undoes the 10-unit inset from button(), so the glyph has the whole face to be drawn in.
    caption->element().setSizeDelta({0.0f, 0.0f});
    return b;
}

engine::Color shadowOf(engine::Color color) {
    // Scales each channel to 62 percent and drops the fraction; alpha is kept. kGold {236, 170,
    // 40} becomes {146, 105, 24}.
    auto darker = [](uint8_t v) { return static_cast<uint8_t>(v * 0.62f); };
    return {darker(color.r), darker(color.g), darker(color.b), color.a};
}

engine::Slider& slider(Element& parent, const std::string& name, Vec2 size, float minValue,
                       float maxValue, float value) {
    Element& e = parent.createChild(name);
    e.setSizeDelta(size);
    // The whole strip takes taps, so a person can tap anywhere along it.
    auto& hitArea = e.addComponent<engine::Image>();
    // Alpha 0 keeps this image invisible. It is there only to be hit, which is why the visible
    // parts below turn raycastTarget off.
    hitArea.setColor({0, 0, 0, 0});
    auto& s = e.addComponent<engine::Slider>();

    float trackHeight = size.y * 0.3f;
    engine::Image& track = rect(e, "Track", {0.0f, trackHeight}, kPanelEdge, trackHeight * 0.5f);
    track.raycastTarget = false;
    // Anchored from the left edge to the right at mid-height. With a width delta of 0, the track
    // is as wide as the slider.
    track.element().setAnchorMin({0.0f, 0.5f});
    track.element().setAnchorMax({1.0f, 0.5f});
    engine::Image& filled = rect(track.element(), "Fill", {0.0f, 0.0f}, kGold, trackHeight * 0.5f);
    filled.raycastTarget = false;
    // With the pivot on the left edge, a change of width leaves the left end in place.
    filled.element().setPivot({0.0f, 0.5f});
    // A white knob in a dark ring stands out on the light panels.
    engine::Image& knob = rect(e, "Handle", {size.y, size.y}, kGoldDark, size.y * 0.5f);
    knob.raycastTarget = false;
    // For a slider 40 high, the white disc is 28.8 across inside a 40-wide knob, leaving a dark
    // ring 5.6 thick.
    float inner = size.y * 0.72f;
    rect(knob.element(), "Knob", {inner, inner}, kWhite, inner * 0.5f).raycastTarget = false;
    s.fill = &filled.element();
    s.handle = &knob.element();
    s.setWholeNumbers(true);
    s.setMinValue(minValue);
    s.setMaxValue(maxValue);
    // The value goes in last, once the parts, the range and the whole-number mode are set.
    s.setValue(value);
    return s;
}

engine::Toggle& toggle(Element& parent, const std::string& name, float side, bool on) {
    engine::Image& box = rect(parent, name, {side, side}, kInkSoft, side * 0.2f);
    auto& t = box.element().addComponent<engine::Toggle>();
    // The border grows with the box but never gets thinner than 3: a side of 40 would give 2.4 and
    // gets 3, a side of 80 gets 4.8.
    float edge = std::max(3.0f, side * 0.06f);
    rect(box.element(), "Inside", {side - 2 * edge, side - 2 * edge}, kWhite, side * 0.16f)
        .raycastTarget = false;
    // Same size as "Inside" and created after it, so the gold square covers the white one while
    // the toggle is on.
    engine::Image& mark =
        rect(box.element(), "Checkmark", {side - 2 * edge, side - 2 * edge}, kGold, side * 0.16f);
    mark.raycastTarget = false;
    // A tick drawn with two bars, so the box needs no text of its own.
    float bar = side * 0.13f;
    // Both bars are children of the mark, so hiding the mark hides the whole tick. For a side of
    // 100 this bar is 32 by 13 and the long one 56 by 13.
    engine::Image& shortBar = rect(mark.element(), "TickShort", {side * 0.32f, bar}, kInk, bar / 2);
    shortBar.element().setAnchoredPosition({-side * 0.14f, -side * 0.04f});
    shortBar.element().setLocalRotation(-45.0f);
    engine::Image& longBar = rect(mark.element(), "TickLong", {side * 0.56f, bar}, kInk, bar / 2);
    longBar.element().setAnchoredPosition({side * 0.09f, side * 0.04f});
    longBar.element().setLocalRotation(50.0f);
    shortBar.raycastTarget = false;
    longBar.raycastTarget = false;
    t.checkmark = &mark.element();
    t.setIsOn(on);
    // Sets the mark's visibility directly from `on`, so the first display doesn't depend on
    // setIsOn() doing it.
    mark.element().setActive(on);
    return t;
}

} // namespace scene::style
