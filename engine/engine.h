#pragma once

#include "engine/element.h"
#include "engine/input.h"
#include "engine/sequence.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Services;
class PointerHandler;

// The scene and its frame loop. One frame (step) runs, in this order: the services' per-frame
// work (HTTP polling, tasks posted from other threads), input dispatch, first-activation calls,
// per-frame calls, resumed sequences, visibility events, end-of-frame destruction. Drawing is
// left to the back end, from buildDrawList().
class Engine {
  public:
    static constexpr int64_t kFixedStepUs = 1'000'000 / 60;

    Engine(Services& services, Vec2 canvasSize);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Services& services() const { return *services_; }
    Element& root() const { return *root_; }

    // The canvas is the root element's rectangle; the back end sets it from the window.
    Vec2 canvasSize() const { return canvasSize_; }
    void setCanvasSize(Vec2 size);

    // Calls awake() on every component of the scene in scene order, then onShown() on shown ones.
    void loadScene();

    // Template objects ("Prefabs/Domino"): a builder that fills a fresh element.
    using PrefabBuilder = std::function<void(Element&)>;
    void registerPrefab(const std::string& path, PrefabBuilder builder);
    bool hasPrefab(const std::string& path) const;
    // Clones the template under `parent`; its components are created (awake) at once.
    Element& instantiate(const std::string& path, Element& parent);

    // One frame. With fixed time (headless) game time advances by exactly 1/60 s per frame.
    void step(const PointerFrame& pointer, int64_t deltaUs = kFixedStepUs);
    // Helper for tests and robots: a press and release at a canvas point during the next step.
    void stepWithTap(Vec2 canvasPoint);
    void stepFrames(int count);

    uint64_t frameCount() const { return frame_; }
    int64_t timeUs() const { return timeUs_; }
    double time() const { return static_cast<double>(timeUs_) / 1e6; }
    // The pointer as seen by the frame being run.
    const PointerFrame& pointer() const { return pointer_; }

    // The topmost element under a canvas point that takes pointer input, as a press would find it.
    Element* hitTest(Vec2 canvasPoint) const;
    // The canvas point at the centre of an element, for taps from tests and robots.
    Vec2 tapPointOf(const Element& element) const { return element.worldPosition(); }

    // Work handed over from other threads; runs on the main loop at the start of the next frame.
    void post(std::function<void()> task);
    // Set by the back end so that post() can wake a sleeping event loop.
    void setWakeHook(std::function<void()> hook);

    // Bumped by every change that could alter what is drawn; lets the back end skip redraws.
    uint64_t drawVersion() const { return drawVersion_; }
    void markDrawChanged() { ++drawVersion_; }
    // True when some sequence or component will do work next frame that may move things.
    size_t runningSequenceCount() const;

    // Internal plumbing for elements and components.
    SequenceHandle startSequence(Component& owner, Sequence sequence);
    void stopSequences(const Component& owner);
    void onComponentAttached(Component& component);
    void onComponentDestroyed(Component& component);
    void requestDestroy(Element& element);
    void onHierarchyActiveChanged(Element& element, bool nowActive);
    void reportException(const std::exception_ptr& error, const char* where);

  private:
    friend class Element;
    struct Running {
        Component* owner;
        Sequence::Handle handle;
        std::shared_ptr<SequenceState> state;
    };
    void resume(Sequence::Handle handle, SequenceState& state);
    bool waitSatisfied(const Running& running) const;
    void runStarts();
    void runUpdates();
    void runSequences();
    void runVisibility();
    void runDestruction();
    void dispatchPointer();
    void drainPosted();
    void awakeTree(Element& element);
    void shownTree(Element& element);
    void hiddenTree(Element& element);
    const std::vector<Element::TypedComponent>* componentsOfType(const std::type_info& type,
                                                                 Element::ComponentCast cast);

    Services* services_;
    Vec2 canvasSize_;
    std::unique_ptr<Element> root_;
    std::map<std::string, PrefabBuilder> prefabs_;
    std::vector<Running> sequences_;
    std::vector<Component*> components_; // every live component, in creation order
    std::vector<Component*> updaters_;   // those that want update()
    std::vector<Component*> watchers_;   // those that want onLeftView()
    std::vector<Component*> pendingStart_;
    std::vector<Element*> pendingDestroy_;
    PointerFrame pointer_;
    PointerHandler* dragTarget_ = nullptr;
    uint64_t frame_ = 0;
    int64_t timeUs_ = 0;
    uint64_t drawVersion_ = 1;
    // Bumped by every change of layout values or of the tree's shape (layout) and of what is
    // shown (hierarchy): elements keep their computed rectangle, pose and shown state until
    // the matching version moves on.
    uint64_t layoutVersion_ = 1;
    uint64_t hierarchyVersion_ = 1;
    // The live components of each type asked for, rebuilt after components come or go.
    struct TypeIndex {
        uint64_t version = 0;
        bool tooMany = false;
        std::vector<Element::TypedComponent> found;
    };
    uint64_t componentsVersion_ = 1;
    std::unordered_map<const std::type_info*, TypeIndex> typeIndex_;
    int64_t fixedRemainder_ = 0;
    int building_ = 0;
    bool loading_ = false;
    bool ready_ = false;
    bool tearingDown_ = false;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::function<void()> wakeHook_;
};

} // namespace engine
