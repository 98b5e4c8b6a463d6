/*
 * Shows the drawn apps in the three slots and answers the presses. findSlots collects the widgets
 * once, and bindSlots gives them either the default handlers or those of the drawn apps. After a
 * usable feed, ChooseRate draws three positions in links, and downloadTextures loads their icons
 * one after another before it switches the buttons over. A press then looks its position up in
 * links again and passes the package name to the store opener. Since links can be replaced while a
 * download waits, positions are checked at each use.
 */
#include "promotion/cross_promotion.h"

#include "engine/element.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "platform/store/store_opener.h"

namespace promotion {

namespace {

const char* const kFacebookApp = "com.facebook.katana";
// Indexed like slots_, the handler arrays and the default packages: 0 is left, 1 center, 2 right.
const char* const kSlotNames[3] = {"left", "center", "right"};
// Two lines under an icon; a feed's name of any length must not cost a frame to lay out.
constexpr size_t kMaxShownCharacters = 48;

// The name as the slot shows it: at most kMaxShownCharacters characters (UTF-8), then "…".
std::string shownName(const std::string& name) {
    size_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é" is one
        // character although it takes two bytes.
        bool startsCharacter = (static_cast<unsigned char>(name[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > kMaxShownCharacters) {
            // i is the first byte of the 49th character, so the cut cannot split a character. A
            // name of exactly 48 characters is returned whole.
            return name.substr(0, i) + "\u2026";
        }
    }
    return name;
}

} // namespace

// Expects a fixed layout: each slot element carries the button and the icon, its child 0 the name
// label, and its child 1 the free button, whose own child 0 is the label. False leaves slots_
// partly filled, which is why awake stops there.
bool CrossPromotion::findSlots() {
    if (element().childCount() < slots_.size()) {
        return false;
    }
    for (size_t k = 0; k < slots_.size(); ++k) {
        engine::Element& slotElement = element().child(k);
        Slot& slot = slots_[k];
        slot.button = slotElement.getComponent<engine::Button>();
        slot.icon = slotElement.getComponent<engine::Image>();
        // Must come before child(0) and child(1) are asked for.
        if (slotElement.childCount() < 2) {
            return false;
        }
        slot.name = slotElement.child(0).getComponent<engine::Label>();
        engine::Element& freeElement = slotElement.child(1);
        slot.freeButton = freeElement.getComponent<engine::Button>();
        if (freeElement.childCount() > 0) {
            slot.freeLabel = freeElement.child(0).getComponent<engine::Label>();
        }
        // freeLabel is still null here when the free button has no child, so that case is refused
        // as well.
        if (!slot.button || !slot.icon || !slot.name || !slot.freeButton || !slot.freeLabel) {
            return false;
        }
    }
    return true;
}

// Call it only after findSlots has succeeded, since the free labels are used unchecked.
void CrossPromotion::setTexts() {
    bool french = services().language.isFrench();
    if (txtTarnwickOtherApps != nullptr) {
        txtTarnwickOtherApps->setText(french ? "LES APPS TARNWICK" : "TARNWICK'S OTHER APPS");
    }
    for (Slot& slot : slots_) {
        slot.freeLabel->setText(french ? "GRATUIT" : "FREE");
    }
    // Not just a display choice: readFeedEntries looks for a feed member with exactly this name.
    language = french ? "FR" : "EN";
}

// Old handlers are removed first because this runs again after every completed download.
// Otherwise, after three rounds, one press would open three store pages. The icon button and the
// free button of a slot get the same handler.
void CrossPromotion::bindSlots(const std::array<Handler, 3>& handlers) {
    for (Slot& slot : slots_) {
        slot.button->removeAllHandlers();
    }
    for (Slot& slot : slots_) {
        slot.freeButton->removeAllHandlers();
    }
    for (size_t k = 0; k < slots_.size(); ++k) {
        // The handler is copied into the lambda because the array belongs to the caller and is
        // gone after the call.
        slots_[k].button->addHandler([this, handler = handlers[k]] { (this->*handler)(); });
    }
    for (size_t k = 0; k < slots_.size(); ++k) {
        slots_[k].freeButton->addHandler([this, handler = handlers[k]] { (this->*handler)(); });
    }
}

// Needs links to be set, which dataFromJSon does before calling. On false, app1 to app3 keep their
// previous values and no icons are loaded.
bool CrossPromotion::ChooseRate() {
    ranks = RankDraw(*links);
    // The draws must give three different positions of positive weight.
    if (ranks.positionCount() < 3) {
        services().log.error("Promotion: only " + std::to_string(ranks.positionCount()) + " of " +
                             std::to_string(links->size()) +
                             " apps of the ranking feed have a rank that can be drawn; three are "
                             "needed, so the panel keeps its apps");
        return false;
    }
    engine::Random& random = services().random;
    // The results are indexes into links. Each later draw excludes the earlier ones: if app1 is 4,
    // app2 cannot be 4, and app3 can be neither of the two, so no app fills two slots.
    app1 = ranks.drawExcluding(random, {});
    const std::array<int, 1> first{app1};
    app2 = ranks.drawExcluding(random, first);
    const std::array<int, 2> firstTwo{app1, app2};
    app3 = ranks.drawExcluding(random, firstTwo);
    return true;
}

// Any failure ends the sequence before the final bindSlots, so the buttons keep the handlers they
// had, while slots already updated keep their new icon and name.
engine::Sequence CrossPromotion::downloadTextures() {
    engine::Services& world = services();
    for (size_t k = 0; k < slots_.size(); ++k) {
        // Read afresh for each slot, because a newer feed may have been parsed and drawn from
        // during the previous wait.
        int position = k == 0 ? app1 : (k == 1 ? app2 : app3);
        if (!links || position < 0 || static_cast<size_t>(position) >= links->size()) {
            world.log.error(std::string("Promotion: the ") + kSlotNames[k] +
                            " slot's app is no longer in the catalogue; its icon is not loaded");
            co_return;
        }
        // A copy, not a reference: the waits below give another fetch time to replace links, and
        // the name is still needed after them.
        Link entry = (*links)[static_cast<size_t>(position)];
        std::optional<std::string> address =
            server_ ? server_->iconUrl(entry.IconAndroid()) : std::nullopt;
        if (!address || !world.http) {
            world.log.error("Promotion: the icon \"" + entry.IconAndroid() + "\" of \"" +
                            entry.Name() + "\" is not a plain file name; it is not downloaded");
            co_return;
        }
        std::shared_ptr<engine::HttpRequest> request =
            world.http->get(*address, settings_.iconRequest);
        co_await engine::WaitUntil{[request] { return request->done(); }};
        const engine::HttpResponse& response = request->response();
        if (response.networkError) {
            world.log.warning("Promotion: the icon " + *address +
                              " could not be downloaded: " + response.errorText);
            co_return;
        }
        // Only a view of the response body; the local request keeps those bytes alive through the
        // decoding.
        const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
        // Without an image decoder the texture is null and takes the same path as undecodable
        // data.
        std::shared_ptr<engine::Texture> texture =
            world.images ? world.images->decode({bytes, response.body.size()}, *address) : nullptr;
        if (!texture) {
            world.log.warning("Promotion: the icon " + *address + " is not an image");
            co_return;
        }
        engine::Sprite sprite;
        // The size is read here because the texture pointer is moved away a few lines further
        // down.
        sprite.source = engine::Rect{0.0f, 0.0f, static_cast<float>(texture->width),
                                     static_cast<float>(texture->height)};
        sprite.pivot = {0.0f, 0.0f};
        sprite.texture = std::move(texture);
        slots_[k].icon->setSprite(std::move(sprite));
        slots_[k].name->setText(shownName(entry.Name()));
    }
    // Reached only when all three slots show their new app, so a press on a slot now goes by its
    // drawn position.
    bindSlots(
        {&CrossPromotion::pressLeft, &CrossPromotion::pressCenter, &CrossPromotion::pressRight});
    co_await engine::NextFrame{};
}

void CrossPromotion::pressLeft() {
    openChosen(app1, kSlotNames[0]);
}
void CrossPromotion::pressCenter() {
    openChosen(app2, kSlotNames[1]);
}
void CrossPromotion::pressRight() {
    openChosen(app3, kSlotNames[2]);
}
void CrossPromotion::pressLeftDefault() {
    openStorePage(settings_.defaultPackages[0]);
}
void CrossPromotion::pressCenterDefault() {
    openStorePage(settings_.defaultPackages[1]);
}
void CrossPromotion::pressRightDefault() {
    openStorePage(settings_.defaultPackages[2]);
}

// Looks the position up at press time. With position 5 and a catalogue that has since shrunk to 4,
// it logs and opens nothing.
void CrossPromotion::openChosen(int position, const char* slotName) {
    if (!links || position < 0 || static_cast<size_t>(position) >= links->size()) {
        services().log.error(std::string("Promotion: the ") + slotName + " slot's app (position " +
                             std::to_string(position) + ") is not in the catalogue of " +
                             std::to_string(links ? links->size() : 0) +
                             " apps; no store page opened");
        return;
    }
    openStorePage((*links)[static_cast<size_t>(position)].BundelIdA());
}

// Does not check the name itself: openAppInStore does, so a feed entry that isPromotable kept
// despite a malformed name ends there with a log line.
void CrossPromotion::openStorePage(const std::string& package) {
    if (!services().urlOpener) {
        services().log.error("Promotion: no address opener; the store page of " + package +
                             " is not opened");
        return;
    }
    platform::store::StoreOpener::shared().openAppInStore(package, *services().urlOpener,
                                                          services().log);
}

void CrossPromotion::openAddress(const std::string& url) {
    // A missing opener and a refused address end in the same warning.
    if (!services().urlOpener || !services().urlOpener->open(url)) {
        services().log.warning("Promotion: " + url + " could not be opened");
    }
}

// Uses the page id for the installed app and the page name for the web address, so both settings
// are needed.
void CrossPromotion::_likeButton() {
    // A failing bridge is not caught here: the press ends and the engine logs it.
    if (checkPackageAppIsPresent(kFacebookApp)) {
        openAddress("fb://page/" + PublisherServer::percentEncode(settings_.facebookPageId));
    } else {
        openAddress("https://www.facebook.com/" +
                    PublisherServer::percentEncode(settings_.facebookPageName));
    }
}

void CrossPromotion::_tweetButton() {
    openAddress("twitter://user?user_id=" +
                PublisherServer::percentEncode(settings_.twitterUserId));
    openAddress("https://twitter.com/" + PublisherServer::percentEncode(settings_.twitterUserName));
}

// Scans the full list of installed packages instead of asking for a launch intent as
// _CheckIfAppInstalled does, and lets every BridgeError through to the caller.
bool CrossPromotion::checkPackageAppIsPresent(const std::string& package) {
    platform::android::PackageList installed =
        bridge_->currentActivity().getPackageManager().getInstalledPackages(0);
    int size = installed.size();
    for (int i = 0; i < size; ++i) {
        if (installed.get(i).packageName == package) {
            return true;
        }
    }
    return false;
}

} // namespace promotion
