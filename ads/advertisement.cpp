/*
 * Loads and shows banner, full-screen and rewarded ads for one SDK. Ping keeps isOnline up to
 * date, and gate combines it with reachability and the presence of the SDK before a load or show.
 * Each load creates a new ad object, attaches handlers and starts the request; the result comes
 * back through onMainLoop and sets that ad's canShow flag and its backoff. A failure only
 * schedules a retry, which update starts once it is due. Opening a full-screen or rewarded ad
 * loads its successor.
 */
#include "ads/advertisement.h"

#include "engine/engine.h"
#include "engine/http.h"
#include "engine/services.h"

#include <string>

using platform::ads::AdapterState;
using platform::ads::AdapterStatus;
using platform::ads::AdRequest;

Advertisement* Advertisement::instance = nullptr;
bool Advertisement::isOnline = false;

// alive_ is the only strong reference, so it expires with this object and weak copies held by
// queued tasks then fail to lock.
Advertisement::Advertisement() : alive_(std::make_shared<Advertisement*>(this)) {}

Advertisement::~Advertisement() {
    // Only the registered manager clears the pointer; destroying a second one leaves the first
    // registered.
    if (instance == this) {
        instance = nullptr;
    }
}

void Advertisement::awake() {
    if (instance == nullptr) {
        instance = this;
    }
    // Probing starts here, whether or not an SDK was given, because gate stays shut until a probe
    // has succeeded.
    startSequence(Ping());
}

void Advertisement::start() {
    if (!sdk) {
        services().log.error("Advertisement: no ads SDK was given; ads are off");
        return;
    }
    std::weak_ptr<Advertisement*> alive = alive_;
    // The callback captures the engine as a raw pointer, so the engine must outlive any callback
    // the SDK still makes.
    engine::Engine* mainLoop = &engine();
    sdk->initialize([alive, mainLoop](const std::vector<AdapterStatus>& adapters) {
        // The adapter list is copied into the task, which runs after the SDK's callback may have
        // returned.
        mainLoop->post([alive, adapters] {
            if (auto self = alive.lock()) {
                (*self)->onSdkInitialized(adapters);
            }
        });
    });
}

void Advertisement::update() {
    runDueRetries();
}

void Advertisement::onSdkInitialized(const std::vector<AdapterStatus>& adapters) {
    log("ADMOB has been initialized.");
    log("Load first int and video.");
    _loadAdmobInterstitial();
    _loadAdmobVideo();
    for (const auto& adapter : adapters) {
        if (adapter.state == AdapterState::NotReady) {
            services().log.info("Adapter: " + adapter.name + " not ready.");
        } else {
            services().log.info("Adapter: " + adapter.name + " is initialized.");
        }
    }
}

// Besides asking for reachability, this registers the manager as instance when none is registered.
bool Advertisement::canShow() {
    if (instance == nullptr) {
        instance = this;
    }
    return services().reachability.reachable();
}

bool Advertisement::gate() {
    return canShow() && isOnline && sdk;
}

AdRequest Advertisement::adRequest() const {
    const auto& settings = services().settings;
    // A refusal (0), no answer yet (-1) and missing settings all lead to non-personalised ads. The
    // setting is read for each request, so a changed answer counts from the next load.
    bool accepted = settings && settings->getInt("ShowPersonalizedAds", -1) == 1;
    return accepted ? AdRequest::empty() : AdRequest::withNonPersonalizedAds();
}

// Written as a loop: a new run that waits for the next one would nest without end.
engine::Sequence Advertisement::Ping() {
    for (;;) {
        engine::HttpOptions options;
        options.connectTimeoutMs = probeTimeoutMs;
        options.totalTimeoutMs = probeTimeoutMs;
        if (services().http) {
            adobeRequest = services().http->get(probeAddress, options);
            // The wait holds its own reference, so it keeps watching this request even if
            // adobeRequest is assigned another one.
            auto request = adobeRequest;
            co_await engine::WaitUntil{[request] { return request->done(); }};
            // Until the request is done, isOnline keeps the result of the previous probe.
            isOnline = !request->response().networkError;
        } else {
            isOnline = false;
        }
        // The pause starts after the probe ends. With the default 5 s interval and 10000 ms
        // timeout, probes start about 5 to 15 s apart.
        co_await engine::WaitSeconds{pingInterval};
    }
}

