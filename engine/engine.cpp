/*
 * Runs the scene: it owns the root element, drives component callbacks, sequences, pointer input
 * and deferred destruction, and takes tasks from other threads. Each step advances the clock,
 * polls http, runs posted tasks, then starts, pointer events, updates, sequences, visibility
 * checks and destruction, in that order. Components reach the update, watcher and start lists as
 * plain pointers, which onComponentDestroyed must take out again. Callbacks may change these lists
 * while they are being walked, so the loops go by index and not by iterator. Exceptions caught
 * from callbacks are logged, and the frame goes on.
 */
#include "engine/engine.h"

#include "engine/component.h"
#include "engine/services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

// "menus/Button" gives "Button"; a path without a slash is returned whole.
std::string lastSegment(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool takesPointer(const Element& element) {
    // No component can be two of these: each would bring its own Component base.
    if (element.getComponent<PointerHandler>() != nullptr) {
        return true;
    }
    const Image* image = element.getComponent<Image>();
    const Label* label = element.getComponent<Label>();
    if (image == nullptr && label == nullptr) {
        return false;
    }
    // With at most one Image and one Label the two pointers tell everything. With duplicates a
    // later one may be the raycast target, so each component has to be looked at.
    if (!element.hasSeveralComponents<Image>() && !element.hasSeveralComponents<Label>()) {
        return (image != nullptr && image->raycastTarget) ||
               (label != nullptr && label->raycastTarget);
    }
    for (auto& c : element.components()) {
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            if (image->raycastTarget) {
                return true;
            }
        } else if (auto* label = dynamic_cast<const Label*>(c.get())) {
            if (label->raycastTarget) {
                return true;
            }
        } else if (dynamic_cast<const PointerHandler*>(c.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

Engine::Engine(Services& services, Vec2 canvasSize)
    : services_(&services), canvasSize_(canvasSize),
      root_(std::make_unique<Element>(*this, "Canvas")) {
    // A zero pivot makes the root's localRect run from (0, 0) to the canvas size, in line with its
    // identity world pose. The root's size comes from canvasSize() and not from these anchors.
    root_->pivot_ = {0.0f, 0.0f};
    root_->anchorMin_ = {0.0f, 0.0f};
    root_->anchorMax_ = {1.0f, 1.0f};
    root_->sizeDelta_ = {0.0f, 0.0f};
}

Engine::~Engine() {
    // Stops onHierarchyActiveChanged from calling into a tree that is being taken apart.
    // Destroying the root then stops sequences by way of onComponentDestroyed, and the loop frees
    // the coroutine frames still left.
    tearingDown_ = true;
    root_.reset();
    for (auto& r : sequences_) {
        if (!r.state->done) {
            r.handle.destroy();
            r.state->done = true;
        }
    }
}

void Engine::setCanvasSize(Vec2 size) {
    if (!(canvasSize_ == size)) {
        canvasSize_ = size;
        ++layoutVersion_;
        markDrawChanged();
    }
}

// ---- scene lifecycle -------------------------------------------------------------------

void Engine::loadScene() {
    // While this is set, a component attached by some awake() is awakened at once. ready_ follows
    // after the whole tree is awake, so on the first load no component is shown or started before
    // that.
    loading_ = true;
    awakeTree(*root_);
    loading_ = false;
    ready_ = true;
    if (root_->activeInHierarchy()) {
        shownTree(*root_);
    }
}

void Engine::awakeTree(Element& element) {
    // Index loops: awake() may add children or components.
    for (size_t i = 0; i < element.components_.size(); ++i) {
        Component& c = *element.components_[i];
        if (!c.awoken_) {
            // Set before the call, so a component that throws is not awakened again, nor is one
            // already awakened when it was attached.
            c.awoken_ = true;
            try {
                c.awake();
            } catch (...) {
                reportException(std::current_exception(), "awake");
            }
        }
    }
    for (size_t i = 0; i < element.children_.size(); ++i) {
        awakeTree(*element.children_[i]);
    }
}

void Engine::shownTree(Element& element) {
    for (size_t i = 0; i < element.components_.size(); ++i) {
        Component& c = *element.components_[i];
        if (!c.awoken_) {
            continue;
        }
        try {
            c.onShown();
        } catch (...) {
            reportException(std::current_exception(), "onShown");
        }
        // A component hidden and shown again before its start is queued twice; runStarts skips the
        // second entry because started_ is set by then.
        if (!c.started_) {
            pendingStart_.push_back(&c);
        }
    }
    for (size_t i = 0; i < element.children_.size(); ++i) {
        Element& child = *element.children_[i];
        if (child.activeSelf_) {
            shownTree(child);
        }
    }
}

void Engine::hiddenTree(Element& element) {
    // A drag ends silently when its target is hidden: the handler gets no further onDrag and no
    // onPointerUp.
    if (dragTarget_ != nullptr &&
        (&dragTarget_->element() == &element || dragTarget_->element().isDescendantOf(element))) {
        dragTarget_ = nullptr;
    }
    for (size_t i = 0; i < element.components_.size(); ++i) {
        Component& c = *element.components_[i];
        stopSequences(c);
        if (c.awoken_) {
            try {
                c.onHidden();
            } catch (...) {
                reportException(std::current_exception(), "onHidden");
            }
        }
    }
    for (size_t i = 0; i < element.children_.size(); ++i) {
        Element& child = *element.children_[i];
        // A child that is switched off was not showing, so it must not get onHidden along with its
        // parent.
        if (child.activeSelf_) {
            hiddenTree(child);
        }
    }
}

void Engine::onHierarchyActiveChanged(Element& element, bool nowActive) {
    if (tearingDown_) {
        return;
    }
    if (nowActive) {
        // Before the scene is ready nothing is shown here; loadScene shows the whole active tree
        // at its end.
        if (ready_) {
            shownTree(element);
        }
    } else {
        hiddenTree(element);
    }
}

void Engine::onComponentAttached(Component& component) {
    components_.push_back(&component);
    ++componentsVersion_;
    if (component.wantsUpdate()) {
        updaters_.push_back(&component);
    }
    if (component.wantsVisibilityEvents()) {
        watchers_.push_back(&component);
    }
    // While a template is being built, awake() is put off until instantiate has the complete
    // object, so a component can find siblings and children added after it. Before loading,
    // loadScene does the waking.
    if ((loading_ || ready_) && building_ == 0) {
        component.awoken_ = true;
        try {
            component.awake();
        } catch (...) {
            reportException(std::current_exception(), "awake");
        }
        if (ready_ && component.element().activeInHierarchy()) {
            component.onShown();
            pendingStart_.push_back(&component);
        }
    }
}

void Engine::onComponentDestroyed(Component& component) {
    ++componentsVersion_;
    stopSequences(component);
    // Each list holding plain component pointers has to be cleared here; a new list of that kind
    // needs its own drop, or the frame loop would call a destroyed component.
    auto drop = [&](std::vector<Component*>& list) {
        list.erase(std::remove(list.begin(), list.end(), &component), list.end());
    };
    drop(components_);
    drop(updaters_);
    drop(watchers_);
    drop(pendingStart_);
    if (dragTarget_ == &component) {
        dragTarget_ = nullptr;
    }
}

// Answers from an index per type, rebuilt when a component has been added or destroyed since.
// Sixteen matches are still returned, in the order of attaching; a seventeenth empties the list
// and gives nullptr until the next such change. The returned list is overwritten by a later
// rebuild, so callers should not keep it.
const std::vector<Element::TypedComponent>* Engine::componentsOfType(const std::type_info& type,
                                                                     Element::ComponentCast cast) {
    // Beyond this many, the index would cost as much as the walk it saves.
    constexpr size_t kMaxIndexed = 16;
    TypeIndex& index = typeIndex_[&type];
    if (index.version != componentsVersion_) {
        index.version = componentsVersion_;
        index.tooMany = false;
        index.found.clear();
        for (Component* c : components_) {
            if (const void* found = cast(*c)) {
                if (index.found.size() == kMaxIndexed) {
                    index.tooMany = true;
                    index.found.clear();
                    break;
                }
                index.found.push_back({c->element_, found});
            }
        }
    }
    return index.tooMany ? nullptr : &index.found;
}

// ---- templates ---------------------------------------------------------------------------

void Engine::registerPrefab(const std::string& path, PrefabBuilder builder) {
    prefabs_[path] = std::move(builder);
}

bool Engine::hasPrefab(const std::string& path) const {
    return prefabs_.count(path) != 0;
}

Element& Engine::instantiate(const std::string& path, Element& parent) {
    auto it = prefabs_.find(path);
    if (it == prefabs_.end()) {
        throw std::runtime_error("no template object registered under \"" + path + "\"");
    }
    // A count and not a flag: when a builder instantiates another template, the end of the inner
    // one leaves the outer one marked as still building.
    ++building_;
    Element* made = nullptr;
    try {
        made = &parent.createChild(lastSegment(path));
        it->second(*made);
    } catch (...) {
        // Without this, one failed builder would keep components attached later from being
        // awakened at once.
        --building_;
        throw;
    }
    --building_;
    // Before loadScene the new object just waits in the tree, to be awakened with everything else.
    if (loading_ || ready_) {
        awakeTree(*made);
    }
    if (ready_ && made->activeInHierarchy()) {
        shownTree(*made);
    }
    return *made;
}

// ---- frame loop --------------------------------------------------------------------------

void Engine::step(const PointerFrame& pointer, int64_t deltaUs) {
    ++frame_;
    if (deltaUs == kFixedStepUs) {
        // 1/60 s is not a whole number of microseconds: carry the remainder so that
        // 60 frames are exactly one second.
        timeUs_ += kFixedStepUs;
        // The remainder is counted in sixtieths of a microsecond. With a step of 16666 each frame
        // adds 40: the second frame reaches 80, adds 1 µs and keeps 20, the third reaches 60 and
        // adds another, so three frames make exactly 50000 µs.
        fixedRemainder_ += 1'000'000 - 60 * kFixedStepUs;
        if (fixedRemainder_ >= 60) {
            timeUs_ += fixedRemainder_ / 60;
            fixedRemainder_ %= 60;
        }
    } else {
        // A negative delta counts as zero, so the clock never runs backwards.
        timeUs_ += std::max<int64_t>(deltaUs, 0);
    }
    if (services_->http) {
        services_->http->poll();
    }
    // Posted tasks run before the starts and updates, so what they change is already seen in this
    // frame.
    drainPosted();
    pointer_ = pointer;
    runStarts();
    dispatchPointer();
    runUpdates();
    runSequences();
    runVisibility();
    runDestruction();
}

void Engine::stepWithTap(Vec2 canvasPoint) {
    PointerFrame tap;
    tap.position = canvasPoint;
    // Press and release share one frame; dispatchPointer handles both in a single call, down first
    // and then up.
    tap.pressed = true;
    tap.released = true;
    step(tap);
}

void Engine::stepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        step(PointerFrame{});
    }
}

void Engine::runStarts() {
    // Starts may instantiate objects whose own start must also run before this frame's updates.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Hidden components can be dropped from the queue, since shownTree queues them again when
        // they appear.
        if (c->started_ || !c->element().activeInHierarchy()) {
            continue;
        }
        // Set first, so a start() that throws is not repeated.
        c->started_ = true;
        try {
            c->start();
        } catch (...) {
            reportException(std::current_exception(), "start");
        }
    }
    pendingStart_.clear();
}

void Engine::dispatchPointer() {
    try {
        if (pointer_.pressed) {
            dragTarget_ = nullptr;
            if (Element* hit = hitTest(pointer_.position)) {
                // The hit element may be a mere label or image; the nearest handler at or above it
                // takes the press. It then keeps the drag until release, even when the pointer
                // leaves its rectangle.
                if (auto* handler = hit->getComponentInParent<PointerHandler>()) {
                    dragTarget_ = handler;
                    handler->onPointerDown(pointer_.position);
                }
            }
        } else if (pointer_.held && dragTarget_ != nullptr) {
            dragTarget_->onDrag(pointer_.position);
        }
        if (pointer_.released && dragTarget_ != nullptr) {
            PointerHandler* target = dragTarget_;
            // Cleared before the call, so the drag is already over whatever the handler does to
            // its element.
            dragTarget_ = nullptr;
            target->onPointerUp(pointer_.position);
        }
    } catch (...) {
        dragTarget_ = nullptr;
        reportException(std::current_exception(), "a pointer handler");
    }
}

void Engine::runUpdates() {
    // Components added by an update wait for the next frame. The second bound in the loop covers
    // the list getting shorter meanwhile.
    size_t count = updaters_.size();
    for (size_t i = 0; i < count && i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (!c->started_ || !c->element().activeInHierarchy()) {
            continue;
        }
        try {
            c->update();
        } catch (...) {
            reportException(std::current_exception(), "update");
        }
    }
}

// Tells whether a sequence may take its next step. A deadline needs a later frame as well as the
// time, so even a zero delay does not pass in the frame noted in the wait. An empty condition is
// never met, whereas an empty other sequence counts as finished.
bool Engine::waitSatisfied(const Running& r) const {
    const SequenceWait& w = r.handle.promise().wait;
    switch (w.kind) {
    case SequenceWait::Kind::None:
        return true;
    case SequenceWait::Kind::NextFrame:
        return frame_ > w.frame;
    case SequenceWait::Kind::Deadline:
        return frame_ > w.frame && timeUs_ >= w.deadlineUs;
    case SequenceWait::Kind::Condition:
        return w.condition && w.condition();
    case SequenceWait::Kind::Other:
        return !w.other || w.other->done;
    }
    return true;
}

void Engine::resume(Sequence::Handle handle, SequenceState& state) {
    // Tells stopSequences that this coroutine is executing. Its frame cannot be destroyed then, so
    // a stop asked for during the step is carried out below, once it has suspended.
    state.resuming = true;
    handle.resume();
    state.resuming = false;
    if (handle.done() || state.stopRequested) {
        // The error lives in the promise, inside the coroutine frame, and must be reported before
        // the frame is destroyed.
        if (handle.done() && handle.promise().error) {
            reportException(handle.promise().error, "a sequence");
        }
        handle.destroy();
        state.done = true;
    }
}

void Engine::runSequences() {
    // Steps may start sequences (appended, first step already run) or stop them.
    // The states outlive this loop (entries are only erased after it), so plain pointers do
    // even when a step appends to sequences_.
    size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        // The handle is copied because a step that starts another sequence can reallocate
        // sequences_.
        Sequence::Handle handle = sequences_[i].handle;
        SequenceState* state = sequences_[i].state.get();
        if (state->done) {
            continue;
        }
        bool ready = false;
        try {
            ready = waitSatisfied(sequences_[i]);
        } catch (...) {
            reportException(std::current_exception(), "a sequence's wait condition");
            // A wait condition that throws ends its sequence, which would otherwise fail again
            // each frame.
            handle.destroy();
            state->done = true;
            continue;
        }
        if (ready) {
            resume(handle, *state);
        }
    }
    std::erase_if(sequences_, [](const Running& r) { return r.state->done; });
}

