/*
 * Checks that ad SDK events fired on a foreign thread are handled on the main loop. LineThreads
 * notes the thread behind each log line, and since handling an event writes log lines, a line from
 * another thread would betray a handler run in the wrong place. The first test sends events in
 * small groups and compares the state before and after a step; the second lets them race with the
 * game's own requests.
 */
#include "tests/ads/ads_world.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using ads_test::AdsWorld;
using ads_test::ProbeServer;

// Records on which thread every log line was written.
class LineThreads {
  public:
    // get_id is asked inside the sink, so this relies on the log calling its sinks on the writing
    // thread. The sink captures this, which is why the destructor must remove it and why the log
    // has to outlive this object.
    explicit LineThreads(engine::Log& log) : log_(log) {
        id_ = log.addSink([this](engine::LogLevel, const std::string& line) {
            lines_.emplace_back(line, std::this_thread::get_id());
        });
    }
    ~LineThreads() { log_.removeSink(id_); }
    // Lines written off `thread`; read only once the other threads are joined.
    std::vector<std::string> writtenOffThread(std::thread::id thread) const {
        std::vector<std::string> off;
        for (const auto& [line, writer] : lines_) {
            if (writer != thread) {
                off.push_back(line);
            }
        }
        return off;
    }

  private:
    engine::Log& log_;
    int id_ = 0;
    std::vector<std::pair<std::string, std::thread::id>> lines_;
};

void onAnotherThread(const std::function<void()>& work) {
    // Joining at once means the work has finished when this returns, so a state that is still
    // unchanged was held back for the main loop and is not merely late.
    std::thread(work).join();
}

TEST(SdkThreads, CallbacksFromAnotherThreadChangeNothingUntilTheMainLoopRuns) {
    ProbeServer server;
    AdsWorld world({.probeAddress = server.url("/ok")});
    LineThreads threads(world.world.services.log);
    const auto mainThread = std::this_thread::get_id();
    world.load();
    ASSERT_TRUE(world.awaitProbe());
    Advertisement& ads = *world.ads;
    auto& sdk = *world.sdk;

    onAnotherThread([&] { sdk.completeInitialization(ads_test::kAdapters); });
    EXPECT_TRUE(sdk.fullScreenAds().empty());
    EXPECT_FALSE(world.logged("ADMOB has been initialized."));
    // One step handles the queued initialization, which requests exactly one interstitial and one
    // rewarded ad.
    world.step();
    ASSERT_EQ(sdk.fullScreenAds().size(), 1u);
    ASSERT_EQ(sdk.rewardedAds().size(), 1u);

    // Requested first so that lastBanner has an ad to fire on.
    ads._showBanner();
    onAnotherThread([&] {
        sdk.lastFullScreenAd()->fireLoaded();
        sdk.lastRewardedAd()->fireLoaded();
        sdk.lastBanner()->fireLoaded();
    });
    EXPECT_FALSE(ads.canShowAdmobInterstitial);
    EXPECT_FALSE(ads.canShowAdmobVideo);
    EXPECT_FALSE(ads.canShowAdmobBanner);
    world.step();
    EXPECT_TRUE(ads.canShowAdmobInterstitial);
    EXPECT_TRUE(ads.canShowAdmobVideo);
    EXPECT_TRUE(ads.canShowAdmobBanner);

    ads._showInterstitial();
    auto shown = sdk.lastFullScreenAd();
    onAnotherThread([&] { shown->fireOpening(); });
    EXPECT_EQ(sdk.fullScreenAds().size(), 1u) << "the next load starts on the main loop";
    world.step();
    EXPECT_EQ(sdk.fullScreenAds().size(), 2u);

    EXPECT_TRUE(threads.writtenOffThread(mainThread).empty());
}

// The SDK's thread fires every kind of event while the game keeps asking for ads.
TEST(SdkThreads, EventsRacingTheGameAreAllHandledOnTheMainLoop) {
    ProbeServer server;
    AdsWorld world({.probeAddress = server.url("/ok")});
    LineThreads threads(world.world.services.log);
    const auto mainThread = std::this_thread::get_id();
    world.startUp();
    Advertisement& ads = *world.ads;
    auto& sdk = *world.sdk;
    ads._showBanner();

    constexpr int kRounds = 400;
    std::atomic<bool> finished{false};
    std::thread network([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Fetched anew in each round, because the main thread replaces ads as it handles
            // events. The 400 rounds run each of the four branches below 100 times.
            auto interstitial = sdk.lastFullScreenAd();
            auto video = sdk.lastRewardedAd();
            auto banner = sdk.lastBanner();
            switch (i % 4) {
            case 0:
                interstitial->fireLoaded();
                video->fireLoaded();
                banner->fireLoaded();
                break;
            case 1:
                interstitial->fireOpening();
                video->fireOpening();
                break;
            case 2:
                video->fireUserEarnedReward();
                interstitial->fireFailedToLoad();
                banner->fireFailedToLoad();
                break;
            default:
                video->fireFailedToLoad();
                break;
            }
            std::this_thread::yield();
        }
        finished = true;
    });
    for (int frame = 0; !finished && frame < 100'000; ++frame) {
        world.step();
        if (frame % 3 == 0) {
            ads._showInterstitial();
            // Runs on frames 0, 3, 6, 9 and so on, so frame % 4 passes the rewards 0, 3, 2, 1 in
            // turn.
            ads._showRewardedVideo(frame % 4);
            ads._showBanner();
        }
    }
    network.join();
    // Events queued just before the join still need frames to be handled.
    world.step(120);

    // Whether a raced load landed on the current ad depends on the threads' pace; the last
    // one, fired once the race is over, must.
    sdk.lastFullScreenAd()->fireLoaded();
    world.step(1);

    EXPECT_TRUE(threads.writtenOffThread(mainThread).empty());
    EXPECT_TRUE(world.logged("ADMOB INT LOADED"));
    EXPECT_TRUE(world.logged("Admob int displayed"));
}

} // namespace
