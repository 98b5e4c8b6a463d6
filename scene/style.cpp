#include "scene/style.h"

#include "engine/element.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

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
    b.setTargetGraphic(&face);
    engine::Label& caption = label(face.element(), "Text", text, kFontButton, {0.0f, 0.0f},
                                   textColor, engine::TextAlign::Center, true);
    fill(caption.element(), 10.0f);
    return b;
}

engine::Slider& slider(Element& parent, const std::string& name, Vec2 size, float minValue,
                       float maxValue, float value) {
    Element& e = parent.createChild(name);
    e.setSizeDelta(size);
    // The whole strip takes taps, so a person can tap anywhere along it.
    auto& hitArea = e.addComponent<engine::Image>();
    hitArea.setColor({0, 0, 0, 0});
    auto& s = e.addComponent<engine::Slider>();

    float trackHeight = size.y * 0.3f;
    engine::Image& track = rect(e, "Track", {0.0f, trackHeight}, kPanelEdge, trackHeight * 0.5f);
    track.raycastTarget = false;
    track.element().setAnchorMin({0.0f, 0.5f});
    track.element().setAnchorMax({1.0f, 0.5f});
    engine::Image& filled = rect(track.element(), "Fill", {0.0f, 0.0f}, kGold, trackHeight * 0.5f);
    filled.raycastTarget = false;
    filled.element().setPivot({0.0f, 0.5f});
    engine::Image& knob = rect(e, "Handle", {size.y, size.y}, kWhite, size.y * 0.5f);
    knob.raycastTarget = false;
    s.fill = &filled.element();
    s.handle = &knob.element();
    s.setWholeNumbers(true);
    s.setMinValue(minValue);
    s.setMaxValue(maxValue);
    s.setValue(value);
    return s;
}

engine::Toggle& toggle(Element& parent, const std::string& name, float side, bool on) {
    engine::Image& box = rect(parent, name, {side, side}, kWhite, side * 0.2f);
    auto& t = box.element().addComponent<engine::Toggle>();
    engine::Image& mark =
        rect(box.element(), "Checkmark", {side * 0.6f, side * 0.6f}, kGoldDark, side * 0.12f);
    mark.raycastTarget = false;
    t.checkmark = &mark.element();
    t.setIsOn(on);
    mark.element().setActive(on);
    return t;
}

} // namespace scene::style
