/*
 * Checks when coroutine sequences run, wait and end. The Recorder component holds the sequences
 * and notes the frame number at each step, and the tests compare those numbers with the frames
 * they stepped. Counted objects inside the sequences show whether stopping, hiding or destroying
 * also releases what a suspended sequence still holds.
 */
#include "engine/component.h"
#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Counts live instances, to prove that stopped sequences destroy their locals exactly once.
struct Counted {
    // Shared by the whole program and compared with absolute numbers, so it must be back at 0 when
    // a test begins.
    static inline int alive = 0;
    Counted() { ++alive; }
    // Without this, copies would be destroyed without having been counted. Since it is declared,
    // there is no implicit move constructor, and moves are counted here too.
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

class Recorder : public engine::Component {
  public:
    std::vector<std::pair<const char*, uint64_t>> events;

    void note(const char* what) { events.emplace_back(what, engine().frameCount()); }

    engine::Sequence twoSteps() {
        note("first");
        co_await engine::NextFrame{};
        note("second");
    }
    engine::Sequence waitSeconds(double seconds) {
        co_await engine::WaitSeconds{seconds};
        note("waited");
    }
    engine::Sequence forever() {
        Counted local;
        for (;;) {
            co_await engine::NextFrame{};
            note("tick");
        }
    }
    engine::Sequence throwsOnSecondStep() {
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    }
    // The condition reads the caller's bool through the pointer on each check, so the bool must
    // outlive the sequence.
    engine::Sequence waitsUntil(const bool* flag) {
        co_await engine::WaitUntil{[flag] { return *flag; }};
        note("condition");
    }
    engine::Sequence waitsFor(engine::SequenceHandle other) {
        co_await engine::WaitFor{other};
        note("other ended");
    }
    engine::Sequence waitsWithTemporaries() {
        // A capture with a destructor, and a handle that only lives in the co_await expression.
        co_await engine::WaitUntil{[counted = Counted{}, this] { return !events.empty(); }};
        co_await engine::WaitFor{startSequence(waitSeconds(0.05))};
        note("temporaries");
    }
    engine::Sequence stopsItself() {
        Counted local;
        note("before stop");
        // The call returns and the body runs on to the next co_await, where the sequence ends; the
        // last note is not reached.
        stopAllSequences();
        co_await engine::NextFrame{};
        note("after stop");
    }
};

struct SequenceTest : ::testing::Test {
    EngineFixture f;
    // Members are initialised in this order: the element needs the engine and the recorder needs
    // the element.
    engine::Element& element = f.engine->root().createChild("e");
    Recorder& rec = element.addComponent<Recorder>();
    SequenceTest() { f.engine->loadScene(); }
    // Gives the frame of the first event with that text, or the largest uint64_t value if there is
    // none. Tests that reuse a text clear the events first.
    uint64_t frameOf(const char* what) {
        for (auto& [w, frame] : rec.events) {
            if (std::string(w) == what) {
                return frame;
            }
        }
        return ~0ull;
    }
};

} // namespace

TEST_F(SequenceTest, FirstStepRunsAtOnceTheNextOnTheNextFrame) {
    f.engine->stepFrames(3);
    rec.startSequence(rec.twoSteps());
    EXPECT_EQ(frameOf("first"), 3u);
    EXPECT_EQ(frameOf("second"), ~0ull);
    f.engine->stepFrames(1);
    EXPECT_EQ(frameOf("second"), 4u);
}

// Frames are 1/60 s long here: 0.2 s is 12 frames, 0.01 s is less than one and ends on the first,
// 0.02 s needs two. Waiting for zero seconds still costs a frame.
TEST_F(SequenceTest, WaitSecondsResumesOnTheFirstFrameAtOrAfterTheDeadline) {
    struct Case {
        double seconds;
        uint64_t frames;
    } cases[] = {{1.0, 60}, {0.2, 12}, {0.5, 30}, {5.0, 300}, {0.0, 1}, {0.01, 1}, {0.02, 2}};
    for (auto c : cases) {
        rec.events.clear();
        uint64_t startFrame = f.engine->frameCount();
        rec.startSequence(rec.waitSeconds(c.seconds));
        // Stops one frame short to prove that the wait has not ended early; for a one-frame row
        // this steps zero frames.
        f.engine->stepFrames(static_cast<int>(c.frames) - 1);
        EXPECT_EQ(frameOf("waited"), ~0ull) << c.seconds << " s ended early";
        f.engine->stepFrames(1);
        EXPECT_EQ(frameOf("waited"), startFrame + c.frames) << c.seconds << " s";
    }
}

