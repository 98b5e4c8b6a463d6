#pragma once

#include "engine/sequence.h"

namespace engine {

class Element;
class Engine;
class Services;

// Behaviour attached to an element. The engine calls, in this order over a component's life:
// awake() once at creation (in scene order, before anything becomes active), onShown() each
// time the element becomes shown, start() once before its first frame, update() every frame
// while shown, onHidden() each time it stops being shown, onLeftView() when its rectangle
// leaves the screen.
class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Element& element() const { return *element_; }
    Engine& engine() const;
    Services& services() const;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onShown() {}
    virtual void onHidden() {}
    virtual void onLeftView() {}
    // Components that return true get update() calls; the rest cost nothing per frame.
    virtual bool wantsUpdate() const { return false; }
    // Components that return true get onLeftView() calls.
    virtual bool wantsVisibilityEvents() const { return false; }

    // Runs the sequence's first step at once; later steps follow on later frames.
    // A sequence belongs to this component: hiding or destroying its element ends it.
    SequenceHandle startSequence(Sequence sequence);
    void stopAllSequences();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  protected:
    bool attached() const { return element_ != nullptr; }

  private:
    friend class Element;
    friend class Engine;
    Element* element_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool wasVisible_ = false;
};

} // namespace engine
