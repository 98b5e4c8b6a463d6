#pragma once

#include "platform/android/device_state.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::android {

// What getLaunchIntentForPackage hands back: the intent that starts a package's main activity.
struct Intent {
    std::string package;
};

// One element of getInstalledPackages.
struct PackageInfo {
    std::string packageName;
};

// The list getInstalledPackages returns, read one element at a time as over the bridge.
class PackageList {
  public:
    PackageList(std::shared_ptr<const DeviceState> device, std::vector<std::string> names)
        : device_(std::move(device)), names_(std::move(names)) {}
    int size() const;
    PackageInfo get(int index) const;

  private:
    std::shared_ptr<const DeviceState> device_;
    std::vector<std::string> names_;
};

// The activity's package manager.
class PackageManager {
  public:
    explicit PackageManager(std::shared_ptr<const DeviceState> device)
        : device_(std::move(device)) {}
    // An intent for an installed package, nullopt for any other name.
    std::optional<Intent> getLaunchIntentForPackage(const std::string& package) const;
    PackageList getInstalledPackages(int flags) const;

  private:
    std::shared_ptr<const DeviceState> device_;
};

// The application's current activity.
class Activity {
  public:
    explicit Activity(std::shared_ptr<const DeviceState> device) : device_(std::move(device)) {}
    PackageManager getPackageManager() const;

  private:
    std::shared_ptr<const DeviceState> device_;
};

} // namespace platform::android
