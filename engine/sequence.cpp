/*
 * Each await_suspend replaces the promise's wait record and returns, leaving the runner to decide
 * when to resume. The promise's engine must be set before a sequence awaits a frame or a time, as
 * it is dereferenced here.
 */
#include "engine/sequence.h"

#include "engine/engine.h"

#include <cmath>

namespace engine {

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = SequenceWait::Kind::NextFrame;
    p.wait.frame = p.engine->frameCount();
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = SequenceWait::Kind::Deadline;
    p.wait.frame = p.engine->frameCount();
    // 0.5 seconds becomes 500000 microseconds on top of the current game time.
    p.wait.deadlineUs = p.engine->timeUs() + static_cast<int64_t>(std::llround(seconds * 1e6));
}

void WaitUntil::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = SequenceWait::Kind::Condition;
    p.wait.condition = std::move(condition);
}

void WaitFor::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = SequenceWait::Kind::Other;
    // Not null here: await_ready lets an empty handle pass without suspending.
    p.wait.other = other.state();
}

} // namespace engine
