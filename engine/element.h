#pragma once

#include "engine/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Engine;

// A scene element: a node of the scene tree with a layout rectangle and components.
// Layout follows the usual UI rules (see rectSize/pivotInParent); rotation is about the
// axis out of the screen, counter-clockwise, in degrees, around the pivot.
class Element {
  public:
    Element(Engine& engine, std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Hierarchy.
    Element* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Element& child(size_t index) const { return *children_.at(index); }
    Element* findChild(std::string_view name) const;
    size_t siblingIndex() const;
    bool isDescendantOf(const Element& ancestor) const;
    Element& createChild(std::string name);
    // Moves this element under `newParent` (appended last). With keepWorld the on-screen
    // position and rotation stay the same; otherwise the layout values stay the same.
    void setParent(Element& newParent, bool keepWorld = true);
    void setSiblingIndex(size_t index);

    // Shown/hidden.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Destroyed (with its children) at the end of the current frame.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

    // Components.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T> T* getComponent() const {
        return static_cast<T*>(const_cast<void*>(lookUp<T>().found));
    }
    // Whether two or more of this element's components are a T.
    template <class T> bool hasSeveralComponents() const { return lookUp<T>().count > 1; }
    // This element first, then descendants depth-first; only shown ones unless includeHidden.
    template <class T> T* getComponentInChildren(bool includeHidden = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const;
    // The nearest component of type T on this element or an ancestor.
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Layout rectangle.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    float localRotation() const { return localRotation_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 v) {
        setAnchorMin(v);
        setAnchorMax(v);
    }
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setLocalRotation(float degrees);

    // Size of the rectangle in its own units.
    Vec2 rectSize() const;
    // The local rectangle, relative to the pivot (x = -pivot.x * width, ...).
    Rect localRect() const;
    // Position of the pivot in the parent's local space (relative to the parent's pivot).
    Vec2 pivotInParent() const;
    // Local space (relative to the pivot) to canvas space.
    Pose worldPose() const;
    Vec2 toWorld(Vec2 local) const { return worldPose().apply(local); }
    Vec2 toLocal(Vec2 world) const { return worldPose().applyInverse(world); }
    Vec2 worldPosition() const { return worldPose().position; }
    float worldRotation() const { return normalizeDegrees(worldPose().rotation); }
    void setWorldRotation(float degrees);
    // Bounding box of the four rotated corners, in canvas space.
    Rect worldBounds() const;
    bool containsWorldPoint(Vec2 world) const;
    // Whether any part of the rectangle lies on the screen.
    bool isInsideScreen() const;

  private:
    friend class Engine;
    struct ComponentLookup {
        const std::type_info* type;
        const void* found; // the T* that getComponent<T> gives, or nullptr
        int count;         // components that are a T: 0, 1, or 2 for two or more
    };
    // Scene-wide searches ask every element for the same few types each frame: each element
    // remembers its answers until a component is added.
    template <class T> ComponentLookup lookUp() const {
        const std::type_info& type = typeid(T);
        if (!destroying_) {
            for (const ComponentLookup& lookup : lookups_) {
                if (lookup.type == &type) {
                    return lookup;
                }
            }
        }
        ComponentLookup made{&type, nullptr, 0};
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (made.count++ > 0) {
                    break;
                }
                made.found = static_cast<const void*>(t);
            }
        }
        if (!destroying_) {
            lookups_.push_back(made);
        }
        return made;
    }
    struct TypedComponent {
        const Element* element;
        const void* found; // the component as a T*
    };
    using ComponentCast = const void* (*)(Component&);
    template <class T> static const void* castComponent(Component& component) {
        return dynamic_cast<T*>(&component);
    }
    // Every live component that is a T, in creation order; nullptr when there are so many that
    // walking the tree costs no more.
    const std::vector<TypedComponent>* componentsOfType(const std::type_info& type,
                                                        ComponentCast cast) const;
    // Whether `a` comes before `b` in depth-first order (parents before their children).
    static bool precedes(const Element& a, const Element& b);
    void attach(std::unique_ptr<Component> component);
    void markChanged() const;
    void markLayoutChanged() const;
    void markHierarchyChanged() const;
    void collectHierarchyChange(bool wasActive);

    Engine* engine_;
    std::string name_;
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
    float localRotation_ = 0.0f;

    // Answers kept until the engine's matching version moves on (see Engine::layoutVersion_).
    mutable std::vector<ComponentLookup> lookups_;
    mutable uint64_t sizeVersion_ = 0;
    mutable uint64_t poseVersion_ = 0;
    mutable uint64_t activeVersion_ = 0;
    mutable Vec2 size_{};
    mutable Pose pose_{};
    mutable bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

template <class T> T* Element::getComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) {
        return nullptr;
    }
    // A type with a few components in the whole scene: look at those instead of every element.
    if (const auto* all = destroying_ ? nullptr : componentsOfType(typeid(T), &castComponent<T>)) {
        const TypedComponent* best = nullptr;
        for (const TypedComponent& each : *all) {
            if (each.element != this && !each.element->isDescendantOf(*this)) {
                continue;
            }
            if (!includeHidden && !each.element->activeInHierarchy()) {
                continue;
            }
            if (best == nullptr ||
                (each.element != best->element && precedes(*each.element, *best->element))) {
                best = &each;
            }
        }
        return best != nullptr ? static_cast<T*>(const_cast<void*>(best->found)) : nullptr;
    }
    if (T* t = getComponent<T>()) {
        return t;
    }
    for (auto& c : children_) {
        if (!includeHidden && !c->activeSelf()) {
            continue;
        }
        if (T* t = c->getComponentInChildren<T>(includeHidden)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
void Element::getComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !activeSelf_) {
        return;
    }
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    for (auto& c : children_) {
        c->getComponentsInChildren<T>(out, includeHidden);
    }
}

template <class T> T* Element::getComponentInParent() const {
    for (const Element* e = this; e != nullptr; e = e->parent_) {
        if (T* t = e->getComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

} // namespace engine
