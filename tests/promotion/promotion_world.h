#pragma once

// The promotion panel as the game builds it, on a real engine stepping at the fixed 60 Hz step,
// talking to a real HTTP server on loopback.

#include "tests/promotion/feed_test_server.h"
#include "tests/promotion/feed_text.h"
#include "tests/support/test_world.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "scene/screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

class PromotionWorld {
  public:
    static constexpr int kFramesPerCheck = 300; // 5 s at 60 frames a second

    explicit PromotionWorld(testing_support::TestWorldOptions options = {}) : world(options) {
        setConfig("promotion.host", server.origin());
    }

    void setConfig(const std::string& key, const nlohmann::json& value) {
        std::string error = world.services.config.set(key, value);
        if (!error.empty()) {
            ADD_FAILURE() << error;
        }
    }

    // Builds the panel on the canvas and creates the scene: the first check runs at once.
    void build() {
        scene::buildPromotionPanel(*world.engine, world.engine->root());
        world.engine->loadScene();
        panel = world.engine->root().findChild("PanelPromotion");
        ASSERT_NE(panel, nullptr);
    }

    engine::Element& slot(int k) const { return panel->child(static_cast<size_t>(k)); }
    engine::Element& freeButton(int k) const { return slot(k).child(1); }
    std::string slotName(int k) const {
        return slot(k).child(0).getComponent<engine::Label>()->text();
    }
    std::vector<std::string> shownNames() const { return {slotName(0), slotName(1), slotName(2)}; }
    const engine::Sprite& icon(int k) const {
        return slot(k).getComponent<engine::Image>()->sprite();
    }
    engine::CanvasGroup& group() const { return *panel->getComponent<engine::CanvasGroup>(); }
    engine::Http& http() const { return *world.services.http; }

    // The addresses a tap on an element opens, through the engine's hit testing.
    std::vector<std::string> tap(const engine::Element& element) {
        size_t before = world.urls->opened.size();
        world.tap(element);
        return {world.urls->opened.begin() + static_cast<long>(before), world.urls->opened.end()};
    }

    // Polls the network in real time, without running frames, until no more than `pending`
    // requests (those the server holds) are in flight.
    bool waitForNetwork(size_t pending = 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http().inFlight() > pending) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            http().poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Polls the network in real time, without running frames, until the condition holds.
    bool pollUntil(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            http().poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Runs frames up to the next 5-second check (which runs in the last of them).
    void runToNextCheck() {
        uint64_t frame = world.engine->frameCount();
        world.engine->stepFrames(kFramesPerCheck - static_cast<int>(frame % kFramesPerCheck));
    }
    // Runs frames, letting every response arrive before the next frame, until nothing is in
    // flight: the fetch, its parse and the icon downloads complete within a few frames.
    void settle(size_t pending = 0) {
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(waitForNetwork(pending))
                << "a request to the loopback server never completed";
            world.engine->step(engine::PointerFrame{});
            if (http().inFlight() <= pending) {
                world.engine->step(engine::PointerFrame{});
                return;
            }
        }
        FAIL() << "requests kept coming";
    }
    // Runs frames up to the next 5-second check (which runs in the last of them), then settles.
    void refresh() {
        runToNextCheck();
        settle();
    }

    // The server goes last: the world's HTTP client closes its connections first, so the
    // server's workers are not left waiting on idle keep-alive connections.
    FeedTestServer server;
    testing_support::TestWorld world;
    engine::Element* panel = nullptr;
};
