/*
 * Combines the groups on an element and its ancestors at query time: opacities multiply, while a
 * single group with input off blocks it for its element and everything below. Nothing is cached,
 * so a change to a group counts from the next query.
 */
#include "engine/ui/canvas_group.h"

#include "engine/element.h"
#include "engine/engine.h"

namespace engine {

void CanvasGroup::setAlpha(float alpha) {
    alpha_ = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    engine().markDrawChanged();
}

void CanvasGroup::setInputEnabled(bool enabled) {
    input_ = enabled;
}

float CanvasGroup::alphaOf(const Element& element) {
    float alpha = 1.0f;
    for (const Element* e = &element; e != nullptr; e = e->parent()) {
        if (auto* g = e->getComponent<CanvasGroup>()) {
            // Two nested groups at 0.5 give 0.25.
            alpha *= g->alpha();
        }
    }
    return alpha;
}

bool CanvasGroup::inputReaches(const Element& element) {
    for (const Element* e = &element; e != nullptr; e = e->parent()) {
        if (auto* g = e->getComponent<CanvasGroup>(); g && !g->inputEnabled()) {
            return false;
        }
    }
    return true;
}

} // namespace engine
