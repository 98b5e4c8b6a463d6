#include "engine/element.h"

#include "engine/component.h"
#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Element::Element(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Element::~Element() {
    // Children first, so a component never outlives the parent it may point to.
    children_.clear();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        engine_->onComponentDestroyed(**it);
    }
    components_.clear();
}

Element* Element::findChild(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

size_t Element::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

bool Element::isDescendantOf(const Element& ancestor) const {
    for (const Element* e = parent_; e != nullptr; e = e->parent_) {
        if (e == &ancestor) {
            return true;
        }
    }
    return false;
}

Element& Element::createChild(std::string name) {
    auto child = std::make_unique<Element>(*engine_, std::move(name));
    child->parent_ = this;
    Element& ref = *child;
    children_.push_back(std::move(child));
    markChanged();
    return ref;
}

void Element::setParent(Element& newParent, bool keepWorld) {
    if (parent_ == nullptr) {
        throw std::logic_error("the canvas cannot be moved");
    }
    if (&newParent == this || newParent.isDescendantOf(*this)) {
        throw std::logic_error("cannot move " + name_ + " under itself");
    }
    Pose world = worldPose();
    bool wasActive = activeInHierarchy();

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Element>& c) { return c.get() == this; });
    std::unique_ptr<Element> self = std::move(*it);
    siblings.erase(it);
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));

    if (keepWorld) {
        // Solve for the anchored position that puts the pivot back where it was on screen.
        Pose parentWorld = newParent.worldPose();
        Vec2 wantedInParent = parentWorld.applyInverse(world.position);
        Vec2 currentInParent = pivotInParent();
        anchoredPosition_ = anchoredPosition_ + (wantedInParent - currentInParent);
        localRotation_ = normalizeDegrees(world.rotation - parentWorld.rotation);
    }
    markChanged();
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        engine_->onHierarchyActiveChanged(*this, nowActive);
    }
}

void Element::setSiblingIndex(size_t index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    size_t from = siblingIndex();
    index = std::min(index, siblings.size() - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    markChanged();
}

bool Element::activeInHierarchy() const {
    for (const Element* e = this; e != nullptr; e = e->parent_) {
        if (!e->activeSelf_) {
            return false;
        }
    }
    return true;
}

void Element::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
    activeSelf_ = active;
    markChanged();
    if (parentActive) {
        engine_->onHierarchyActiveChanged(*this, active);
    }
}

void Element::destroy() {
    if (!destroyRequested_) {
        destroyRequested_ = true;
        engine_->requestDestroy(*this);
    }
}

void Element::attach(std::unique_ptr<Component> component) {
    component->element_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_->onComponentAttached(ref);
    markChanged();
}

void Element::markChanged() const {
    engine_->markDrawChanged();
}

void Element::setAnchorMin(Vec2 v) {
    anchorMin_ = v;
    markChanged();
}
void Element::setAnchorMax(Vec2 v) {
    anchorMax_ = v;
    markChanged();
}
void Element::setPivot(Vec2 v) {
    pivot_ = v;
    markChanged();
}
void Element::setAnchoredPosition(Vec2 v) {
    if (!(anchoredPosition_ == v)) {
        anchoredPosition_ = v;
        markChanged();
    }
}
void Element::setSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    markChanged();
}
void Element::setLocalRotation(float degrees) {
    localRotation_ = normalizeDegrees(degrees);
    markChanged();
}

Vec2 Element::rectSize() const {
    Vec2 parentSize = parent_ != nullptr ? parent_->rectSize() : engine_->canvasSize();
    if (parent_ == nullptr) {
        return parentSize;
    }
    return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
}

Rect Element::localRect() const {
    Vec2 size = rectSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 Element::pivotInParent() const {
    if (parent_ == nullptr) {
        return {};
    }
    Rect p = parent_->localRect();
    Vec2 parentSize{p.width, p.height};
    Vec2 anchorMinPos = p.min() + anchorMin_ * parentSize;
    Vec2 anchorMaxPos = p.min() + anchorMax_ * parentSize;
    return anchorMinPos + pivot_ * (anchorMaxPos - anchorMinPos) + anchoredPosition_;
}

Pose Element::worldPose() const {
    if (parent_ == nullptr) {
        // The canvas's pivot is its bottom-left corner, which is the origin of canvas space.
        return {};
    }
    Pose local{pivotInParent(), localRotation_};
    return parent_->worldPose().then(local);
}

void Element::setWorldRotation(float degrees) {
    float parentRotation = parent_ != nullptr ? parent_->worldPose().rotation : 0.0f;
    setLocalRotation(degrees - parentRotation);
}

Rect Element::worldBounds() const {
    Pose pose = worldPose();
    Rect r = localRect();
    Vec2 corners[4] = {pose.apply({r.x, r.y}), pose.apply({r.x + r.width, r.y}),
                       pose.apply({r.x, r.y + r.height}),
                       pose.apply({r.x + r.width, r.y + r.height})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Element::containsWorldPoint(Vec2 world) const {
    return localRect().contains(toLocal(world));
}

bool Element::isInsideScreen() const {
    Vec2 canvas = engine_->canvasSize();
    return worldBounds().overlaps({0.0f, 0.0f, canvas.x, canvas.y});
}

} // namespace engine
