/*
 * Keeps one node of the scene tree: its children and components, its layout rectangle and whether
 * it is shown. Setters do not push new values down the tree. They raise a scene-wide version
 * counter in Engine, and rectSize, worldPose and activeInHierarchy recompute through the parent
 * when their stored version differs from it. A change to a value behind these answers must
 * therefore raise the matching counter, or stale results stay in use. Attaching, showing, hiding
 * and destruction are reported to Engine, which runs the component callbacks.
 */
#include "engine/element.h"

#include "engine/component.h"
#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Element::Element(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Element::~Element() {
    // Children first, so a component never outlives the parent it may point to.
    destroying_ = true;
    // With destroying_ set, lookUp neither reads nor refills this list, so no answer can point to
    // a component that is already gone.
    lookups_.clear();
    children_.clear();
    // Engine drops its plain pointers while each component is still alive; the components are
    // freed only after this loop, the last attached being reported first.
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
    markHierarchyChanged();
    markLayoutChanged();
    return ref;
}

void Element::setParent(Element& newParent, bool keepWorld) {
    if (parent_ == nullptr) {
        throw std::logic_error("the canvas cannot be moved");
    }
    if (&newParent == this || newParent.isDescendantOf(*this)) {
        throw std::logic_error("cannot move " + name_ + " under itself");
    }
    // Read before the move: afterwards both answers would come from the new parent.
    Pose world = worldPose();
    bool wasActive = activeInHierarchy();

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Element>& c) { return c.get() == this; });
    // Ownership leaves the slot before it is erased; erasing a filled slot would destroy this
    // element in the middle of its own method.
    std::unique_ptr<Element> self = std::move(*it);
    siblings.erase(it);
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));

    if (keepWorld) {
        // Solve for the anchored position that puts the pivot back where it was on screen.
        Pose parentWorld = newParent.worldPose();
        // Both positions are in the new parent's space, so their difference is the correction. If
        // the pivot should be at x = 30 and the current layout puts it at 50, anchoredPosition_.x
        // drops by 20.
        Vec2 wantedInParent = parentWorld.applyInverse(world.position);
        Vec2 currentInParent = pivotInParent();
        anchoredPosition_ = anchoredPosition_ + (wantedInParent - currentInParent);
        localRotation_ = normalizeDegrees(world.rotation - parentWorld.rotation);
    }
    markHierarchyChanged();
    markLayoutChanged();
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        engine_->onHierarchyActiveChanged(*this, nowActive);
    }
}

// Moves the element among its siblings; too large an index means last. The index counts after
// removal, so moving A to 2 in A, B, C gives B, C, A. Drawing order changes but no rectangle or
// shown state does, hence markChanged alone.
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

const std::vector<Element::TypedComponent>* Element::componentsOfType(const std::type_info& type,
                                                                      ComponentCast cast) const {
    return engine_->componentsOfType(type, cast);
}

// Compares by climbing: the deeper element goes up to the other's depth, and if it arrives at the
// other one, that one is its ancestor and comes first. Otherwise both climb together until they
// share a parent, where sibling order decides. An element does not precede itself.
bool Element::precedes(const Element& a, const Element& b) {
    auto depth = [](const Element* e) {
        size_t d = 0;
        for (; e->parent_ != nullptr; e = e->parent_) {
            ++d;
        }
        return d;
    };
    const Element* x = &a;
    const Element* y = &b;
    size_t dx = depth(x), dy = depth(y);
    for (; dx > dy; --dx) {
        x = x->parent_;
    }
    if (x == &b) {
        return false; // b holds a
    }
    for (; dy > dx; --dy) {
        y = y->parent_;
    }
    if (y == &a) {
        return true; // a holds b
    }
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x != y && x->siblingIndex() < y->siblingIndex();
}

// The version check makes repeated calls cheap. A miss asks the parent, which refreshes its own
// answer on the way, unless this element is itself switched off.
bool Element::activeInHierarchy() const {
    const uint64_t version = engine_->hierarchyVersion_;
    if (activeVersion_ != version) {
        activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy());
        activeVersion_ = version;
    }
    return activeInHierarchy_;
}

