#pragma once

#include "platform/ads/ad_object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::ads {

class DesktopAdCore;

// The load cycle shared by the desktop network's ads: load() hands the work to the network's
// thread, which after the latency draws the fill and fires loaded or failed from that thread.
class DesktopLoad {
  public:
    explicit DesktopLoad(std::weak_ptr<DesktopAdCore> core) : core_(std::move(core)) {}
    // Starts a load for `ad`; a newer load makes an older one's result void. `onFilled` runs on
    // the network's thread before the loaded event.
    void start(AdObject& ad, const AdRequest& request, std::function<void()> onFilled = {});
    void cancel();
    bool loaded() const;
    // Showing uses the loaded ad up.
    void consume();
    AdRequest request() const;
    std::shared_ptr<DesktopAdCore> core() const { return core_.lock(); }

  private:
    // Records the result of load number `generation`; false when a newer load made it void.
    bool finish(uint64_t generation, bool filled);

    std::weak_ptr<DesktopAdCore> core_;
    mutable std::mutex mutex_;
    uint64_t generation_ = 0;
    bool loaded_ = false;
    AdRequest request_;
};

class DesktopBanner : public BannerAd {
  public:
    DesktopBanner(std::weak_ptr<DesktopAdCore> core, std::string adUnitId, BannerSize size,
                  BannerPosition position);
    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;
    bool isLoaded() const { return load_.loaded(); }
    AdRequest request() const { return load_.request(); }

  private:
    void putOnScreen();
    DesktopLoad load_;
    std::atomic<bool> destroyed_{false};
    bool wanted_ = true; // main loop only: not hidden by the game
};

class DesktopFullScreenAd : public FullScreenAd {
  public:
    DesktopFullScreenAd(std::weak_ptr<DesktopAdCore> core, std::string adUnitId);
    void load(const AdRequest& request) override { load_.start(*this, request); }
    bool isLoaded() const override { return load_.loaded(); }
    void show() override;

  private:
    DesktopLoad load_;
};

class DesktopRewardedAd : public RewardedAd {
  public:
    DesktopRewardedAd(std::weak_ptr<DesktopAdCore> core, std::string adUnitId);
    void load(const AdRequest& request) override { load_.start(*this, request); }
    bool isLoaded() const override { return load_.loaded(); }
    void show() override;

  private:
    DesktopLoad load_;
};

} // namespace platform::ads
