/*
 * Runs one Advertisement component against the scripted SDK and a local probe server, and checks
 * its log lines, its public flags and the ads it asks the SDK to create. A test fires an SDK event
 * on an ad object, steps the main loop so that the manager handles it, then looks at the outcome.
 * Some tests begin with make() and walk through start-up themselves; others begin with online(),
 * after which one full-screen and one rewarded ad are created but not yet loaded. Waiting for a
 * retry is counted in frames, and the expected numbers hold at 60 frames to the second.
 */
#include "tests/ads/ads_world.h"

#include <gtest/gtest.h>

namespace {

using ads_test::AdsWorld;
using ads_test::AdsWorldOptions;
using ads_test::ProbeServer;
using ads_test::SilentPort;
using engine::Reachability;
using platform::ads::BannerPosition;
using platform::ads::BannerSize;

class AdManager : public ::testing::Test {
  protected:
    // Builds the world without loading its scene, so a test can still change settings before the
    // manager wakes. An empty probe address stands for a probe that succeeds.
    AdsWorld& make(AdsWorldOptions options = {}) {
        if (options.probeAddress.empty()) {
            options.probeAddress = server.url("/ok");
        }
        world = std::make_unique<AdsWorld>(options);
        return *world;
    }
    AdsWorld& online() {
        make();
        world->startUp();
        return *world;
    }
    // This and sdk() dereference world, which is null until make() or online() has run.
    Advertisement& ads() { return *world->ads; }
    platform::ads::ScriptedAdsSdk& sdk() { return *world->sdk; }
    // Replaced ads stay in the SDK's list, so a count that grows by one means that one new load
    // was started.
    size_t fullScreenCount() { return sdk().fullScreenAds().size(); }
    // Fires the current full-screen ad's loaded event and lets the main loop take it.
    void interstitialLoads() {
        sdk().lastFullScreenAd()->fireLoaded();
        world->step();
    }
    // Frames until a new full-screen ad is created, or -1 within `limit` frames.
    int framesUntilNewFullScreenAd(int limit) {
        // Taken before the first step, so an ad created earlier does not count. The check follows
        // the step: a result of 1 means the ad appeared during the first frame.
        size_t before = fullScreenCount();
        for (int frame = 1; frame <= limit; ++frame) {
            world->step();
            if (fullScreenCount() != before) {
                return frame;
            }
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the server outlives the world whose manager sends
    // it requests.
    ProbeServer server;
    std::unique_ptr<AdsWorld> world;
};

TEST_F(AdManager, StartUpLogsLoadsBothFormatsAndNamesEachAdapter) {
    // Start-up is spelled out here instead of calling startUp(), because the checks between the
    // steps are the point of the test.
    make();
    world->load();
    EXPECT_EQ(Advertisement::instance, &ads());
    EXPECT_FALSE(sdk().initializeCalled()) << "the SDK starts at first activation, not creation";
    world->step();
    EXPECT_TRUE(sdk().initializeCalled());
    ASSERT_TRUE(world->awaitProbe());
    sdk().completeInitialization(ads_test::kAdapters);
    EXPECT_TRUE(sdk().fullScreenAds().empty()) << "the callback is handed to the main loop";
    world->step();

    std::vector<std::string> expected{"ADMOB has been initialized.", "Load first int and video.",
                                      "Adapter: AdMob is initialized.",
                                      "Adapter: Mediation B not ready."};
    // Keeps the expected lines in the order they were logged and drops the rest. A line that is
    // missing, repeated or out of order makes the two lists differ, while unrelated log output
    // does no harm.
    std::vector<std::string> seen;
    for (const auto& line : world->world.logLines) {
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(sdk().fullScreenAds().size(), 1u);
    ASSERT_EQ(sdk().rewardedAds().size(), 1u);
    EXPECT_EQ(sdk().lastFullScreenAd()->adUnitId(), "unit-int");
    EXPECT_EQ(sdk().lastRewardedAd()->adUnitId(), "unit-video");
    EXPECT_EQ(sdk().lastFullScreenAd()->requests().size(), 1u);
    EXPECT_EQ(sdk().lastRewardedAd()->requests().size(), 1u);
}

// Two separate ways to be offline: the probe fails although the device reports a network, or the
// device reports none although the probe address would answer. Either one alone must stop the ads.
struct OfflineCase {
    const char* name;
    bool probeRefused;
    Reachability::Mode reachability;
};

class AdManagerOffline : public AdManager, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(AdManagerOffline, LoadsAndShowsNothing) {
    // A refused connection fails at once, so the case does not have to sit out the probe timeout.
    // The port is opened in both cases but used only when probeRefused is set.
    SilentPort refusing(false);
    make({.probeAddress = GetParam().probeRefused ? refusing.url() : server.url("/ok"),
          .reachability = GetParam().reachability});
    world->startUp();
    // The SDK is started even when offline; only the loads that would follow are held back.
    EXPECT_TRUE(world->logged("ADMOB has been initialized."));
    EXPECT_TRUE(sdk().fullScreenAds().empty());
    EXPECT_TRUE(sdk().rewardedAds().empty());

    ads()._showInterstitial();
    ads()._showRewardedVideo(1);
    ads()._showBanner();
    ads()._showAdmobBanner();
    world->step();
    EXPECT_TRUE(sdk().fullScreenAds().empty());
    EXPECT_TRUE(sdk().rewardedAds().empty());
    EXPECT_TRUE(sdk().banners().empty());
    EXPECT_EQ(ads().rewardT, 0) << "an offline request leaves the reward type";
    // The lines for an ad that is not ready must be absent, while the banner request still leaves
    // its own two lines. This tells the offline exit apart from the one for a missing ad.
    EXPECT_FALSE(world->logged("Cant show int admob"));
    EXPECT_FALSE(world->logged("Cannot show admob banner"));
    EXPECT_TRUE(world->logged("try to show banner 1"));
    EXPECT_TRUE(world->logged("cant show banner 1"));
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Gate, AdManagerOffline,
    ::testing::Values(OfflineCase{"ProbeFailed", true, Reachability::Mode::Reachable},
                      OfflineCase{"NoReachability", false, Reachability::Mode::Unreachable}),
    [](const ::testing::TestParamInfo<OfflineCase>& info) { return info.param.name; });

TEST_F(AdManager, SdkReadyBeforeTheFirstProbeLoadsOnTheFirstShowRequest) {
    // The held address keeps the probe open until release(), which lets the SDK report ready while
    // isOnline is still false.
    make({.probeAddress = server.url("/held")});
    world->load();
    world->step();
    sdk().completeInitialization(ads_test::kAdapters);
    world->step();
    EXPECT_FALSE(Advertisement::isOnline);
    EXPECT_TRUE(sdk().fullScreenAds().empty()) << "the first loads are skipped";

    server.release();
    ASSERT_TRUE(world->awaitProbe());
    ASSERT_TRUE(Advertisement::isOnline);
    // Nothing was loaded at start-up, so this request finds no ad, logs that and starts the load
    // that was skipped. The count goes from 0 to 1 and nothing is shown until a second request
    // after the load.
    ads()._showInterstitial();
    ASSERT_EQ(fullScreenCount(), 1u);
    EXPECT_TRUE(world->logged("Cant show int admob"));
    EXPECT_EQ(sdk().lastFullScreenAd()->showCount(), 0);

    interstitialLoads();
    EXPECT_TRUE(world->logged("ADMOB INT LOADED"));
    ads()._showInterstitial();
    EXPECT_EQ(sdk().lastFullScreenAd()->showCount(), 1);
}

TEST_F(AdManager, TwoRoundsInARowBothShowAnAd) {
    online();
    interstitialLoads();
    ads()._showInterstitial();
    // Kept in a variable because lastFullScreenAd() returns the next ad as soon as the opening
    // event is handled.
    auto first = sdk().lastFullScreenAd();
    EXPECT_EQ(first->showCount(), 1);

    first->fireOpening();
    world->step();
    EXPECT_TRUE(world->logged("Admob int displayed"));
    ASSERT_EQ(fullScreenCount(), 2u) << "opening starts the next load at once";
    EXPECT_TRUE(ads().canShowAdmobInterstitial) << "the flag stays up while the next one loads";

    interstitialLoads();
    ads()._showInterstitial();
    EXPECT_EQ(sdk().lastFullScreenAd()->showCount(), 1);
    // The second round went to the new ad: the first one still counts a single showing.
    EXPECT_EQ(first->showCount(), 1);
}

TEST_F(AdManager, RoundEndingWhileTheNextAdLoadsAsksThatAdAndStartsNoLoad) {
    online();
    interstitialLoads();
    ads()._showInterstitial();
    sdk().lastFullScreenAd()->fireOpening();
    world->step();
    auto loading = sdk().lastFullScreenAd();
    ASSERT_EQ(fullScreenCount(), 2u);

    // The flag is still up from the first ad, so the request goes straight to the ad that is
    // loading. Its show count rises although it never reported loaded, and because the flag was up
    // no third ad is created.
    ads()._showInterstitial();
    EXPECT_EQ(loading->showCount(), 1);
    EXPECT_EQ(fullScreenCount(), 2u);
    EXPECT_FALSE(world->logged("Cant show int admob"));
}

// An ad replaced by a newer load may still report; it says nothing about the current one.
TEST_F(AdManager, LoadResultOfAReplacedAdIsIgnored) {
    online();
    auto replaced = sdk().lastFullScreenAd();
    // With nothing loaded, the request starts a second load, and the ad from start-up is replaced
    // while its own result is still open.
    ads()._showInterstitial();
    ASSERT_EQ(fullScreenCount(), 2u);

    replaced->fireLoaded();
    world->step();
    // Raising the flag here would send the next request to the current ad, which has not loaded.
    EXPECT_FALSE(ads().canShowAdmobInterstitial);
    replaced->fireFailedToLoad();
    world->step();
    // A retry scheduled by the old ad's failure would later replace the load that is in progress.
    EXPECT_FALSE(ads().interstitialRetry().pending());

    interstitialLoads();
    EXPECT_TRUE(ads().canShowAdmobInterstitial);
}

TEST_F(AdManager, RewardedRequestWithNothingLoadedStartsALoadThenRewardsThatType) {
    online();
    // The type is stored although no ad can be shown yet. The list grows to 2: the ad from
    // start-up and the one this request starts.
    ads()._showRewardedVideo(2);
    EXPECT_EQ(ads().rewardT, 2);
    ASSERT_EQ(sdk().rewardedAds().size(), 2u);
    for (const auto& ad : sdk().rewardedAds()) {
        EXPECT_EQ(ad->showCount(), 0);
    }

    auto video = sdk().lastRewardedAd();
    video->fireLoaded();
    world->step();
    EXPECT_TRUE(world->logged("ADMOB Video LOADED"));
    // The scripted event needs no showing before it. The reward is taken from rewardT, still 2
    // from the request above.
    video->fireUserEarnedReward();
    world->step();
    EXPECT_TRUE(world->logged("This is a reward 2"));
}

TEST_F(AdManager, RewardOfTheAdThatOpenedArrivesAfterItWasReplaced) {
    online();
    auto video = sdk().lastRewardedAd();
    video->fireLoaded();
    world->step();
    ads()._showRewardedVideo(3);
    EXPECT_EQ(video->showCount(), 1);

    // Opening starts the next rewarded load, so from here on video is no longer the manager's
    // current ad.
    video->fireOpening();
    world->step();
    ASSERT_EQ(sdk().rewardedAds().size(), 2u);
    EXPECT_TRUE(ads().canShowAdmobVideo);
    // The next one is still loading: asked again, nothing is shown.
    ads()._showRewardedVideo(1);
    EXPECT_EQ(sdk().lastRewardedAd()->showCount(), 0);
    EXPECT_EQ(ads().rewardT, 1);

    // Unlike a load result, a reward from a replaced ad still counts. The type went from 3 to 1
    // with the second request, so the line names 1.
    video->fireUserEarnedReward();
    world->step();
    EXPECT_TRUE(world->logged("This is a reward 1")) << "the latest accepted type counts";
}

TEST_F(AdManager, RewardLineFollowsTheRewardType) {
    online();
    const std::vector<std::string> lines{"This is a reward 0", "This is a reward 1",
                                         "This is a reward 2", "This is a reward 3"};
    // The values -1 and 4 lie just outside the range 0 to 3 and must log nothing.
    for (int type : {-1, 0, 1, 2, 3, 4}) {
        size_t before = world->world.logLines.size();
        ads().rewardT = type;
        ads()._reward();
        // Compares all the lines added by this call, so a second line next to the right one fails
        // as well.
        std::vector<std::string> added(world->world.logLines.begin() + before,
                                       world->world.logLines.end());
        if (type >= 0 && type <= 3) {
            EXPECT_EQ(added, std::vector<std::string>{lines[type]}) << "type " << type;
        } else {
            EXPECT_TRUE(added.empty()) << "type " << type;
        }
    }
}

TEST_F(AdManager, RewardedRequestWhileOfflineLeavesTheType) {
    online();
    ads().rewardT = 3;
    // The probe has already succeeded by now, so this shows that reachability is looked at on each
    // request and not just at start-up. The type stays 3 and no second load starts.
    world->world.services.reachability.setMode(Reachability::Mode::Unreachable);
    ads()._showRewardedVideo(1);
    EXPECT_EQ(ads().rewardT, 3);
    EXPECT_EQ(sdk().rewardedAds().size(), 1u);
}

TEST_F(AdManager, HideBannerBeforeAnyBannerSaysSo) {
    online();
    // No banner exists yet, so both calls can only log. Neither may rely on a banner object.
    ads()._hideBanner();
    EXPECT_TRUE(world->logged("No ad is loaded or shown"));
    ads()._showAdmobBanner();
    EXPECT_TRUE(world->logged("Cannot show admob banner"));
}

TEST_F(AdManager, BannerLoadsShowsItselfHidesAndShowsAgain) {
    online();
    // The first request takes the 2.2 path, which creates a banner and loads it. The request after
    // hiding takes the 2.1 path, which shows the banner that is already there.
    ads()._showBanner();
    EXPECT_TRUE(world->logged("try to show banner 1"));
    EXPECT_TRUE(world->logged("try to show banner 2.2"));
    ASSERT_EQ(sdk().banners().size(), 1u);
    auto banner = sdk().lastBanner();
    EXPECT_EQ(banner->adUnitId(), "unit-banner");
    EXPECT_EQ(banner->size(), BannerSize::Smart);
    EXPECT_EQ(banner->position(), BannerPosition::Bottom);
    EXPECT_EQ(banner->requests().size(), 1u);

    // No further request is needed: the loaded event alone marks the banner as shown.
    banner->fireLoaded();
    world->step();
    EXPECT_TRUE(ads().canShowAdmobBanner);
    EXPECT_TRUE(ads()._isBannerAdShown);
    EXPECT_TRUE(world->logged("ADMOB BANNER LOADED and Displayed"));

    ads()._hideBanner();
    EXPECT_FALSE(ads()._isBannerAdShown);
    EXPECT_EQ(banner->hideCount(), 1);
    ads()._hideBanner();
    // A count of one proves two things: the first hide did not log this line, and the second, with
    // the banner already hidden, did.
    EXPECT_EQ(world->countLogged("No ad is loaded or shown"), 1u);
    EXPECT_EQ(banner->hideCount(), 1);

    ads()._showBanner();
    EXPECT_TRUE(world->logged("try to show banner 2.1"));
    EXPECT_TRUE(ads()._isBannerAdShown);
    // Only the request after hiding called show; the banner's appearance on load did not add to
    // the count.
    EXPECT_EQ(banner->showCount(), 1);
    EXPECT_EQ(sdk().banners().size(), 1u);
}

TEST_F(AdManager, FailedBannerIsRetriedWithANewBannerAfterTheBackoff) {
    online();
    ads()._showBanner();
    auto failed = sdk().lastBanner();
    failed->fireFailedToLoad();
    world->step();
    EXPECT_FALSE(ads().canShowAdmobBanner);
    EXPECT_TRUE(world->logged("Admob banner failed to load"));
    EXPECT_EQ(sdk().banners().size(), 1u) << "no new attempt from inside the failure handler";

    // The step above handled the failure, and the pause is 60 frames. 1 + 58 = 59 frames is still
    // too early; two more make 61, when the retry is due.
    world->step(58);
    EXPECT_EQ(sdk().banners().size(), 1u);
    world->step(2);
    ASSERT_EQ(sdk().banners().size(), 2u);
    EXPECT_NE(sdk().lastBanner(), failed);
    EXPECT_TRUE(failed->destroyed()) << "a replaced banner must not come on screen later";
    EXPECT_EQ(sdk().lastBanner()->requests().size(), 1u);
    // The retry goes through the same path as a first request, so the 2.2 line appears once for
    // each banner created.
    EXPECT_EQ(world->countLogged("try to show banner 2.2"), 2u);
}

TEST(LoadBackoff, DoublesUpToTheCapAndStartsOverAfterASuccess) {
    constexpr int64_t kSecond = 1'000'000;
    // The first pause is 1 second and the cap 60. Times are passed in as microseconds, so the test
    // needs no clock.
    ads::LoadBackoff backoff(1.0, 60.0);
    int64_t now = 100 * kSecond;
    // Each failure doubles the pause: after 32 comes 60, since 64 would pass the cap, and it stays
    // at 60.
    for (int64_t expected : {1, 2, 4, 8, 16, 32, 60, 60}) {
        backoff.failed(now);
        EXPECT_EQ(backoff.dueAtUs() - now, expected * kSecond);
        // The deadline itself counts as due; one microsecond earlier does not.
        EXPECT_FALSE(backoff.due(now + expected * kSecond - 1));
        EXPECT_TRUE(backoff.due(now + expected * kSecond));
        // Moves to the moment the retry is due, so the next failure is measured from there.
        now += expected * kSecond;
    }
    // Success clears the deadline and the growth: the next pause is 1 second again, not 60.
    backoff.succeeded();
    EXPECT_FALSE(backoff.pending());
    backoff.failed(now);
    EXPECT_EQ(backoff.dueAtUs() - now, kSecond);
    backoff.cancel();
    // 100 seconds is beyond the longest pause, so a false here means the retry is gone and not
    // merely later.
    EXPECT_FALSE(backoff.due(now + 100 * kSecond));
}

TEST_F(AdManager, FailedLoadsAreRetriedAfterAGrowingPauseResetBySuccess) {
    online();
    std::vector<int> waits;
    for (int i = 0; i < 8; ++i) {
        sdk().lastFullScreenAd()->fireFailedToLoad();
        // The limit of 3660 frames lies above the longest expected wait, 1 + 60 * 60 = 3601. Each
        // round fails the ad that the previous retry created, so the pauses keep growing.
        waits.push_back(framesUntilNewFullScreenAd(60 * 61));
    }
    // One frame hands the failure over; the retry comes on the frame the pause ends.
    EXPECT_EQ(waits, (std::vector<int>{61, 121, 241, 481, 961, 1921, 3601, 3601}));
    EXPECT_EQ(world->countLogged("Admob int failed to load"), 8u);

    interstitialLoads();
    ads()._showInterstitial();
    // Opening the shown ad starts the next load, and that load is the one made to fail. Without
    // the reset its wait would be 3601 frames instead of 61.
    sdk().lastFullScreenAd()->fireOpening();
    world->step();
    sdk().lastFullScreenAd()->fireFailedToLoad();
    EXPECT_EQ(framesUntilNewFullScreenAd(200), 61) << "a success starts the pauses over";
}

TEST_F(AdManager, RewardedLoadsBackOffToo) {
    online();
    sdk().lastRewardedAd()->fireFailedToLoad();
    world->step();
    EXPECT_TRUE(world->logged("Failed to load video admob"));
    EXPECT_FALSE(ads().canShowAdmobVideo);
    // Same count as for banners: 1 + 58 frames is too early, 1 + 60 is enough.
    world->step(58);
    EXPECT_EQ(sdk().rewardedAds().size(), 1u);
    world->step(2);
    EXPECT_EQ(sdk().rewardedAds().size(), 2u);
}

TEST_F(AdManager, GoingOfflineEndsTheRetriesUntilTheGameAsksAgain) {
    online();
    sdk().lastFullScreenAd()->fireFailedToLoad();
    world->step();
    world->world.services.reachability.setMode(Reachability::Mode::Unreachable);
    // 120 frames outlast the 60-frame pause, so the retry comes due while offline. It is dropped
    // there, not put off until the network returns.
    world->step(120);
    world->world.services.reachability.setMode(Reachability::Mode::Reachable);
    // 4200 frames is more than the longest pause of 3600, so no retry can be hiding behind a grown
    // pause.
    EXPECT_EQ(framesUntilNewFullScreenAd(70 * 60), -1);

    ads()._showInterstitial();
    EXPECT_EQ(fullScreenCount(), 2u);
    EXPECT_TRUE(world->logged("Cant show int admob"));
}

TEST_F(AdManager, ALoadAskedByTheGameReplacesThePendingRetry) {
    online();
    sdk().lastFullScreenAd()->fireFailedToLoad();
    world->step();
    // Asked during the pause, this load takes the place of the retry. The 180 frames below are
    // three times the pause, so a retry left pending would show up.
    ads()._showInterstitial();
    ASSERT_EQ(fullScreenCount(), 2u);
    EXPECT_EQ(framesUntilNewFullScreenAd(180), -1) << "the retry would replace the new load";
}

// An empty stored value means the key is never written, which differs from a stored 0.
struct ConsentCase {
    const char* name;
    std::optional<int> stored;
    bool nonPersonalized;
};

class AdManagerConsent : public AdManager, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdManagerConsent, RequestsArePersonalisedOnlyAfterAnAcceptance) {
    make();
    // Has to happen before startUp(), because the first requests are built during it.
    if (GetParam().stored) {
        world->world.services.settings->setInt("ShowPersonalizedAds", *GetParam().stored);
    }
    world->startUp();
    // Start-up loads no banner, so one is requested here to cover the third format.
    ads()._showBanner();
    std::vector<platform::ads::AdRequest> requests;
    for (const auto& ad : sdk().fullScreenAds()) {
        auto r = ad->requests();
        requests.insert(requests.end(), r.begin(), r.end());
    }
    for (const auto& ad : sdk().rewardedAds()) {
        auto r = ad->requests();
        requests.insert(requests.end(), r.begin(), r.end());
    }
    for (const auto& ad : sdk().banners()) {
        auto r = ad->requests();
        requests.insert(requests.end(), r.begin(), r.end());
    }
    // One request for each format. The check also keeps the loop below from passing on an empty
    // list.
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.nonPersonalized, GetParam().nonPersonalized);
    }
}

// Only a stored 1 allows personalised ads. No answer, 0 and an unknown value such as 2 all give a
// non-personalised request.
INSTANTIATE_TEST_SUITE_P(
    Consent, AdManagerConsent,
    ::testing::Values(ConsentCase{"NoAnswer", std::nullopt, true}, ConsentCase{"Refused", 0, true},
                      ConsentCase{"Accepted", 1, false}, ConsentCase{"UnknownValue", 2, true}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

TEST_F(AdManager, OnlyTheFirstManagerRegistersAndADestroyedOneUnregisters) {
    online();
    EXPECT_EQ(Advertisement::instance, &ads());
    engine::Element& second = world->world.engine->root().createChild("SecondManager");
    // Created after the scene: awoken at once.
    auto& other = second.addComponent<Advertisement>();
    EXPECT_EQ(Advertisement::instance, &ads());
    // The manager is looked up again after the next step, once the element is gone. The second one
    // is still alive then but does not take the free place on its own.
    ads().element().destroy();
    world->step();
    EXPECT_EQ(Advertisement::instance, nullptr);
    other.canShow();
    EXPECT_EQ(Advertisement::instance, &other) << "canShow registers a manager when none is";
}

} // namespace