void Element::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
    activeSelf_ = active;
    // Must come before the callbacks below, which would otherwise get the old cached answer from
    // activeInHierarchy. Under a hidden parent nothing effectively changes, so no callback runs.
    markHierarchyChanged();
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

// The component is linked, stored and visible to new lookups before Engine hears of it, because
// Engine may call awake() at once and that may search this element.
void Element::attach(std::unique_ptr<Component> component) {
    component->element_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    lookups_.clear();
    engine_->onComponentAttached(ref);
    markChanged();
}

void Element::markChanged() const {
    engine_->markDrawChanged();
}

void Element::markLayoutChanged() const {
    ++engine_->layoutVersion_;
    engine_->markDrawChanged();
}

void Element::markHierarchyChanged() const {
    ++engine_->hierarchyVersion_;
}

// Setting a value it already has changes nothing on screen, so the frame need not be redrawn.
void Element::setAnchorMin(Vec2 v) {
    if (!(anchorMin_ == v)) {
        anchorMin_ = v;
        markLayoutChanged();
    }
}
void Element::setAnchorMax(Vec2 v) {
    if (!(anchorMax_ == v)) {
        anchorMax_ = v;
        markLayoutChanged();
    }
}
void Element::setPivot(Vec2 v) {
    if (!(pivot_ == v)) {
        pivot_ = v;
        markLayoutChanged();
    }
}
void Element::setAnchoredPosition(Vec2 v) {
    if (!(anchoredPosition_ == v)) {
        anchoredPosition_ = v;
        markLayoutChanged();
    }
}
void Element::setSizeDelta(Vec2 v) {
    if (!(sizeDelta_ == v)) {
        sizeDelta_ = v;
        markLayoutChanged();
    }
}
void Element::setLocalRotation(float degrees) {
    // Normalized before comparing, so an angle that comes to the same direction does not force a
    // new layout.
    float normalized = normalizeDegrees(degrees);
    if (localRotation_ != normalized) {
        localRotation_ = normalized;
        markLayoutChanged();
    }
}

Vec2 Element::rectSize() const {
    const uint64_t version = engine_->layoutVersion_;
    if (sizeVersion_ != version) {
        // The anchors claim a share of the parent and sizeDelta_ is added to it. With a parent 800
        // wide, anchors at 0.25 and 0.75 and a delta of 20, the width is 0.5 * 800 + 20 = 420.
        // Equal anchors leave just the delta.
        size_ = parent_ == nullptr ? engine_->canvasSize()
                                   : (anchorMax_ - anchorMin_) * parent_->rectSize() + sizeDelta_;
        sizeVersion_ = version;
    }
    return size_;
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
    // With a parent 800 wide and pivoted at its middle, p.x is -400, so anchors 0.25 and 0.75 lie
    // at -200 and 200. A pivot of 0.5 falls at 0, and an anchored x of 10 moves it to 10.
    Vec2 anchorMinPos = p.min() + anchorMin_ * parentSize;
    Vec2 anchorMaxPos = p.min() + anchorMax_ * parentSize;
    return anchorMinPos + pivot_ * (anchorMaxPos - anchorMinPos) + anchoredPosition_;
}

Pose Element::worldPose() const {
    if (parent_ == nullptr) {
        // The canvas's pivot is its bottom-left corner, which is the origin of canvas space.
        return {};
    }
    const uint64_t version = engine_->layoutVersion_;
    if (poseVersion_ != version) {
        Pose local{pivotInParent(), localRotation_};
        pose_ = parent_->worldPose().then(local);
        poseVersion_ = version;
    }
    return pose_;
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
    // Tested in local space, so a rotated element is matched by its real rectangle and not by its
    // bounding box.
    return localRect().contains(toLocal(world));
}

bool Element::isInsideScreen() const {
    Vec2 canvas = engine_->canvasSize();
    return worldBounds().overlaps({0.0f, 0.0f, canvas.x, canvas.y});
}

} // namespace engine
