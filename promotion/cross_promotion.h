#pragma once

#include "engine/component.h"
#include "platform/android/android_bridge.h"
#include "promotion/link.h"
#include "promotion/promotion_settings.h"
#include "promotion/publisher_server.h"
#include "promotion/rank_draw.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Label;
} // namespace engine

namespace promotion {

// The cross-promotion panel and its catalogue: fetches the publisher's ranking feed every
// 5 seconds while online, and shows three of its apps, drawn by rank, in the left, center and
// right slot (the panel's children 0, 1 and 2). A press opens the app's store page.
class CrossPromotion : public engine::Component {
  public:
    void awake() override;

    // Parses `values` into `links` and hands a catalogue of 4 or more apps to the panel.
    void dataFromJSon();
    // True when the device has a launchable app with that package id.
    bool _CheckIfAppInstalled(const std::string& appId);

    void pressLeft();
    void pressCenter();
    void pressRight();
    void pressLeftDefault();
    void pressCenterDefault();
    void pressRightDefault();
    void _likeButton();
    void _tweetButton();

  private:
    // The parts of a slot that the panel addresses, found at creation.
    struct Slot {
        engine::Button* button = nullptr;
        engine::Image* icon = nullptr;
        engine::Label* name = nullptr;
        engine::Button* freeButton = nullptr;
        engine::Label* freeLabel = nullptr;
    };
    using Handler = void (CrossPromotion::*)();

    // Catalogue.
    engine::Sequence checkForInternetEvery5Seconds();
    engine::Sequence GetjSonData();
    // Whether a record of the feed may be shown here. May throw BridgeError.
    bool isPromotable(const Link& record);

    // Panel.
    bool ChooseRate();
    engine::Sequence downloadTextures();
    bool checkPackageAppIsPresent(const std::string& package);
    bool findSlots();
    void setTexts();
    void bindSlots(const std::array<Handler, 3>& handlers);
    void openChosen(int position, const char* slotName);
    void openStorePage(const std::string& package);
    void openAddress(const std::string& url);

    // Catalogue fields.
    float timeToRefresh = 5.0f;
    std::string myLink;
    std::string language = "EN";
    std::string values;
    std::optional<std::vector<Link>> links;

    // Panel fields.
    RankDraw ranks;
    int app1 = 0;
    int app2 = 1;
    int app3 = 2;
    engine::Label* txtTarnwickOtherApps = nullptr;

    std::array<Slot, 3> slots_{};
    // Why the response being parsed has no body, for the log.
    std::string requestError_;
    engine::CanvasGroup* group_ = nullptr;
    PromotionSettings settings_;
    std::optional<PublisherServer> server_;
    std::optional<platform::android::AndroidBridge> bridge_;
};

} // namespace promotion
