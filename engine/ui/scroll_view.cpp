#include "engine/ui/scroll_view.h"

#include "engine/element.h"

namespace engine {

void ScrollView::onPointerDown(Vec2 canvasPoint) {
    last_ = canvasPoint;
}

void ScrollView::onDrag(Vec2 canvasPoint) {
    if (content == nullptr || content->parent() == nullptr) {
        return;
    }
    // The drag is measured in the content's parent space, so a rotated viewport scrolls right.
    const Element& space = *content->parent();
    Vec2 delta = space.toLocal(canvasPoint) - space.toLocal(last_);
    last_ = canvasPoint;
    if (!horizontal) {
        delta.x = 0.0f;
    }
    if (!vertical) {
        delta.y = 0.0f;
    }
    content->setAnchoredPosition(content->anchoredPosition() + delta);
}

} // namespace engine
