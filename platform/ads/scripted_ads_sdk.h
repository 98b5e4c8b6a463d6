#pragma once

#include "platform/ads/ads_sdk.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::ads {

// What a test sees of one scripted ad: the requests it was loaded with and what was asked of it.
// Every method is safe from any thread, so a test may fire events from a thread of its own.
class ScriptedAdState {
  public:
    std::vector<AdRequest> requests() const;
    int showCount() const;
    bool loaded() const;

  protected:
    void recordLoad(const AdRequest& request);
    void recordShow();
    void setLoaded(bool loaded);
    mutable std::mutex mutex_;

  private:
    std::vector<AdRequest> requests_;
    int shows_ = 0;
    bool loaded_ = false;
};

class ScriptedBanner : public BannerAd, public ScriptedAdState {
  public:
    using BannerAd::BannerAd;
    void load(const AdRequest& request) override { recordLoad(request); }
    void show() override;
    void hide() override;
    void destroy() override;
    int hideCount() const;
    bool destroyed() const;

    void fireLoaded();
    void fireFailedToLoad(const std::string& reason = "No fill");

  private:
    int hides_ = 0;
    bool destroyed_ = false;
};

class ScriptedFullScreenAd : public FullScreenAd, public ScriptedAdState {
  public:
    using FullScreenAd::FullScreenAd;
    void load(const AdRequest& request) override { recordLoad(request); }
    bool isLoaded() const override { return loaded(); }
    void show() override { recordShow(); }

    void fireLoaded();
    void fireFailedToLoad(const std::string& reason = "No fill");
    // Opening uses up the loaded ad, as with a real network.
    void fireOpening();
};

class ScriptedRewardedAd : public RewardedAd, public ScriptedAdState {
  public:
    using RewardedAd::RewardedAd;
    void load(const AdRequest& request) override { recordLoad(request); }
    bool isLoaded() const override { return loaded(); }
    void show() override { recordShow(); }

    void fireLoaded();
    void fireFailedToLoad(const std::string& reason = "No fill");
    void fireOpening();
    void fireUserEarnedReward(Reward reward = {"coins", 1.0});
};

// An ads SDK driven by a test, event by event: nothing happens until the test fires it.
class ScriptedAdsSdk : public AdsSdk {
  public:
    void initialize(InitializationHandler onComplete) override;
    std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, BannerSize size,
                                           BannerPosition position) override;
    std::shared_ptr<FullScreenAd> createFullScreenAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;

    bool initializeCalled() const;
    // Calls the completion callback given to initialize(), on the calling thread.
    void completeInitialization(const std::vector<AdapterStatus>& adapters);

    // Every ad created so far, oldest first.
    std::vector<std::shared_ptr<ScriptedBanner>> banners() const;
    std::vector<std::shared_ptr<ScriptedFullScreenAd>> fullScreenAds() const;
    std::vector<std::shared_ptr<ScriptedRewardedAd>> rewardedAds() const;
    // The newest ad of each kind, or nullptr.
    std::shared_ptr<ScriptedBanner> lastBanner() const;
    std::shared_ptr<ScriptedFullScreenAd> lastFullScreenAd() const;
    std::shared_ptr<ScriptedRewardedAd> lastRewardedAd() const;

  private:
    mutable std::mutex mutex_;
    InitializationHandler onComplete_;
    bool initializeCalled_ = false;
    std::vector<std::shared_ptr<ScriptedBanner>> banners_;
    std::vector<std::shared_ptr<ScriptedFullScreenAd>> fullScreenAds_;
    std::vector<std::shared_ptr<ScriptedRewardedAd>> rewardedAds_;
};

} // namespace platform::ads
