/*
 * Creates the desktop banner, full-screen and rewarded ads around one shared DesktopAdCore, which
 * also delays the answer to initialize().
 */
#include "platform/ads/desktop_ad_network.h"

#include "platform/ads/desktop_ad_core.h"
#include "platform/ads/desktop_ads.h"

namespace platform::ads {

DesktopAdNetwork::DesktopAdNetwork(engine::Engine& engine, DesktopAdSettings settings)
    : core_(std::make_shared<DesktopAdCore>(engine, settings)) {}

DesktopAdNetwork::~DesktopAdNetwork() = default;

void DesktopAdNetwork::initialize(InitializationHandler onComplete) {
    // Start-up takes the same delayed path as a load but draws no fill, so the one adapter is
    // reported Ready whatever the fill rate.
    core_->afterLatency([onComplete = std::move(onComplete)] {
        onComplete({{.name = kAdapterName, .state = AdapterState::Ready}});
    });
}

std::shared_ptr<BannerAd> DesktopAdNetwork::createBanner(const std::string& adUnitId,
                                                         BannerSize size, BannerPosition position) {
    // The ad keeps only a weak reference to the core, so holding a banner does not keep the
    // network alive.
    return std::make_shared<DesktopBanner>(core_, adUnitId, size, position);
}

std::shared_ptr<FullScreenAd> DesktopAdNetwork::createFullScreenAd(const std::string& adUnitId) {
    return std::make_shared<DesktopFullScreenAd>(core_, adUnitId);
}

std::shared_ptr<RewardedAd> DesktopAdNetwork::createRewardedAd(const std::string& adUnitId) {
    return std::make_shared<DesktopRewardedAd>(core_, adUnitId);
}

} // namespace platform::ads
