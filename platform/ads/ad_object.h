#pragma once

#include "platform/ads/ad_event.h"

#include <memory>
#include <string>

namespace platform::ads {

// An ad of one ad unit, created by the SDK. Its load result arrives as an event.
class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    explicit AdObject(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    virtual void load(const AdRequest& request) = 0;

    AdEvent onLoaded;
    AdEvent onFailedToLoad;

  private:
    std::string adUnitId_;
};

// A banner: once loaded the SDK puts it on screen by itself.
class BannerAd : public AdObject {
  public:
    BannerAd(std::string adUnitId, BannerSize size, BannerPosition position)
        : AdObject(std::move(adUnitId)), size_(size), position_(position) {}
    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }
    virtual void show() = 0;
    virtual void hide() = 0;
    // Takes it off screen for good and drops a load in flight: no event follows.
    virtual void destroy() = 0;

  private:
    BannerSize size_;
    BannerPosition position_;
};

// A full-screen (interstitial) ad: shown once, after it has loaded.
class FullScreenAd : public AdObject {
  public:
    using AdObject::AdObject;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    AdEvent onOpening;
};

// A rewarded ad: like a full-screen ad, and it reports the reward once watched.
class RewardedAd : public AdObject {
  public:
    using AdObject::AdObject;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    AdEvent onOpening;
    AdEvent onUserEarnedReward;
};

} // namespace platform::ads
