/*
 * Passes pointer presses on to handlers and tints an image to show whether the button is
 * interactable. setInteractable may come before awake: with no image yet nothing is tinted, and
 * awake applies the look once it has searched for one.
 */
#include "engine/ui/button.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

void Button::awake() {
    if (target_ == nullptr) {
        target_ = element().getComponent<Image>();
    }
    applyLook();
}

void Button::setInteractable(bool value) {
    if (interactable_ != value) {
        interactable_ = value;
        applyLook();
    }
}

bool Button::acceptsInput() const {
    return interactable_ && element().activeInHierarchy() && CanvasGroup::inputReaches(element());
}

void Button::press() {
    // Tested once, before the first handler: a handler that disables the button does not stop the
    // rest.
    if (!acceptsInput()) {
        return;
    }
    // Copies: a handler may remove or add handlers of this very button.
    auto scene = sceneHandlers_;
    auto runtime = runtimeHandlers_;
    for (auto& h : scene) {
        h();
    }
    for (auto& h : runtime) {
        h();
    }
}

void Button::onPointerDown(Vec2) {
    press();
}

void Button::applyLook() {
    if (target_ != nullptr) {
        target_->setColor(interactable_ ? normalColor : disabledColor);
    }
}

} // namespace engine
