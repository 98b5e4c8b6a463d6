/*
 * Provides ads and an SDK that a test drives by hand. Calls from the code under test are only
 * recorded: load() stores the request, show() counts, and initialize() keeps its handler. The test
 * then fetches the ad from the SDK and calls a fire method, which updates the loaded flag where
 * the event changes it and raises the event on the calling thread. State sits behind mutexes that
 * are released before handlers run, so a handler may call back into the same object.
 */
#include "platform/ads/scripted_ads_sdk.h"

namespace platform::ads {

namespace {

template <class T> std::shared_ptr<T> lastOf(const std::vector<std::shared_ptr<T>>& ads) {
    // Reads the vector without locking; the callers hold the SDK's mutex and get a shared pointer
    // of their own.
    return ads.empty() ? nullptr : ads.back();
}

AdEventArgs failure(const std::string& reason) {
    return {.message = reason, .reward = {}};
}

} // namespace

std::vector<AdRequest> ScriptedAdState::requests() const {
    // Returns a copy, so the test can look through it while other threads record more loads.
    std::lock_guard lock(mutex_);
    return requests_;
}

int ScriptedAdState::showCount() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

bool ScriptedAdState::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void ScriptedAdState::recordLoad(const AdRequest& request) {
    std::lock_guard lock(mutex_);
    // Leaves loaded_ as it was: a repeated load() on a loaded ad still reports loaded until an
    // event is fired.
    requests_.push_back(request);
}

void ScriptedAdState::recordShow() {
    std::lock_guard lock(mutex_);
    ++shows_;
}

void ScriptedAdState::setLoaded(bool loaded) {
    std::lock_guard lock(mutex_);
    loaded_ = loaded;
}

void ScriptedBanner::show() {
    // Counts the call whether or not the banner is loaded, and leaves the loaded flag alone.
    recordShow();
}

void ScriptedBanner::hide() {
    // Uses the mutex inherited from ScriptedAdState, which therefore guards the banner's own
    // fields as well.
    std::lock_guard lock(mutex_);
    ++hides_;
}

void ScriptedBanner::destroy() {
    std::lock_guard lock(mutex_);
    // Only a mark: the banner stays in the SDK's list, and later calls are still recorded.
    destroyed_ = true;
}

int ScriptedBanner::hideCount() const {
    std::lock_guard lock(mutex_);
    return hides_;
}

bool ScriptedBanner::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void ScriptedBanner::fireLoaded() {
    // Set before the event so that handlers see the ad as loaded. setLoaded() has released the
    // mutex by the time they run; it is not recursive, so holding it would deadlock a handler
    // calling loaded().
    setLoaded(true);
    onLoaded.fire(shared_from_this(), {});
}

void ScriptedBanner::fireFailedToLoad(const std::string& reason) {
    setLoaded(false);
    onFailedToLoad.fire(shared_from_this(), failure(reason));
}

void ScriptedFullScreenAd::fireLoaded() {
    setLoaded(true);
    onLoaded.fire(shared_from_this(), {});
}

void ScriptedFullScreenAd::fireFailedToLoad(const std::string& reason) {
    setLoaded(false);
    onFailedToLoad.fire(shared_from_this(), failure(reason));
}

void ScriptedFullScreenAd::fireOpening() {
    // Cleared before the event, so a handler that checks isLoaded() while the ad opens already
    // gets false.
    setLoaded(false);
    onOpening.fire(shared_from_this(), {});
}

void ScriptedRewardedAd::fireLoaded() {
    setLoaded(true);
    onLoaded.fire(shared_from_this(), {});
}

void ScriptedRewardedAd::fireFailedToLoad(const std::string& reason) {
    setLoaded(false);
    onFailedToLoad.fire(shared_from_this(), failure(reason));
}

void ScriptedRewardedAd::fireOpening() {
    setLoaded(false);
    onOpening.fire(shared_from_this(), {});
}

void ScriptedRewardedAd::fireUserEarnedReward(Reward reward) {
    // Does not check that the ad was loaded, shown or opened; the test decides the order of
    // events.
    onUserEarnedReward.fire(shared_from_this(), {.message = "", .reward = std::move(reward)});
}

void ScriptedAdsSdk::initialize(InitializationHandler onComplete) {
    std::lock_guard lock(mutex_);
    initializeCalled_ = true;
    onComplete_ = std::move(onComplete);
}

bool ScriptedAdsSdk::initializeCalled() const {
    std::lock_guard lock(mutex_);
    return initializeCalled_;
}

void ScriptedAdsSdk::completeInitialization(const std::vector<AdapterStatus>& adapters) {
    InitializationHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called outside it, so the handler can create ads through this
        // SDK. The stored handler stays, and a second call runs it again. Before initialize() it
        // is empty and nothing happens.
        handler = onComplete_;
    }
    if (handler) {
        handler(adapters);
    }
}

std::shared_ptr<BannerAd> ScriptedAdsSdk::createBanner(const std::string& adUnitId, BannerSize size,
                                                       BannerPosition position) {
    auto banner = std::make_shared<ScriptedBanner>(adUnitId, size, position);
    std::lock_guard lock(mutex_);
    // The SDK shares ownership, so a test can still inspect an ad after the game has dropped it.
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<FullScreenAd> ScriptedAdsSdk::createFullScreenAd(const std::string& adUnitId) {
    auto ad = std::make_shared<ScriptedFullScreenAd>(adUnitId);
    std::lock_guard lock(mutex_);
    fullScreenAds_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardedAd> ScriptedAdsSdk::createRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<ScriptedRewardedAd>(adUnitId);
    std::lock_guard lock(mutex_);
    rewardedAds_.push_back(ad);
    return ad;
}

std::vector<std::shared_ptr<ScriptedBanner>> ScriptedAdsSdk::banners() const {
    std::lock_guard lock(mutex_);
    return banners_;
}

std::vector<std::shared_ptr<ScriptedFullScreenAd>> ScriptedAdsSdk::fullScreenAds() const {
    std::lock_guard lock(mutex_);
    return fullScreenAds_;
}

std::vector<std::shared_ptr<ScriptedRewardedAd>> ScriptedAdsSdk::rewardedAds() const {
    std::lock_guard lock(mutex_);
    return rewardedAds_;
}

std::shared_ptr<ScriptedBanner> ScriptedAdsSdk::lastBanner() const {
    std::lock_guard lock(mutex_);
    return lastOf(banners_);
}

std::shared_ptr<ScriptedFullScreenAd> ScriptedAdsSdk::lastFullScreenAd() const {
    std::lock_guard lock(mutex_);
    return lastOf(fullScreenAds_);
}

std::shared_ptr<ScriptedRewardedAd> ScriptedAdsSdk::lastRewardedAd() const {
    std::lock_guard lock(mutex_);
    return lastOf(rewardedAds_);
}

} // namespace platform::ads
