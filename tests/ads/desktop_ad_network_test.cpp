/*
 * Plays the scene's ads through the desktop ad network and checks what is on screen, what can be
 * tapped and what gets logged. DesktopAds writes the configuration, builds the advertising part
 * over a game screen and loads the scene; a local probe server or a refusing port then decides
 * whether the game is online. Answers come from the network's own thread and take effect as frames
 * are stepped, so the tests wait with stepUntil. The last test repeats the setup for the complete
 * main scene.
 */
#include "ads/ads_privacy_policy.h"
#include "ads/advertisement.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "platform/ads/desktop_ad_layer.h"
#include "scene/screens.h"
#include "shell/game_manager.h"
#include "tests/ads/ads_world.h"

#include <gtest/gtest.h>

namespace {

using ads_test::ProbeServer;
using ads_test::SilentPort;
using platform::ads::DesktopAdLayer;
using testing_support::TestWorld;

// Copied into the ads.network configuration, apart from language, which goes to the test world.
// The defaults fill loads without delay; a fillRate of 0 makes them fail, as the unfilled test
// needs.
struct NetworkOptions {
    double fillRate = 1.0;
    int latencyMs = 0;
    double rewardSeconds = 1.0;
    std::string language = "en";
};

// The scene's advertising part with the desktop ad network, over a game screen with a button.
class DesktopAds {
  public:
    // Configuration goes in before buildAdvertising and loadScene, because the scene takes its ad
    // settings from it; values written later could come too late for the first probe and the first
    // loads.
    DesktopAds(const std::string& probeAddress, NetworkOptions options)
        : world(testing_support::TestWorldOptions{.language = options.language}) {
        // Statics outlive a test. An isOnline left true by an earlier one would let stepUntil
        // return before this scene's own probe has answered, so both are cleared here and again in
        // the destructor.
        Advertisement::instance = nullptr;
        Advertisement::isOnline = false;
        auto& config = world.services.config;
        EXPECT_EQ(config.set("ads.probeAddress", probeAddress), "");
        // set answers with an empty string when the value is accepted. The fixed seed keeps the
        // network's random choices the same from run to run.
        EXPECT_EQ(config.set("ads.network", {{"fillRate", options.fillRate},
                                             {"latencyMs", options.latencyMs},
                                             {"rewardSeconds", options.rewardSeconds},
                                             {"seed", 7}}),
                  "");
        engine::Element& canvas = world.engine->root();
        engine::Element& game = canvas.createChild("GameScreen");
        game.setSizeDelta({600.0f, 300.0f});
        game.addComponent<engine::Image>();
        gameButton = &game.addComponent<engine::Button>();
        gameButton->addSceneHandler([this] { ++gamePresses; });

        scene::buildAdvertising(*world.engine, canvas);
        ads = canvas.findChild("Advertisement")->getComponent<Advertisement>();
        layer = canvas.findChild("AdLayer")->getComponent<DesktopAdLayer>();
        world.engine->loadScene();
    }
    ~DesktopAds() {
        Advertisement::instance = nullptr;
        Advertisement::isOnline = false;
    }

