/*
 * Turns a package name into a store web address and opens it, logging a refused name or a failed
 * opening instead of reporting it to the caller.
 */
#include "platform/store/store_opener.h"

#include "engine/log.h"
#include "engine/url_opener.h"
#include "platform/android/package_name.h"

namespace platform::store {

std::unique_ptr<StoreOpener> StoreOpener::instance;

StoreOpener& StoreOpener::shared() {
    if (!instance) {
        // make_unique builds the object from outside the class, so the constructor is public and
        // the private Key restricts its use.
        instance = std::make_unique<StoreOpener>(Key{});
    }
    return *instance;
}

std::string StoreOpener::storePageUrl(const std::string& packageId) {
    // Appended unescaped: openAppInStore has already limited the name to letters, digits,
    // underscores and dots.
    return "https://play.google.com/store/apps/details?id=" + packageId;
}

void StoreOpener::openAppInStore(const std::string& packageId, engine::UrlOpener& opener,
                                 engine::Log& log) {
    if (!android::isPackageName(packageId)) {
        log.error("Store: \"" + packageId + "\" is not an Android package name; no page opened");
        return;
    }
    if (!opener.open(storePageUrl(packageId))) {
        log.warning("Store: the page of " + packageId + " could not be opened");
    }
}

} // namespace platform::store
