/*
 * Pins down the order in which the engine calls a component's hooks when a scene loads, frames
 * run, elements are hidden or shown, and prefabs are cloned. Probe components write their tag and
 * the hook's name into a journal that belongs to the running test, and the tests compare the whole
 * list, so a missing, extra or misplaced call fails.
 */
#include "engine/component.h"
#include "engine/engine.h"
#include "tests/engine/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The probes' way to the current test's log. It must be set before a hook runs, because the hooks
// write through it without a check.
std::vector<std::string>* journal = nullptr;

class Probe : public engine::Component {
  public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void awake() override { journal->push_back(tag_ + ".awake"); }
    void start() override { journal->push_back(tag_ + ".start"); }
    void update() override { journal->push_back(tag_ + ".update"); }
    void onShown() override { journal->push_back(tag_ + ".shown"); }
    void onHidden() override { journal->push_back(tag_ + ".hidden"); }
    bool wantsUpdate() const override { return true; }

  private:
    std::string tag_;
};

// The log is declared before the engine and so outlives it. The destructor body clears the journal
// before the engine goes down, which relies on no Probe hook running during that teardown.
struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;
    EngineFixture f;
    LifecycleTest() { journal = &log; }
    ~LifecycleTest() override { journal = nullptr; }
};

} // namespace

TEST_F(LifecycleTest, CreationInSceneOrderBeforeAnythingIsActiveThenStartBeforeFirstFrame) {
    auto& a = f.engine->root().createChild("a");
    a.addComponent<Probe>("a");
    auto& hidden = f.engine->root().createChild("hidden");
    hidden.addComponent<Probe>("h");
    hidden.setActive(false);
    // Created after the hidden element but expected to wake before it: awake follows the tree
    // depth first, not the order of creation.
    a.createChild("b").addComponent<Probe>("b");
    f.engine->loadScene();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.awake", "b.awake", "h.awake", "a.shown", "b.shown"}));
    log.clear();
    f.engine->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
    log.clear();
    hidden.setActive(true);
    f.engine->stepFrames(1);
    // Updates come as a, h, b, which matches the order the components were added and not the tree
    // order used for awake.
    EXPECT_EQ(log,
              (std::vector<std::string>{"h.shown", "h.start", "a.update", "h.update", "b.update"}));
}

TEST_F(LifecycleTest, TemplatesAreCreatedAtOnceWhenCloned) {
    f.engine->registerPrefab("Prefabs/Thing", [](engine::Element& e) {
        e.setSizeDelta({10, 20});
        e.addComponent<Probe>("t");
    });
    f.engine->loadScene();
    engine::Element& made = f.engine->instantiate("Prefabs/Thing", f.engine->root());
    EXPECT_EQ(made.name(), "Thing");
    EXPECT_EQ(made.sizeDelta(), (engine::Vec2{10, 20}));
    // Both hooks have run by the time instantiate returns, without a frame; start is not among
    // them.
    EXPECT_EQ(log, (std::vector<std::string>{"t.awake", "t.shown"}));
    EXPECT_THROW(f.engine->instantiate("Prefabs/Missing", f.engine->root()), std::runtime_error);
}

TEST_F(LifecycleTest, HidingAParentHidesTheSubtreeOnce) {
    auto& a = f.engine->root().createChild("a");
    auto& b = a.createChild("b");
    b.addComponent<Probe>("b");
    auto& c = a.createChild("c");
    c.addComponent<Probe>("c");
    c.setActive(false);
    f.engine->loadScene();
    log.clear();
    a.setActive(false);
    // The other child was already hidden by its own flag, so nothing changed for it and it reports
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"b.hidden"}));
    EXPECT_FALSE(b.activeInHierarchy());
    // Hiding a parent leaves the child's own flag alone, so the child can come back with the
    // parent.
    EXPECT_TRUE(b.activeSelf());
}
