#pragma once

#include "platform/ads/ads_sdk.h"
#include "platform/ads/desktop_ad_settings.h"

#include <memory>

namespace engine {
class Engine;
} // namespace engine

namespace platform::ads {

class DesktopAdCore;

// An ad network for the desktop build that a player actually sees. Loads come back after the
// configured latency on the network's own thread, filled at the configured rate; the ads are
// drawn by a DesktopAdLayer sharing core().
class DesktopAdNetwork : public AdsSdk {
  public:
    static constexpr const char* kAdapterName = "DesktopAdNetwork";

    DesktopAdNetwork(engine::Engine& engine, DesktopAdSettings settings);
    ~DesktopAdNetwork() override;

    const std::shared_ptr<DesktopAdCore>& core() const { return core_; }

    void initialize(InitializationHandler onComplete) override;
    std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, BannerSize size,
                                           BannerPosition position) override;
    std::shared_ptr<FullScreenAd> createFullScreenAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;

  private:
    std::shared_ptr<DesktopAdCore> core_;
};

} // namespace platform::ads