// Takes over the coroutine and runs its first step before returning. The caller gets a handle in
// each case; for an empty sequence or a hidden owner its state is already done.
SequenceHandle Engine::startSequence(Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    auto state = std::make_shared<SequenceState>();
    if (!handle) {
        state->done = true;
        return SequenceHandle(state);
    }
    if (!owner.element().activeInHierarchy()) {
        services_->log.warning("a sequence cannot start on hidden element \"" +
                               owner.element().name() + "\"");
        handle.destroy();
        state->done = true;
        return SequenceHandle(state);
    }
    handle.promise().engine = this;
    // Listed before the first step, so that stopSequences finds it if that step hides or destroys
    // its own owner.
    sequences_.push_back({&owner, handle, state});
    resume(handle, *state);
    return SequenceHandle(state);
}

void Engine::stopSequences(const Component& owner) {
    for (auto& r : sequences_) {
        if (r.owner != &owner || r.state->done) {
            continue;
        }
        if (r.state->resuming) {
            // It is on the call stack: it ends when its step suspends.
            r.state->stopRequested = true;
        } else {
            r.handle.destroy();
            r.state->done = true;
        }
    }
}

size_t Engine::runningSequenceCount() const {
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                             [](const Running& r) { return !r.state->done; }));
}

void Engine::runVisibility() {
    size_t count = watchers_.size();
    for (size_t i = 0; i < count && i < watchers_.size(); ++i) {
        Component* c = watchers_[i];
        bool visible = c->element().activeInHierarchy() && c->element().isInsideScreen();
        // Fires on the change from visible to not visible, so an element that stays outside gets
        // one call. A component that has not started gets none, though its state is still
        // recorded.
        if (c->wasVisible_ && !visible && c->started_) {
            try {
                c->onLeftView();
            } catch (...) {
                reportException(std::current_exception(), "onLeftView");
            }
        }
        c->wasVisible_ = visible;
    }
}

