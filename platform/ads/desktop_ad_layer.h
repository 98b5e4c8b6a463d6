#pragma once

#include "engine/component.h"
#include "platform/ads/ad_object.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Element;
class Label;
} // namespace engine

namespace platform::ads {

class DesktopAdCore;

// Where the desktop ad network puts its ads: a strip at the bottom of the screen for the banner,
// and a creative over the whole game for full-screen and rewarded ads, closed by its button.
// The scene builds the elements; this component shows, fills and hides them. Main loop only.
class DesktopAdLayer : public engine::Component {
  public:
    struct Presentation {
        std::shared_ptr<AdObject> ad;
        AdRequest request;
        // Rewarded ads: called once the countdown has run out.
        std::function<void()> onWatched;
    };

    std::shared_ptr<DesktopAdCore> core;
    engine::Element* banner = nullptr;
    engine::Label* bannerText = nullptr;
    engine::Element* fullScreen = nullptr;
    engine::Label* adUnitText = nullptr;
    engine::Label* personalisationText = nullptr;
    engine::Element* rewardPanel = nullptr;
    engine::Label* countdownText = nullptr;
    double rewardSeconds = 5.0;
    std::string textPersonalised;
    std::string textNonPersonalised;
    // "{seconds}" is replaced by the whole seconds left.
    std::string textRewardIn;
    std::string textRewardEarned;

    ~DesktopAdLayer() override;
    void awake() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    bool isPresenting() const { return presenting_.ad != nullptr; }
    // The ad on screen, or nullptr.
    const AdObject* presentedAd() const { return presenting_.ad.get(); }
    bool isBannerOnScreen() const;
    void showBanner(const BannerAd& ad);
    void hideBanner(const BannerAd& ad);
    void present(Presentation presentation);
    // The close button.
    void close();

  private:
    void bringToFront();
    void showCountdown();

    Presentation presenting_;
    double shownAt_ = 0.0;
    bool rewardGiven_ = false;
    std::weak_ptr<const AdObject> bannerOnScreen_;
};

} // namespace platform::ads
