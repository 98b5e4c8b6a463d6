/*
 * Imitates the package queries of Android on top of one shared DeviceState, going from activity to
 * package manager to intent or list, with a configured fault thrown before any answer is worked
 * out.
 */
#include "platform/android/package_manager.h"

#include "platform/android/bridge_error.h"

namespace platform::android {

int PackageList::size() const {
    return static_cast<int>(names_.size());
}

PackageInfo PackageList::get(int index) const {
    // Tested before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= size()) {
        throw BridgeError("android bridge: package list index " + std::to_string(index) +
                          " out of range");
    }
    return PackageInfo{names_[static_cast<size_t>(index)]};
}

std::optional<Intent> PackageManager::getLaunchIntentForPackage(const std::string& package) const {
    device_->failIf(BridgeFault::LaunchIntent, "getLaunchIntentForPackage");
    if (!device_->isInstalled(package)) {
        return std::nullopt;
    }
    return Intent{package};
}

PackageList PackageManager::getInstalledPackages(int /*flags*/) const {
    device_->failIf(BridgeFault::InstalledPackages, "getInstalledPackages");
    // The list gets its own copy of the names, so its size stays fixed while it is read.
    return PackageList(device_, device_->installedPackages);
}

PackageManager Activity::getPackageManager() const {
    device_->failIf(BridgeFault::PackageManager, "getPackageManager");
    return PackageManager(device_);
}

} // namespace platform::android
