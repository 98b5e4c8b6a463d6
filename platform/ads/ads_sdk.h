#pragma once

#include "platform/ads/ad_object.h"
#include "platform/ads/ad_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ads {

// A mobile ads SDK, as far as the game uses one. Its callbacks may come from any thread.
class AdsSdk {
  public:
    using InitializationHandler = std::function<void(const std::vector<AdapterStatus>& adapters)>;

    virtual ~AdsSdk() = default;
    virtual void initialize(InitializationHandler onComplete) = 0;
    virtual std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, BannerSize size,
                                                   BannerPosition position) = 0;
    virtual std::shared_ptr<FullScreenAd> createFullScreenAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
};

} // namespace platform::ads
