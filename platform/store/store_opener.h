#pragma once

#include <memory>
#include <string>

namespace engine {
class Log;
class UrlOpener;
} // namespace engine

namespace platform::store {

// Opens an app's page in the platform's app store. One shared instance, made on first use.
// Away from a device there is no store app: the store's web page is opened through the
// system's address handler.
class StoreOpener {
    // Only shared() can make one.
    struct Key {
        explicit Key() = default;
    };

  public:
    static StoreOpener& shared();
    explicit StoreOpener(Key) {}
    StoreOpener(const StoreOpener&) = delete;
    StoreOpener& operator=(const StoreOpener&) = delete;

    // Opens the store page of an Android package. A name that is not a package name opens
    // nothing and is logged.
    void openAppInStore(const std::string& packageId, engine::UrlOpener& opener, engine::Log& log);

    // The store's web page of a package.
    static std::string storePageUrl(const std::string& packageId);

  private:
    static std::unique_ptr<StoreOpener> instance;
};

} // namespace platform::store
