/*
 * Keeps the promotion catalogue up to date and decides when the panel may use it. awake prepares
 * settings, slots and default buttons, then starts a loop that checks the network and launches a
 * fetch on each online turn. A fetch stores the body in values, and dataFromJSon turns it into
 * links, dropping apps that are already installed. A large enough catalogue goes on to ChooseRate
 * and downloadTextures, which live in the panel's source file and share the same fields.
 */
#include "promotion/cross_promotion.h"

#include "engine/element.h"
#include "engine/services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "platform/android/bridge_error.h"
#include "platform/android/package_name.h"
#include "promotion/feed_parser.h"

namespace promotion {

namespace {

// One more than the three slots: a catalogue of exactly 3 promotable apps still hides the panel.
constexpr size_t kLeastCatalogue = 4;

} // namespace

void CrossPromotion::awake() {
    engine::Services& world = services();
    settings_ = PromotionSettings::fromConfig(world.config);
    bridge_.emplace(world.config);
    std::string hostError;
    server_ = PublisherServer::parse(settings_.host, &hostError);
    if (server_) {
        myLink = server_->feedUrl();
        // Both kinds of request are limited to the scheme of the configured host.
        settings_.feedRequest.allowedSchemes = {server_->scheme()};
        settings_.iconRequest.allowedSchemes = {server_->scheme()};
    } else {
        world.log.error("Promotion: promotion.host " + hostError +
                        "; the ranking feed cannot be fetched");
    }
    group_ = element().getComponent<engine::CanvasGroup>();
    // Later code uses group_ and the slot pointers without null checks, so nothing may be bound or
    // started when one is absent.
    if (group_ == nullptr || !findSlots()) {
        world.log.error("Promotion: the panel \"" + element().name() +
                        "\" lacks its group or its three slots; it stays as it is");
        return;
    }

    // The default presses open configured packages and need no catalogue, so the buttons work
    // before the first feed arrives. downloadTextures replaces them once three apps are showing.
    bindSlots({&CrossPromotion::pressLeftDefault, &CrossPromotion::pressCenterDefault,
               &CrossPromotion::pressRightDefault});
    // The header is optional; setTexts skips it when it was not found.
    if (engine::Element* header = element().findChild("txt_otherApps")) {
        txtTarnwickOtherApps = header->getComponent<engine::Label>();
    }
    ranks = RankDraw();
    // Also picks the feed language, so it comes before the sequence that fetches the feed.
    setTexts();
    startSequence(checkForInternetEvery5Seconds());
}

engine::Sequence CrossPromotion::checkForInternetEvery5Seconds() {
    // One check per turn of the loop; it ends with the panel, like every sequence of it.
    for (;;) {
        if (services().reachability.reachable()) {
            group_->setInputEnabled(true);
            group_->setAlpha(1.0f);
            // Started, not awaited: a request that takes 7 seconds is still open when the next
            // turn begins after 5.
            startSequence(GetjSonData());
        } else {
            group_->setInputEnabled(false);
            group_->setAlpha(0.0f);
        }
        co_await engine::WaitSeconds{timeToRefresh};
    }
}

engine::Sequence CrossPromotion::GetjSonData() {
    engine::Services& world = services();
    if (!world.http) {
        world.log.error("Promotion: no HTTP client; the ranking feed cannot be fetched");
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = world.http->get(myLink, settings_.feedRequest);
    // The lambda holds its own reference to the request, and the local one keeps the response
    // below valid after the wait.
    co_await engine::WaitUntil{[request] { return request->done(); }};
    const engine::HttpResponse& response = request->response();
    // Set just for the parse below and cleared after it, so a later direct call of dataFromJSon
    // cannot report an old failure. Nothing suspends in between, so an overlapping fetch cannot
    // swap values halfway.
    requestError_ = response.networkError ? response.errorText : "";
    values = response.body;
    dataFromJSon();
    requestError_.clear();
}

void CrossPromotion::dataFromJSon() {
    engine::Log& log = services().log;
    // The previous catalogue goes before parsing starts. A failed parse therefore leaves an empty
    // or shorter list, while app1 to app3 may still come from an earlier draw; users of those
    // positions check them against the current size.
    links.emplace();
    std::string jsonError;
    std::optional<nlohmann::json> document = parseFeedDocument(values, &jsonError);
    if (!document) {
        log.error("Promotion: the ranking feed from " + myLink + " is not JSON: " + jsonError);
        return;
    }
    if (!services().reachability.reachable()) {
        element().child(0).setActive(false);
        log.warning("Promotion: the network was lost before the ranking feed was read; "
                    "the left slot is hidden");
        return;
    }
    FeedEntries entries = readFeedEntries(*document, language);
    // A bridge failure in isPromotable stops the whole reading, because without the package
    // manager no further entry can be judged.
    try {
        for (Link& record : entries.records) {
            if (isPromotable(record)) {
                links->push_back(std::move(record));
            }
        }
    } catch (const platform::android::BridgeError& failure) {
        log.error("Promotion: the ranking feed from " + myLink +
                  " was not read to the end: " + failure.what());
        return;
    }
    // Entries ahead of the faulty one are already in links by now, but an incomplete feed never
    // leads to a new draw.
    if (!entries.complete()) {
        // A failed request leaves an empty body: say why it is empty.
        std::string why = requestError_.empty() || !values.empty()
                              ? entries.error
                              : "the request failed (" + requestError_ + ")";
        log.error("Promotion: the ranking feed from " + myLink + " is not usable: " + why);
        return;
    }
    if (links->size() >= kLeastCatalogue) {
        if (ChooseRate()) {
            startSequence(downloadTextures());
        }
        return;
    }
    log.info("Promotion: the ranking feed holds " + std::to_string(links->size()) +
             " promotable apps, too few for the panel; it is hidden for this run");
    element().setActive(false);
}

bool CrossPromotion::isPromotable(const Link& record) {
    const std::string& package = record.BundelIdA();
    // This is the text "null"; a JSON null has already been refused by readEntry.
    if (package.empty() || package == "null") {
        return false;
    }
    if (!platform::android::isPackageName(package)) {
        // Kept, as the feed asks, but the name never reaches the bridge or the store.
        services().log.warning("Promotion: ranking feed entry \"" + record.Name() + "\" has \"" +
                               package +
                               "\", which is not an Android package name; its store "
                               "page cannot be opened");
        return true;
    }
    return !_CheckIfAppInstalled(package);
}

bool CrossPromotion::_CheckIfAppInstalled(const std::string& appId) {
    // isPromotable has checked this too, but the method is public and may be called with any text.
    if (!platform::android::isPackageName(appId)) {
        return false;
    }
    // Only the launch-intent query is answered with "not installed" when it fails.
    platform::android::PackageManager packageManager =
        bridge_->currentActivity().getPackageManager();
    // A failed query counts as not installed, so the app stays promotable. A failure to get the
    // package manager happens outside this try and reaches dataFromJSon.
    try {
        return packageManager.getLaunchIntentForPackage(appId).has_value();
    } catch (const platform::android::BridgeError&) {
        return false;
    }
}

} // namespace promotion
