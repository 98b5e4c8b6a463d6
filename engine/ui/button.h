#pragma once

#include "engine/ui/color.h"
#include "engine/ui/pointer_handler.h"

#include <functional>
#include <vector>

namespace engine {

class Image;

// A button. Handlers given by the scene (addSceneHandler) stay for good; handlers added at run
// time (addHandler) can all be removed at once. A press runs the scene's handlers, then the
// run-time ones, in the order they were added.
class Button : public PointerHandler {
  public:
    using Handler = std::function<void()>;

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    // Interactable, and every group above it accepts input.
    bool acceptsInput() const;

    void addSceneHandler(Handler handler) { sceneHandlers_.push_back(std::move(handler)); }
    void addHandler(Handler handler) { runtimeHandlers_.push_back(std::move(handler)); }
    void removeAllHandlers() { runtimeHandlers_.clear(); }
    size_t runtimeHandlerCount() const { return runtimeHandlers_.size(); }
    size_t sceneHandlerCount() const { return sceneHandlers_.size(); }

    // The image tinted by the button's state; found on the same element when not set.
    void setTargetGraphic(Image* image) { target_ = image; }
    Color normalColor{255, 255, 255, 255};
    Color disabledColor{150, 150, 150, 200};

    // What a tap does: runs the handlers when the button accepts input.
    void press();
    void onPointerDown(Vec2 canvasPoint) override;
    void awake() override;

  private:
    void applyLook();
    bool interactable_ = true;
    Image* target_ = nullptr;
    std::vector<Handler> sceneHandlers_;
    std::vector<Handler> runtimeHandlers_;
};

} // namespace engine