    // The network answers from its own thread, in real time.
    bool stepUntil(const std::function<bool()>& done) {
        // The condition is tested before the clock, so one that already holds returns true without
        // stepping a frame. Ten seconds without success give false, which the callers turn into a
        // failed assertion instead of a test that hangs.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            world.engine->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Online and started. The SDK may be ready before the first probe, which skips the first
    // loads (the game's next request starts them), so they are asked for here.
    bool startLoads() {
        if (!stepUntil([this] {
                return Advertisement::isOnline && world.logged("ADMOB has been initialized.");
            })) {
            return false;
        }
        ads->_loadAdmobInterstitial();
        ads->_loadAdmobVideo();
        return true;
    }
    // With a fillRate of 0 these flags would not turn true and the wait would run to its deadline,
    // so the unfilled test calls startLoads directly. If startLoads fails, && skips the second
    // wait.
    bool preload() {
        return startLoads() && stepUntil([this] {
                   return ads->canShowAdmobInterstitial && ads->canShowAdmobVideo;
               });
    }
    bool fullScreenShown() const { return layer->fullScreen->activeInHierarchy(); }
    engine::Element& closeButton() const { return *layer->fullScreen->findChild("Close"); }
    std::string badgeText() const {
        auto* badge = layer->fullScreen->findChild("Creative")->findChild("AdBadge");
        return badge->findChild("Text")->getComponent<engine::Label>()->text();
    }

    // The pointers below lead into the engine that world holds and are not owned here, so they are
    // good only while world lives.
    TestWorld world;
    engine::Button* gameButton = nullptr;
    int gamePresses = 0;
    Advertisement* ads = nullptr;
    DesktopAdLayer* layer = nullptr;
};

TEST(DesktopAdNetwork, FullScreenAdCoversTheGameUntilItsCloseButtonIsPressed) {
    ProbeServer server;
    DesktopAds desktop(server.url("/ok"), {});
    ASSERT_TRUE(desktop.preload());
    EXPECT_TRUE(desktop.world.logged("Adapter: DesktopAdNetwork is initialized."));

    desktop.ads->_showInterstitial();
    ASSERT_TRUE(desktop.fullScreenShown());
    EXPECT_EQ(desktop.badgeText(), "Ad");
    engine::Element& canvas = desktop.world.engine->root();
    EXPECT_EQ(&canvas.child(canvas.childCount() - 1), &desktop.layer->element())
        << "ads are drawn over everything";
    desktop.world.tap(desktop.gameButton->element());
    EXPECT_EQ(desktop.gamePresses, 0) << "the game under the ad takes no taps";

    // The opening event travels back from the network's thread and reaches the log only after a
    // frame has run. Handling it also requests the next interstitial, which the end of this test
    // waits for.
    ASSERT_TRUE(desktop.stepUntil([&] { return desktop.world.logged("Admob int displayed"); }));
    desktop.world.tap(desktop.closeButton());
    EXPECT_FALSE(desktop.fullScreenShown());
    desktop.world.tap(desktop.gameButton->element());
    EXPECT_EQ(desktop.gamePresses, 1);

    // The next one was loading while the first was on screen.
    ASSERT_TRUE(desktop.stepUntil([&] { return desktop.world.logged("ADMOB INT LOADED"); }));
    // The log line does not tell which ad was loaded, so the ad that Advertisement currently holds
    // is asked directly.
    ASSERT_TRUE(desktop.stepUntil([&] { return desktop.ads->interstitial->isLoaded(); }));
    desktop.ads->_showInterstitial();
    EXPECT_TRUE(desktop.fullScreenShown());
}

TEST(DesktopAdNetwork, RewardedAdPaysOutOnceItsCountdownHasRun) {
    ProbeServer server;
    DesktopAds desktop(server.url("/ok"), {.rewardSeconds = 1.0});
    ASSERT_TRUE(desktop.preload());
    desktop.ads->_showRewardedVideo(1);
    ASSERT_TRUE(desktop.fullScreenShown());
    EXPECT_TRUE(desktop.layer->rewardPanel->activeSelf());
    EXPECT_EQ(desktop.layer->countdownText->text(), "Reward in 1 s");

    // At 60 frames a second this is half of the one-second countdown, too early for the reward.
    desktop.world.engine->stepFrames(30);
    EXPECT_FALSE(desktop.world.logged("This is a reward 1"));
    ASSERT_TRUE(desktop.stepUntil([&] { return desktop.world.logged("This is a reward 1"); }));
    EXPECT_EQ(desktop.layer->countdownText->text(), desktop.layer->textRewardEarned);
    desktop.world.tap(desktop.closeButton());
    EXPECT_FALSE(desktop.fullScreenShown());
}

TEST(DesktopAdNetwork, ClosingARewardedAdEarlyEarnsNothing) {
    ProbeServer server;
    DesktopAds desktop(server.url("/ok"), {.rewardSeconds = 1.0});
    ASSERT_TRUE(desktop.preload());
    desktop.ads->_showRewardedVideo(2);
    desktop.world.engine->stepFrames(10);
    desktop.world.tap(desktop.closeButton());
    // The ad was closed after ten frames, a sixth of a second. These 120 frames are twice the
    // countdown, so one that went on after closing would have paid out by now.
    desktop.world.engine->stepFrames(120);
    // A late answer would come from the network's thread, so it gets real time to arrive and then
    // two frames to be handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    desktop.world.engine->stepFrames(2);
    EXPECT_FALSE(desktop.world.logged("This is a reward 2"));
}

TEST(DesktopAdNetwork, BannerIsAStripAlongTheBottomOfTheScreen) {
    ProbeServer server;
    DesktopAds desktop(server.url("/ok"), {});
    // Being online is enough here; the banner is requested by _showBanner itself, not by preload.
    ASSERT_TRUE(desktop.stepUntil([] { return Advertisement::isOnline; }));
    desktop.ads->_showBanner();
    ASSERT_TRUE(desktop.stepUntil([&] { return desktop.layer->isBannerOnScreen(); }));
    EXPECT_TRUE(desktop.ads->_isBannerAdShown);
    engine::Rect strip = desktop.layer->banner->worldBounds();
    engine::Vec2 canvas = desktop.world.engine->canvasSize();
    EXPECT_FLOAT_EQ(strip.y, 0.0f);
    EXPECT_FLOAT_EQ(strip.x, 0.0f);
    EXPECT_FLOAT_EQ(strip.width, canvas.x);
    EXPECT_LT(strip.height, canvas.y / 5.0f);

    // Hiding and showing again act within the call: no frames run between these checks, so the
    // second show does not wait for another load.
    desktop.ads->_hideBanner();
    EXPECT_FALSE(desktop.layer->banner->activeSelf());
    desktop.ads->_showBanner();
    EXPECT_TRUE(desktop.layer->banner->activeSelf());
}

TEST(DesktopAdNetwork, UnfilledLoadsShowNothingAndAreRetried) {
    ProbeServer server;
    DesktopAds desktop(server.url("/ok"), {.fillRate = 0.0});
    ASSERT_TRUE(desktop.startLoads());
    ASSERT_TRUE(
        desktop.stepUntil([&] { return desktop.world.logged("Admob int failed to load"); }));
    desktop.ads->_showInterstitial();
    EXPECT_FALSE(desktop.fullScreenShown());
    EXPECT_TRUE(desktop.world.logged("Cant show int admob"));
    ASSERT_TRUE(
        desktop.stepUntil([&] { return desktop.world.logged("Failed to load video admob"); }));
}

TEST(DesktopAdNetwork, WithTheProbeFailingNothingAppearsAndTheGameKeepsItsTaps) {
    SilentPort refusing(false);
    DesktopAds desktop(refusing.url(), {});
    // isOnline stays false here, so the end of the first probe is awaited through its request
    // instead. adobeRequest is tested first because it may be empty before that probe starts.
    ASSERT_TRUE(desktop.stepUntil([&] {
        return desktop.ads->adobeRequest && desktop.ads->adobeRequest->done() &&
               desktop.world.logged("ADMOB has been initialized.");
    }));
    desktop.ads->_showInterstitial();
    desktop.ads->_showRewardedVideo(0);
    desktop.world.engine->stepFrames(5);
    EXPECT_FALSE(desktop.fullScreenShown());
    desktop.world.tap(desktop.gameButton->element());
    EXPECT_EQ(desktop.gamePresses, 1);
}

TEST(DesktopAdNetwork, TheSceneTakesAdUnitsFromConfigurationAndHidesTheConsentScreen) {
    ProbeServer server;
    DesktopAds desktop(server.url("/ok"), {.language = "fr"});
    const auto& config = desktop.world.services.config;
    EXPECT_EQ(desktop.ads->admobAndroidIdInt, config.getString("ads.admobAndroidIdInt"));
    EXPECT_EQ(desktop.ads->admobiOSVideo, config.getString("ads.admobiOSVideo"));
    EXPECT_FALSE(desktop.ads->admobAndroidIdBanner.empty());
    auto* consent =
        desktop.world.engine->root().findChild("PrivacyPolicy")->getComponent<adsPrivacyPolicy>();
    ASSERT_NE(consent, nullptr);
    EXPECT_FALSE(consent->element().activeSelf());
    // -1 is the fallback for a missing key, so reading 0 proves that the choice was really stored.
    EXPECT_EQ(desktop.world.services.settings->getInt("ShowPersonalizedAds", -1), 0);

    ASSERT_TRUE(desktop.preload());
    desktop.ads->_showInterstitial();
    EXPECT_EQ(desktop.badgeText(), "Publicité");
    auto* note = desktop.layer->personalisationText;
    EXPECT_EQ(note->text(), desktop.layer->textNonPersonalised);
}

} // namespace

namespace {

// Uses the complete main scene instead of DesktopAds, so that the real GameManager::Win triggers
// the ad. The setup and a local stepUntil are therefore written out again here.
TEST(DesktopAdNetwork, EndOfARoundShowsAnAdOverTheWinPanelUntilItIsClosed) {
    ProbeServer server;
    SilentPort refusing(false);
    TestWorld world;
    Advertisement::instance = nullptr;
    Advertisement::isOnline = false;
    auto& config = world.services.config;
    ASSERT_EQ(config.set("ads.probeAddress", server.url("/ok")), "");
    ASSERT_EQ(config.set("ads.network", {{"fillRate", 1}, {"latencyMs", 0}, {"seed", 7}}), "");
    ASSERT_EQ(config.set("promotion.host", refusing.url()), "");
    scene::buildMainScene(*world.engine);
    world.engine->loadScene();
    engine::Element& canvas = world.engine->root();
    auto* ads = canvas.findChild("Advertisement")->getComponent<Advertisement>();
    auto* layer = canvas.findChild("AdLayer")->getComponent<DesktopAdLayer>();
    auto stepUntil = [&](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.engine->stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(stepUntil(
        [&] { return Advertisement::isOnline && world.logged("ADMOB has been initialized."); }));
    ads->_loadAdmobInterstitial();
    ASSERT_TRUE(stepUntil([&] { return ads->canShowAdmobInterstitial; }));

    ASSERT_NE(GameManager::instance, nullptr);
    GameManager::instance->Win();
    ASSERT_TRUE(layer->fullScreen->activeInHierarchy());
    ASSERT_TRUE(GameManager::instance->panelWin->activeInHierarchy());
    // The hit test at the panel's own tap point returns the element that would receive a tap
    // there; if it belongs to the ad layer, the ad is on top.
    engine::Element* hit =
        world.engine->hitTest(world.engine->tapPointOf(*GameManager::instance->panelWin));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isDescendantOf(layer->element())) << "the ad is over the win panel";

    world.tap(*layer->fullScreen->findChild("Close"));
    EXPECT_FALSE(layer->fullScreen->activeInHierarchy());
    EXPECT_TRUE(GameManager::instance->panelWin->activeInHierarchy());
    Advertisement::instance = nullptr;
    Advertisement::isOnline = false;
}

} // namespace
