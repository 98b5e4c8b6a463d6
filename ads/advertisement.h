#pragma once

#include "ads/load_backoff.h"
#include "engine/component.h"
#include "engine/sequence.h"
#include "platform/ads/ads_sdk.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
} // namespace engine

// The ad manager: starts the ads SDK, keeps a full-screen and a rewarded ad loaded, shows a
// banner on request, and gates every load and show on reachability and its own probe.
// The SDK's callbacks are handed to the main loop, so the flags and ad objects change only there.
class Advertisement : public engine::Component {
  public:
    using AdSender = platform::ads::AdSender;
    using AdEventArgs = platform::ads::AdEventArgs;

    std::string admobAndroidIdBanner;
    std::string admobiOSIdBanner;
    std::string admobAndroidIdInt;
    std::string admobiOSIdInt;
    std::string admobAndroidVideo;
    std::string admobiOSVideo;
    static Advertisement* instance;
    std::shared_ptr<platform::ads::BannerAd> bannerView;
    std::shared_ptr<platform::ads::FullScreenAd> interstitial;
    std::shared_ptr<platform::ads::RewardedAd> rewardedAd;
    bool canShowAdmobBanner = false;
    bool canShowAdmobInterstitial = false;
    bool canShowAdmobVideo = false;
    bool _isBannerAdShown = false;
    int rewardT = 0;
    std::shared_ptr<engine::HttpRequest> adobeRequest;
    float pingInterval = 5;
    static bool isOnline;

    // Set by the scene: the SDK, the probe's address and how long one probe may take.
    std::unique_ptr<platform::ads::AdsSdk> sdk;
    std::string probeAddress;
    long probeTimeoutMs = 10000;

    Advertisement();
    ~Advertisement() override;

    void awake() override;
    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    bool canShow();
    void _showBanner();
    void _showAdmobBanner();
    void _hideBanner();
    void _loadAdmobInterstitial();
    void _showInterstitial();
    void _loadAdmobVideo();
    void _showRewardedVideo(int r);
    void _reward();
    engine::Sequence Ping();

    void HandleOnAdLoadedAdmobBanner(const AdSender& sender, const AdEventArgs& args);
    void HandleOnAdFailedToLoadAdmobBanner(const AdSender& sender, const AdEventArgs& args);
    void HandleOnAdLoadedAdmobInterstitial(const AdSender& sender, const AdEventArgs& args);
    void HandleOnAdFailedToLoadAdmobInterstitial(const AdSender& sender, const AdEventArgs& args);
    void HandleOnAdOpeningAdmobInterstitial(const AdSender& sender, const AdEventArgs& args);
    void HandleRewardedAdLoadedAdmobVideo(const AdSender& sender, const AdEventArgs& args);
    void HandleRewardedAdFailedToLoadAdmobVideo(const AdSender& sender, const AdEventArgs& args);
    void HandleRewardedAdOpeningVideo(const AdSender& sender, const AdEventArgs& args);
    void HandleUserEarnedReward(const AdSender& sender, const AdEventArgs& args);

    // The pending retries, for the scene's diagnostics and for tests.
    const ads::LoadBackoff& bannerRetry() const { return bannerRetry_; }
    const ads::LoadBackoff& interstitialRetry() const { return interstitialRetry_; }
    const ads::LoadBackoff& videoRetry() const { return videoRetry_; }

  private:
    using Handler = void (Advertisement::*)(const AdSender&, const AdEventArgs&);
    enum class Delivery { Always, OnlyFromCurrentAd };

    bool gate();
    void onSdkInitialized(const std::vector<platform::ads::AdapterStatus>& adapters);
    platform::ads::AdRequest adRequest() const;
    // An SDK event handler that runs `handler` on the main loop, if this manager still exists.
    platform::ads::AdEvent::Handler onMainLoop(Handler handler, Delivery delivery);
    bool isCurrentAd(const AdSender& sender) const;
    void runDueRetries();
    void log(const char* line);

    ads::LoadBackoff bannerRetry_;
    ads::LoadBackoff interstitialRetry_;
    ads::LoadBackoff videoRetry_;
    // Posted tasks hold a weak reference: a task that outlives the manager does nothing.
    std::shared_ptr<Advertisement*> alive_;
};