void Engine::requestDestroy(Element& element) {
    pendingDestroy_.push_back(&element);
}

void Engine::runDestruction() {
    // Callbacks and destructors may request more destruction. Those requests go to the emptied
    // list and are handled by another pass in the same frame.
    while (!pendingDestroy_.empty()) {
        std::vector<Element*> batch;
        batch.swap(pendingDestroy_);
        // An element whose ancestor also goes is destroyed with it.
        std::vector<Element*> tops;
        for (Element* e : batch) {
            // If A holds B and both were requested, only A is kept: destroying A frees B, and a
            // separate entry for B would then be a dangling pointer.
            bool ancestorGoes = false;
            for (Element* p = e->parent_; p != nullptr; p = p->parent_) {
                if (p->destroyRequested_) {
                    ancestorGoes = true;
                    break;
                }
            }
            if (!ancestorGoes && std::find(tops.begin(), tops.end(), e) == tops.end()) {
                tops.push_back(e);
            }
        }
        for (Element* e : tops) {
            if (e->parent_ == nullptr) {
                continue;
            }
            // onHidden runs while the element is still whole and in the tree. An element already
            // hidden had its call earlier.
            if (e->activeInHierarchy()) {
                hiddenTree(*e);
            }
            auto& siblings = e->parent_->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [e](const std::unique_ptr<Element>& c) { return c.get() == e; });
            if (it != siblings.end()) {
                // Moved out before the erase, so the destructors run when the parent's child list
                // is already consistent.
                std::unique_ptr<Element> doomed = std::move(*it);
                siblings.erase(it);
                doomed.reset();
            }
        }
        markDrawChanged();
    }
}

