/*
 * Draws the desktop network's ads with scene elements: a banner strip, and a full-screen creative
 * that can carry a reward countdown. awake() registers the layer with the shared core, and the ads
 * find it there to call showBanner() or present(). While a rewarded ad is up, update() compares
 * engine time with rewardSeconds and calls onWatched once. close() drops the presentation, so
 * closing early forfeits the reward.
 */
#include "platform/ads/desktop_ad_layer.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "platform/ads/desktop_ad_core.h"

#include <cmath>

namespace platform::ads {

namespace {

std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
    if (auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

void setText(engine::Label* label, std::string text) {
    if (label != nullptr) {
        label->setText(std::move(text));
    }
}

void setShown(engine::Element* element, bool shown) {
    if (element != nullptr) {
        element->setActive(shown);
    }
}

} // namespace

DesktopAdLayer::~DesktopAdLayer() {
    // Another layer may have registered since, so only this layer's own registration is cleared.
    if (core && core->layer() == this) {
        core->setLayer(nullptr);
    }
}

void DesktopAdLayer::awake() {
    if (core) {
        core->setLayer(this);
    }
    setShown(banner, false);
    setShown(fullScreen, false);
}

bool DesktopAdLayer::isBannerOnScreen() const {
    return banner != nullptr && banner->activeSelf() && !bannerOnScreen_.expired();
}

void DesktopAdLayer::showBanner(const BannerAd& ad) {
    bannerOnScreen_ = ad.weak_from_this();
    setText(bannerText, ad.adUnitId());
    setShown(banner, true);
    bringToFront();
}

void DesktopAdLayer::hideBanner(const BannerAd& ad) {
    // Ignores an ad that is not the one showing: if banner B has replaced A, hiding A leaves B on
    // screen.
    if (bannerOnScreen_.lock().get() != &ad) {
        return;
    }
    bannerOnScreen_.reset();
    setShown(banner, false);
}

void DesktopAdLayer::present(Presentation presentation) {
    presenting_ = std::move(presentation);
    shownAt_ = engine().time();
    rewardGiven_ = false;
    setText(adUnitText, presenting_.ad->adUnitId());
    setText(personalisationText,
            presenting_.request.nonPersonalized ? textNonPersonalised : textPersonalised);
    // A callback is what marks the ad as rewarded; an empty one keeps the reward panel hidden.
    bool rewarded = static_cast<bool>(presenting_.onWatched);
    setShown(rewardPanel, rewarded);
    if (rewarded) {
        showCountdown();
    }
    setShown(fullScreen, true);
    bringToFront();
}

void DesktopAdLayer::close() {
    presenting_ = {};
    setShown(fullScreen, false);
}

void DesktopAdLayer::update() {
    if (!isPresenting() || !presenting_.onWatched || rewardGiven_) {
        return;
    }
    if (engine().time() - shownAt_ < rewardSeconds) {
        showCountdown();
        return;
    }
    // Makes later frames return early, so onWatched runs once per presentation.
    rewardGiven_ = true;
    setText(countdownText, textRewardEarned);
    presenting_.onWatched();
}

void DesktopAdLayer::showCountdown() {
    // Rounds up so the count starts full: with rewardSeconds at 5, 0 s elapsed shows 5, and 1.2 s
    // elapsed leaves 3.8, shown as 4.
    double left = std::ceil(rewardSeconds - (engine().time() - shownAt_));
    std::string seconds = std::to_string(static_cast<int>(left < 0.0 ? 0.0 : left));
    std::string text = replaced(textRewardIn, "{seconds}", seconds);
    if (countdownText != nullptr && countdownText->text() != text) {
        countdownText->setText(text);
    }
}

// Ads are drawn over everything the game has put on the canvas, pop-ups included.
void DesktopAdLayer::bringToFront() {
    if (engine::Element* parent = element().parent()) {
        element().setSiblingIndex(parent->childCount() - 1);
    }
}

} // namespace platform::ads
