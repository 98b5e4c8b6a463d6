/*
 * Implements the desktop ads on top of DesktopLoad, which holds the loaded flag, the last request
 * and a generation counter behind a mutex. A load's result arrives on the network's thread, while
 * showing goes through the core's DesktopAdLayer. A filled banner posts itself to the main loop
 * and appears unless hidden or destroyed. Full-screen and rewarded ads wait for show(), which uses
 * the fill up, so each further showing needs another load().
 */
#include "platform/ads/desktop_ads.h"

#include "engine/log.h"
#include "platform/ads/desktop_ad_core.h"
#include "platform/ads/desktop_ad_layer.h"

namespace platform::ads {

namespace {

// Where a full-screen ad can go on screen, or why it cannot: logged, as a real SDK would.
DesktopAdLayer* freeLayer(DesktopAdCore& core, const AdObject& ad, bool loaded) {
    if (!loaded) {
        core.log().warning("Desktop ad network: ad unit " + ad.adUnitId() +
                           " has no loaded ad to show");
        return nullptr;
    }
    DesktopAdLayer* layer = core.layer();
    // One creative at a time: present() would overwrite the current presentation without asking.
    if (layer == nullptr || layer->isPresenting()) {
        core.log().warning("Desktop ad network: cannot show ad unit " + ad.adUnitId() +
                           " now: another ad is on screen or there is no screen for ads");
        return nullptr;
    }
    return layer;
}

} // namespace

void DesktopLoad::start(AdObject& ad, const AdRequest& request, std::function<void()> onFilled) {
    auto core = core_.lock();
    if (!core) {
        return;
    }
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        request_ = request;
        loaded_ = false;
        // Each load takes its own number, and the task below carries it. If load 1 is pending when
        // load 2 starts, generation_ is 2 and finish(1) is refused.
        generation = ++generation_;
    }
    // Weak, so a pending load does not keep an ad alive that the game has released; its result is
    // then dropped.
    std::weak_ptr<AdObject> weakAd = ad.shared_from_this();
    DesktopAdCore* network = core.get();
    core->afterLatency([this, weakAd, network, generation, onFilled] {
        // Holding the ad keeps `this` (one of its members) alive while the result goes out.
        auto held = weakAd.lock();
        if (!held) {
            return;
        }
        bool filled = network->drawFill();
        // Nothing is fired for a load that was replaced or cancelled. The flag is recorded before
        // any event, so a handler that asks isLoaded() sees the new result.
        if (!finish(generation, filled)) {
            return;
        }
        if (!filled) {
            held->onFailedToLoad.fire(held, {.message = "No fill", .reward = {}});
            return;
        }
        if (onFilled) {
            onFilled();
        }
        held->onLoaded.fire(held, {});
    });
}

bool DesktopLoad::finish(uint64_t generation, bool filled) {
    std::lock_guard lock(mutex_);
    if (generation != generation_) {
        return false;
    }
    loaded_ = filled;
    return true;
}

void DesktopLoad::cancel() {
    std::lock_guard lock(mutex_);
    // Moving the number on without starting a load makes the pending one's result void.
    ++generation_;
    loaded_ = false;
}

bool DesktopLoad::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void DesktopLoad::consume() {
    std::lock_guard lock(mutex_);
    // Leaves generation_ alone: using up a fill does not void a load.
    loaded_ = false;
}

AdRequest DesktopLoad::request() const {
    std::lock_guard lock(mutex_);
    return request_;
}

DesktopBanner::DesktopBanner(std::weak_ptr<DesktopAdCore> core, std::string adUnitId,
                             BannerSize size, BannerPosition position)
    : BannerAd(std::move(adUnitId), size, position), load_(std::move(core)) {}

void DesktopBanner::load(const AdRequest& request) {
    if (destroyed_) {
        return;
    }
    std::weak_ptr<AdObject> weakSelf = shared_from_this();
    auto core = load_.core();
    DesktopAdCore* network = core.get();
    load_.start(*this, request, [weakSelf, network] {
        // A loaded banner goes on screen by itself, from the main loop.
        network->onMainLoop([weakSelf] {
            if (auto self = weakSelf.lock()) {
                static_cast<DesktopBanner&>(*self).putOnScreen();
            }
        });
    });
}

void DesktopBanner::putOnScreen() {
    auto core = load_.core();
    // Reached both from show() and from a finished load, so every condition is checked again here:
    // the banner may have been hidden, destroyed or reloaded since the fill.
    if (!core || destroyed_ || !wanted_ || !load_.loaded() || core->layer() == nullptr) {
        return;
    }
    core->layer()->showBanner(*this);
}

void DesktopBanner::show() {
    wanted_ = true;
    putOnScreen();
}

void DesktopBanner::hide() {
    // Remembered even when there is no layer, so a load that finishes later does not bring the
    // banner up. The fill is kept, and show() can put it back without a new load.
    wanted_ = false;
    if (auto core = load_.core(); core && core->layer() != nullptr) {
        core->layer()->hideBanner(*this);
    }
}

void DesktopBanner::destroy() {
    // Set first, so that from here on load() and putOnScreen() do nothing; hide() then takes down
    // a banner already showing.
    destroyed_ = true;
    load_.cancel();
    hide();
}

DesktopFullScreenAd::DesktopFullScreenAd(std::weak_ptr<DesktopAdCore> core, std::string adUnitId)
    : FullScreenAd(std::move(adUnitId)), load_(std::move(core)) {}

void DesktopFullScreenAd::show() {
    auto core = load_.core();
    if (!core) {
        return;
    }
    DesktopAdLayer* layer = freeLayer(*core, *this, load_.loaded());
    if (layer == nullptr) {
        return;
    }
    // The stored request survives this, so it can still be read for the presentation below.
    load_.consume();
    auto self = std::static_pointer_cast<FullScreenAd>(shared_from_this());
    // The layer's shared pointer keeps the ad alive while it is on screen, even if the game lets
    // go of it.
    layer->present({.ad = self, .request = load_.request(), .onWatched = {}});
    std::weak_ptr<FullScreenAd> weakSelf = self;
    core->soon([weakSelf] {
        if (auto ad = weakSelf.lock()) {
            ad->onOpening.fire(ad, {});
        }
    });
}

DesktopRewardedAd::DesktopRewardedAd(std::weak_ptr<DesktopAdCore> core, std::string adUnitId)
    : RewardedAd(std::move(adUnitId)), load_(std::move(core)) {}

void DesktopRewardedAd::show() {
    auto core = load_.core();
    if (!core) {
        return;
    }
    DesktopAdLayer* layer = freeLayer(*core, *this, load_.loaded());
    if (layer == nullptr) {
        return;
    }
    load_.consume();
    auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
    std::weak_ptr<RewardedAd> weakSelf = self;
    std::weak_ptr<DesktopAdCore> weakCore = core;
    // Called by the layer on the main loop once the countdown has run out.
    auto onWatched = [weakSelf, weakCore] {
        if (auto network = weakCore.lock()) {
            network->soon([weakSelf] {
                if (auto ad = weakSelf.lock()) {
                    ad->onUserEarnedReward.fire(
                        ad, {.message = "", .reward = {.type = "reward", .amount = 1.0}});
                }
            });
        }
    };
    layer->present({.ad = self, .request = load_.request(), .onWatched = onWatched});
    core->soon([weakSelf] {
        if (auto ad = weakSelf.lock()) {
            ad->onOpening.fire(ad, {});
        }
    });
}

} // namespace platform::ads