void Advertisement::_showBanner() {
    log("try to show banner 1");
    if (!gate()) {
        log("cant show banner 1");
        return;
    }
    // A banner that has loaded is shown again as it is; otherwise a new one is created and loaded.
    if (canShowAdmobBanner && bannerView) {
        log("try to show banner 2.1");
        _showAdmobBanner();
        return;
    }
    log("try to show banner 2.2");
    // The load started below takes the place of a pending retry, which would otherwise replace
    // this banner while it is still loading.
    bannerRetry_.cancel();
    // A replaced banner would otherwise still put itself on screen when its load ends.
    if (bannerView) {
        bannerView->destroy();
    }
    bannerView = sdk->createBanner(admobAndroidIdBanner, platform::ads::BannerSize::Smart,
                                   platform::ads::BannerPosition::Bottom);
    bannerView->onLoaded.add(
        onMainLoop(&Advertisement::HandleOnAdLoadedAdmobBanner, Delivery::OnlyFromCurrentAd));
    bannerView->onFailedToLoad.add(
        onMainLoop(&Advertisement::HandleOnAdFailedToLoadAdmobBanner, Delivery::OnlyFromCurrentAd));
    bannerView->load(adRequest());
}

void Advertisement::_showAdmobBanner() {
    // The gate is asked again because this method is public and can be called without _showBanner.
    if (!gate()) {
        return;
    }
    if (!canShowAdmobBanner) {
        log("Cannot show admob banner");
        return;
    }
    _isBannerAdShown = true;
    bannerView->show();
}

void Advertisement::_hideBanner() {
    // Hiding does not ask the gate, so a banner can be taken down while offline.
    if (!canShowAdmobBanner || !_isBannerAdShown) {
        log("No ad is loaded or shown");
        return;
    }
    _isBannerAdShown = false;
    bannerView->hide();
}

// Handlers are attached before the load: an SDK may report the result before load() returns.
void Advertisement::_loadAdmobInterstitial() {
    if (!gate()) {
        return;
    }
    interstitialRetry_.cancel();
    // Assigning the new ad makes the previous one no longer current, so its late load results are
    // dropped by onMainLoop.
    interstitial = sdk->createFullScreenAd(admobAndroidIdInt);
    interstitial->onLoaded.add(
        onMainLoop(&Advertisement::HandleOnAdLoadedAdmobInterstitial, Delivery::OnlyFromCurrentAd));
    interstitial->onFailedToLoad.add(onMainLoop(
        &Advertisement::HandleOnAdFailedToLoadAdmobInterstitial, Delivery::OnlyFromCurrentAd));
    // Opening is delivered even from a replaced ad, because it reports something the player saw
    // rather than the state of the current load.
    interstitial->onOpening.add(
        onMainLoop(&Advertisement::HandleOnAdOpeningAdmobInterstitial, Delivery::Always));
    interstitial->load(adRequest());
}

void Advertisement::_showInterstitial() {
    if (!gate()) {
        return;
    }
    if (canShowAdmobInterstitial) {
        interstitial->show();
        return;
    }
    // With no ad ready, this call only starts a load; nothing is shown when it finishes, and the
    // caller has to ask again.
    _loadAdmobInterstitial();
    log("Cant show int admob");
}

void Advertisement::_loadAdmobVideo() {
    if (!gate()) {
        return;
    }
    videoRetry_.cancel();
    rewardedAd = sdk->createRewardedAd(admobAndroidVideo);
    rewardedAd->onLoaded.add(
        onMainLoop(&Advertisement::HandleRewardedAdLoadedAdmobVideo, Delivery::OnlyFromCurrentAd));
    rewardedAd->onFailedToLoad.add(onMainLoop(
        &Advertisement::HandleRewardedAdFailedToLoadAdmobVideo, Delivery::OnlyFromCurrentAd));
    rewardedAd->onOpening.add(
        onMainLoop(&Advertisement::HandleRewardedAdOpeningVideo, Delivery::Always));
    // The ad that earns the reward has already been replaced by the next one when it opened.
    rewardedAd->onUserEarnedReward.add(
        onMainLoop(&Advertisement::HandleUserEarnedReward, Delivery::Always));
    rewardedAd->load(adRequest());
}

void Advertisement::_showRewardedVideo(int r) {
    if (!gate()) {
        return;
    }
    // Kept until the reward event arrives, since _reward reads rewardT and the event does not pass
    // the number on.
    rewardT = r;
    if (!canShowAdmobVideo) {
        _loadAdmobVideo();
        return;
    }
    // canShowAdmobVideo may still be true from the previous ad while its successor loads, so the
    // current ad is asked as well.
    if (rewardedAd->isLoaded()) {
        rewardedAd->show();
    }
}

