#pragma once

#include "engine/component.h"

namespace engine {

class Element;

// Opacity and input for an element and all its children.
class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool inputEnabled() const { return input_; }
    void setInputEnabled(bool enabled);

    // Product of the opacities of every group on or above the element.
    static float alphaOf(const Element& element);
    // False when some group on or above the element has input switched off.
    static bool inputReaches(const Element& element);

  private:
    float alpha_ = 1.0f;
    bool input_ = true;
};

} // namespace engine
