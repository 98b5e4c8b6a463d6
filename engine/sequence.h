#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Engine;

// Shared between a running sequence and the handles that watch it.
struct SequenceState {
    bool done = false;
    bool stopRequested = false;
    bool resuming = false;
};

// A handle to a started sequence: lets another sequence wait for it or its owner test it.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> state) : state_(std::move(state)) {}
    bool running() const { return state_ && !state_->done; }
    bool valid() const { return state_ != nullptr; }
    const std::shared_ptr<SequenceState>& state() const { return state_; }

  private:
    std::shared_ptr<SequenceState> state_;
};

// What a suspended sequence waits for. The runner tests it once per frame.
struct SequenceWait {
    enum class Kind { None, NextFrame, Deadline, Condition, Other };
    Kind kind = Kind::None;
    uint64_t frame = 0;              // NextFrame: the frame in which the wait began
    int64_t deadlineUs = 0;          // Deadline: game time to reach
    std::function<bool()> condition; // Condition: resume once it returns true
    std::shared_ptr<SequenceState> other;
};

// The return type of a sequence: a C++20 coroutine that the engine resumes across frames.
// Start it with Component::startSequence; it runs its first step at once.
class Sequence {
  public:
    struct promise_type {
        Engine* engine = nullptr;
        SequenceWait wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }
    Handle handle_ = nullptr;
};

// Awaitables. Each records in the promise what the sequence waits for.

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume on the first frame whose game time is at or after now + seconds.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume once the condition holds; a condition that already holds does not cost a frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Resume while the condition is false, i.e. wait as long as it holds.
inline WaitUntil WaitWhile(std::function<bool()> condition) {
    return WaitUntil{[c = std::move(condition)] { return !c(); }};
}

// Resume once another started sequence has ended (or was stopped).
struct WaitFor {
    SequenceHandle other;
    bool await_ready() const noexcept { return !other.running(); }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
