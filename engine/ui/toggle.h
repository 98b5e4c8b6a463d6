#pragma once

#include "engine/ui/pointer_handler.h"

#include <functional>
#include <vector>

namespace engine {

class Element;

// An on/off switch. A tap flips it; every change notifies with the new state.
class Toggle : public PointerHandler {
  public:
    using Handler = std::function<void(bool)>;

    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void addHandler(Handler h) { handlers_.push_back(std::move(h)); }
    bool interactable = true;
    // Shown while the toggle is on (the check mark).
    Element* checkmark = nullptr;

    void onPointerDown(Vec2 canvasPoint) override;
    void awake() override { updateVisuals(); }

  private:
    void updateVisuals();
    bool on_ = false;
    std::vector<Handler> handlers_;
};

} // namespace engine
