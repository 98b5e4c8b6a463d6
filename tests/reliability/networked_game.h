#pragma once

// The whole game scene on a real engine, with the promotion panel and the ad manager's probe
// pointed at a loopback server, run frame by frame at a steady pace so that the network's
// real time and the game's time both move. Every frame is timed and the requests in flight are
// watched.

#include "tests/reliability/frame_clock.h"
#include "tests/support/test_world.h"

#include "ads/advertisement.h"
#include "app/autoplay_session.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "platform/ads/desktop_ad_layer.h"
#include "scene/screens.h"
#include "tools/feed_icons.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace reliability {

// Short time-outs, so that a stalled request ends within a few check cycles of the panel.
inline constexpr int kRequestTimeoutMs = 700;
inline constexpr int kFramesPerCheck = 300; // the panel's 5-second check at 60 frames a second

inline std::string feedWithApps(int count) {
    nlohmann::json apps = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        std::string name = "app" + std::to_string(i);
        apps.push_back({{"name", "App " + std::to_string(i)},
                        {"rank", 1 + i % 5},
                        {"description", ""},
                        {"bundleIdA", "com.example." + name},
                        {"bundleIdI", ""},
                        {"productId", ""},
                        {"iconiOS", ""},
                        {"iconAndroid", name + ".png"},
                        {"downloadiOS", ""},
                        {"mac", ""},
                        {"windows", ""},
                        {"steam", ""},
                        {"playonline", ""},
                        {"gamesroom", ""},
                        {"points", "0"}});
    }
    return nlohmann::json{{"EN", apps}, {"FR", apps}}.dump();
}

inline const std::string& iconPng() {
    static const std::string png = feed_icons::drawIcon(
        32, {200, 40, 40, 255}, {255, 255, 255, 255}, feed_icons::Shape::Diamond);
    return png;
}

inline std::string storePage(const std::string& package) {
    return "https://play.google.com/store/apps/details?id=" + package;
}

class NetworkedGame {
  public:
    // `origin` serves the feed and the icons; `probe` is the ad manager's probe address.
    NetworkedGame(const std::string& origin, const std::string& probe) {
        set("promotion.host", origin);
        set("promotion.connectTimeoutMs", kRequestTimeoutMs);
        set("promotion.requestTimeoutMs", kRequestTimeoutMs);
        set("ads.probeAddress", probe);
        set("ads.probeTimeoutMs", kRequestTimeoutMs);
        set("ads.pingInterval", 1);
        set("ads.network",
            {{"fillRate", 1.0}, {"latencyMs", 10}, {"rewardSeconds", 1}, {"seed", 7}});
        Advertisement::instance = nullptr;
        Advertisement::isOnline = false;
        scene::buildMainScene(engine());
        engine().loadScene();
        panel = engine().root().findChild("PanelMenu")->findChild("PanelPromotion");
    }
    ~NetworkedGame() {
        session_.reset();
        Advertisement::instance = nullptr;
        Advertisement::isOnline = false;
    }
    NetworkedGame(const NetworkedGame&) = delete;
    NetworkedGame& operator=(const NetworkedGame&) = delete;

    engine::Engine& engine() { return *world.engine; }
    engine::Http& http() { return *world.services.http; }

    // From now on a robot plays rounds at a table of a human and a computer seat.
    void startPlaying() {
        AppOptions options;
        options.headless = true;
        options.autoplay = true;
        options.seats = 2;
        options.computers = 1;
        session_ = std::make_unique<AutoplaySession>(engine(), options, [](const std::string&) {});
        ASSERT_TRUE(session_->begin()) << session_->failure();
    }
    const AutoplaySession* session() const { return session_.get(); }

    // Runs frames about four times faster than real time; stops early once `until` holds.
    void run(int frames, const std::function<bool()>& until = {}) {
        for (int i = 0; i < frames && !(until && until()); ++i) {
            engine::PointerFrame pointer =
                session_ ? session_->nextFrame() : engine::PointerFrame{};
            steps.time([&] { engine().step(pointer); });
            mostInFlight = std::max(mostInFlight, http().inFlight());
            watchAds();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    // Runs up to and through the panel's next connectivity check.
    void runThroughNextCheck() {
        int left = kFramesPerCheck - static_cast<int>(engine().frameCount() % kFramesPerCheck);
        run(left + 1);
    }

    engine::Element& slot(int k) const { return panel->child(static_cast<size_t>(k)); }
    std::string slotName(int k) const {
        return slot(k).child(0).getComponent<engine::Label>()->text();
    }
    bool showsApps() const { return !slotName(0).empty(); }
    engine::CanvasGroup& group() const { return *panel->getComponent<engine::CanvasGroup>(); }
    // The addresses a tap on the left slot opens, through the engine's hit testing.
    std::vector<std::string> tapLeftSlot() {
        size_t before = world.urls->opened.size();
        world.tap(slot(0));
        return {world.urls->opened.begin() + static_cast<long>(before), world.urls->opened.end()};
    }
    std::string defaultLeftPage() const {
        return storePage(world.services.config.getString("promotion.defaultPackageLeft"));
    }

    testing_support::TestWorld world;
    engine::Element* panel = nullptr;
    SlowestCall steps;
    size_t mostInFlight = 0;
    int adsPresented = 0;

  private:
    void set(const std::string& key, const nlohmann::json& value) {
        std::string error = world.services.config.set(key, value);
        if (!error.empty()) {
            ADD_FAILURE() << error;
        }
    }
    void watchAds() {
        auto* layer = engine().root().getComponentInChildren<platform::ads::DesktopAdLayer>();
        bool presenting = layer != nullptr && layer->isPresenting();
        adsPresented += presenting && !wasPresenting_ ? 1 : 0;
        wasPresenting_ = presenting;
    }

    std::unique_ptr<AutoplaySession> session_;
    bool wasPresenting_ = false;
};

} // namespace reliability