TEST_F(SequenceTest, ConditionThatAlreadyHoldsCostsNoFrame) {
    bool flag = true;
    rec.startSequence(rec.waitsUntil(&flag));
    EXPECT_EQ(frameOf("condition"), 0u);
    rec.events.clear();
    flag = false;
    rec.startSequence(rec.waitsUntil(&flag));
    f.engine->stepFrames(5);
    EXPECT_TRUE(rec.events.empty());
    flag = true;
    f.engine->stepFrames(1);
    EXPECT_EQ(frameOf("condition"), 6u);
}

TEST_F(SequenceTest, WaitingForAnotherSequenceResumesWhenItEnds) {
    auto inner = rec.startSequence(rec.waitSeconds(0.1)); // 6 frames
    rec.startSequence(rec.waitsFor(inner));
    f.engine->stepFrames(6);
    EXPECT_EQ(frameOf("waited"), 6u);
    // The inner sequence was started first and ends earlier within frame 6, so the waiter sees it
    // in the same frame.
    EXPECT_EQ(frameOf("other ended"), 6u);
}

TEST_F(SequenceTest, StoppingEndsAllSequencesOfTheComponentAndDestroysTheirLocals) {
    rec.startSequence(rec.forever());
    rec.startSequence(rec.forever());
    // The first step runs inside startSequence, so both locals exist before any frame.
    EXPECT_EQ(Counted::alive, 2);
    f.engine->stepFrames(2);
    rec.stopAllSequences();
    EXPECT_EQ(Counted::alive, 0);
    size_t ticks = rec.events.size();
    f.engine->stepFrames(3);
    EXPECT_EQ(rec.events.size(), ticks);
    EXPECT_EQ(f.engine->runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StopFromInsideAStepTakesEffectWhenItSuspends) {
    rec.startSequence(rec.stopsItself());
    // The local is already gone when startSequence returns, because the first step reached its
    // co_await there.
    EXPECT_EQ(Counted::alive, 0);
    f.engine->stepFrames(2);
    EXPECT_EQ(frameOf("after stop"), ~0ull);
}

TEST_F(SequenceTest, HidingOrDestroyingTheElementEndsItsSequences) {
    engine::Element& child = element.createChild("child");
    Recorder& inner = child.addComponent<Recorder>();
    inner.startSequence(inner.forever());
    rec.startSequence(rec.forever());
    element.setActive(false); // hides the child too
    EXPECT_EQ(Counted::alive, 0);

    element.setActive(true);
    // Showing the element again does not revive ended sequences: the count of 1 below is this new
    // one alone.
    inner.startSequence(inner.forever());
    child.destroy();
    EXPECT_EQ(Counted::alive, 1) << "destroyed at the end of the frame, not at once";
    f.engine->stepFrames(1);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(element.findChild("child"), nullptr);
}

TEST_F(SequenceTest, AnExceptionEndsOnlyThatSequenceAndIsLogged) {
    rec.startSequence(rec.throwsOnSecondStep());
    rec.startSequence(rec.forever());
    f.engine->stepFrames(3);
    EXPECT_EQ(f.engine->runningSequenceCount(), 1u);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_NE(f.lines[0].find("boom"), std::string::npos);
    // The other sequence ticks in frame 1, the very frame in which its neighbour throws.
    EXPECT_EQ(frameOf("tick"), 1u);
}

TEST_F(SequenceTest, ASequenceCannotStartOnAHiddenElement) {
    element.setActive(false);
    auto handle = rec.startSequence(rec.twoSteps());
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(SequenceTest, TemporariesInsideAWaitAreDestroyedExactlyOnce) {
    rec.startSequence(rec.waitsWithTemporaries());
    // Makes the condition true, so the first wait ends in frame 1. The 0.05 s wait started there
    // takes 3 more frames and ends in frame 4.
    rec.note("go");
    f.engine->stepFrames(6);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(frameOf("waited"), 4u);
    // A sequence that ends after its waiter in the frame's order is seen one frame later.
    EXPECT_EQ(frameOf("temporaries"), 5u);
}
