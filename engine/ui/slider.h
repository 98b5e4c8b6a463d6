#pragma once

#include "engine/ui/pointer_handler.h"

#include <functional>
#include <vector>

namespace engine {

class Element;

// A horizontal slider. The value always stays in [min, max] (whole numbers when asked);
// a new maximum below the value pulls the value down. Every change of value notifies.
class Slider : public PointerHandler {
  public:
    using Handler = std::function<void(float)>;

    float value() const { return value_; }
    void setValue(float value);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool v);
    void addHandler(Handler h) { handlers_.push_back(std::move(h)); }

    bool interactable = true;
    // The knob element, moved along the slider's width to show the value.
    Element* handle = nullptr;
    // The filled part of the track, stretched from the left edge to the knob.
    Element* fill = nullptr;

    // The value that a pointer at this canvas point selects.
    float valueAt(Vec2 canvasPoint) const;
    // The canvas point that selects this value (for taps from tests and robots).
    Vec2 pointFor(float value) const;
    void onPointerDown(Vec2 canvasPoint) override;
    void onDrag(Vec2 canvasPoint) override;
    void awake() override { updateVisuals(); }

  private:
    float clampValue(float v) const;
    void assign(float v);
    void updateVisuals();
    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    std::vector<Handler> handlers_;
};

} // namespace engine
