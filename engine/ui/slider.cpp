/*
 * Keeps a value within a range and shows it through a handle and a fill. Pointer input, setValue
 * and changes to the limits all go through assign, which stores, redraws and calls the handlers
 * only if the clamped value differs. That test also keeps a handler that sets the same value again
 * from looping.
 */
#include "engine/ui/slider.h"

#include "engine/element.h"
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    // Limits are set one at a time, so min_ may exceed max_ for a while; std::clamp needs ordered
    // bounds, and here min_ wins.
    v = std::clamp(v, min_, std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::assign(float v) {
    float clamped = clampValue(v);
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    updateVisuals();
    // A copy, so handlers may change the list. value_ is read for each call: if one handler sets a
    // new value, later ones receive that.
    auto handlers = handlers_;
    for (auto& h : handlers) {
        h(value_);
    }
}

void Slider::setValue(float value) {
    assign(value);
}

void Slider::setMinValue(float v) {
    min_ = v;
    assign(value_);
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    max_ = v;
    assign(value_);
    // assign returns early when the value still fits, yet its place moves: 5 goes from 0.5 to 0.25
    // when the range 0 to 10 grows to 20.
    updateVisuals();
}

void Slider::setWholeNumbers(bool v) {
    whole_ = v;
    assign(value_);
}

float Slider::valueAt(Vec2 canvasPoint) const {
    Rect r = element().localRect();
    Vec2 local = element().toLocal(canvasPoint);
    // 50 units into a width of 200 is 0.25, so 2.5 in a range of 0 to 10, or 3 with whole numbers.
    float t = r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return clampValue(min_ + t * (max_ - min_));
}

Vec2 Slider::pointFor(float value) const {
    Rect r = element().localRect();
    float span = max_ - min_;
    float t = span > 0.0f ? (value - min_) / span : 0.0f;
    return element().toWorld({r.x + std::clamp(t, 0.0f, 1.0f) * r.width, r.y + r.height * 0.5f});
}

void Slider::onPointerDown(Vec2 canvasPoint) {
    if (interactable) {
        assign(valueAt(canvasPoint));
    }
}

void Slider::onDrag(Vec2 canvasPoint) {
    onPointerDown(canvasPoint);
}

void Slider::updateVisuals() {
    // While unattached, the value is kept but the handle and fill stay as they were.
    if (!attached()) {
        return;
    }
    float span = max_ - min_;
    float t = span > 0.0f ? (value_ - min_) / span : 0.0f;
    if (handle != nullptr) {
        handle->setAnchors({t, 0.5f});
        handle->setAnchoredPosition({0.0f, 0.0f});
    }
    if (fill != nullptr) {
        fill->setAnchorMin({0.0f, 0.0f});
        fill->setAnchorMax({t, 1.0f});
    }
}

} // namespace engine
