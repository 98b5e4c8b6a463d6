/*
 * Flips a switch on a tap, updating the check mark before the handlers hear the new state.
 */
#include "engine/ui/toggle.h"

#include "engine/element.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on_ == on) {
        return;
    }
    on_ = on;
    updateVisuals();
    // The loop runs over a copy, so a handler may add another one without invalidating it; the
    // newcomer first hears the next change.
    auto handlers = handlers_;
    for (auto& h : handlers) {
        h(on_);
    }
}

void Toggle::onPointerDown(Vec2) {
    if (interactable) {
        setIsOn(!on_);
    }
}

void Toggle::updateVisuals() {
    if (checkmark != nullptr) {
        checkmark->setActive(on_);
    }
}

} // namespace engine