// ---- input ---------------------------------------------------------------------------------

namespace {

// Walks in drawing order and lets each later match replace the earlier one, so the topmost element
// wins. A disabled group removes its whole subtree from the search.
void hitSearch(const Element& element, Vec2 point, const Element*& best) {
    if (!element.activeSelf()) {
        return;
    }
    if (auto* group = element.getComponent<CanvasGroup>(); group && !group->inputEnabled()) {
        return;
    }
    if (takesPointer(element) && element.containsWorldPoint(point)) {
        best = &element;
    }
    // The scroll view itself was tested above; a point outside it cannot reach children that are
    // clipped away there.
    if (auto* scroll = element.getComponent<ScrollView>(); scroll && scroll->clip) {
        if (!element.containsWorldPoint(point)) {
            return;
        }
    }
    for (size_t i = 0; i < element.childCount(); ++i) {
        hitSearch(element.child(i), point, best);
    }
}

} // namespace

Element* Engine::hitTest(Vec2 canvasPoint) const {
    const Element* best = nullptr;
    hitSearch(*root_, canvasPoint, best);
    return const_cast<Element*>(best);
}

// ---- other threads -----------------------------------------------------------------------

void Engine::post(std::function<void()> task) {
    std::function<void()> wake;
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(task));
        // Copied under the lock but called after it is released, so a hook that itself calls post
        // or setWakeHook does not block on the mutex.
        wake = wakeHook_;
    }
    if (wake) {
        wake();
    }
}

void Engine::setWakeHook(std::function<void()> hook) {
    std::lock_guard lock(postedMutex_);
    wakeHook_ = std::move(hook);
}

void Engine::drainPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(postedMutex_);
        // Swapping keeps the lock short and lets tasks post freely; what they post runs in the
        // next step. A task that throws does not hold up those after it.
        tasks.swap(posted_);
    }
    for (auto& task : tasks) {
        try {
            task();
        } catch (...) {
            reportException(std::current_exception(), "a task handed to the main loop");
        }
    }
}

void Engine::reportException(const std::exception_ptr& error, const char* where) {
    try {
        // Rethrowing is the way to get at the exception's type and message. The pointer must not
        // be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        services_->log.error(std::string("exception in ") + where + ": " + e.what());
    } catch (...) {
        services_->log.error(std::string("unknown exception in ") + where);
    }
}

} // namespace engine