void Advertisement::_reward() {
    switch (rewardT) {
    case 0:
        log("This is a reward 0");
        break;
    case 1:
        log("This is a reward 1");
        break;
    case 2:
        log("This is a reward 2");
        break;
    case 3:
        log("This is a reward 3");
        break;
    default:
        break;
    }
}

void Advertisement::HandleOnAdLoadedAdmobBanner(const AdSender&, const AdEventArgs&) {
    bannerRetry_.succeeded();
    canShowAdmobBanner = true;
    // The banner appears by itself once loaded, so it counts as shown without a call to show().
    _isBannerAdShown = true;
    log("ADMOB BANNER LOADED and Displayed");
}

void Advertisement::HandleOnAdFailedToLoadAdmobBanner(const AdSender&, const AdEventArgs&) {
    canShowAdmobBanner = false;
    // The failure is stamped with the same engine clock that runDueRetries compares against;
    // another clock would break the pause.
    bannerRetry_.failed(engine().timeUs());
    log("Admob banner failed to load");
}

void Advertisement::HandleOnAdLoadedAdmobInterstitial(const AdSender&, const AdEventArgs&) {
    interstitialRetry_.succeeded();
    canShowAdmobInterstitial = true;
    log("ADMOB INT LOADED");
}

void Advertisement::HandleOnAdFailedToLoadAdmobInterstitial(const AdSender&, const AdEventArgs&) {
    canShowAdmobInterstitial = false;
    interstitialRetry_.failed(engine().timeUs());
    log("Admob int failed to load");
}

void Advertisement::HandleOnAdOpeningAdmobInterstitial(const AdSender&, const AdEventArgs&) {
    // The successor starts loading while this ad is on screen, to have it ready for the next
    // request.
    _loadAdmobInterstitial();
    log("Admob int displayed");
}

void Advertisement::HandleRewardedAdLoadedAdmobVideo(const AdSender&, const AdEventArgs&) {
    videoRetry_.succeeded();
    canShowAdmobVideo = true;
    log("ADMOB Video LOADED");
}

void Advertisement::HandleRewardedAdFailedToLoadAdmobVideo(const AdSender&, const AdEventArgs&) {
    canShowAdmobVideo = false;
    videoRetry_.failed(engine().timeUs());
    log("Failed to load video admob");
}

void Advertisement::HandleRewardedAdOpeningVideo(const AdSender&, const AdEventArgs&) {
    _loadAdmobVideo();
}

void Advertisement::HandleUserEarnedReward(const AdSender&, const AdEventArgs&) {
    _reward();
}

// Retries run here, from the frame loop, never from inside a failure handler. Each one goes
// through the gate again, so going offline ends the chain.
void Advertisement::runDueRetries() {
    int64_t now = engine().timeUs();
    if (bannerRetry_.due(now)) {
        // Cancelled before the call because the load methods cancel only after passing the gate.
        // If the gate is shut, the retry would otherwise stay due and run again every frame.
        bannerRetry_.cancel();
        _showBanner();
    }
    if (interstitialRetry_.due(now)) {
        interstitialRetry_.cancel();
        _loadAdmobInterstitial();
    }
    if (videoRetry_.due(now)) {
        videoRetry_.cancel();
        _loadAdmobVideo();
    }
}

platform::ads::AdEvent::Handler Advertisement::onMainLoop(Handler handler, Delivery delivery) {
    std::weak_ptr<Advertisement*> alive = alive_;
    engine::Engine* mainLoop = &engine();
    return [alive, mainLoop, handler, delivery](const AdSender& sender, const AdEventArgs& args) {
        // The sender and arguments are captured by value, as the references are only sure to be
        // valid during the SDK's call.
        mainLoop->post([alive, handler, delivery, sender, args] {
            auto self = alive.lock();
            if (!self) {
                return;
            }
            Advertisement& manager = **self;
            // A load result of an ad that has since been replaced says nothing of the current one.
            if (delivery == Delivery::OnlyFromCurrentAd && !manager.isCurrentAd(sender)) {
                return;
            }
            (manager.*handler)(sender, args);
        });
    };
}

bool Advertisement::isCurrentAd(const AdSender& sender) const {
    const platform::ads::AdObject* ad = sender.get();
    // The null check matters because the three ad pointers start out null, and a null sender would
    // match them.
    return ad != nullptr &&
           (ad == bannerView.get() || ad == interstitial.get() || ad == rewardedAd.get());
}

void Advertisement::log(const char* line) {
    services().log.info(line);
}
