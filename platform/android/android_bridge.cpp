/*
 * Stands in for the Android framework by building a DeviceState from the configuration on each
 * currentActivity() call. The configured fault travels inside that state, and the call it names is
 * the one that fails.
 */
#include "platform/android/android_bridge.h"

#include "engine/config.h"
#include "platform/android/bridge_error.h"

namespace platform::android {

AndroidBridge::AndroidBridge(const engine::Config& config) : config_(config) {}

std::optional<BridgeFault> AndroidBridge::faultNamed(const std::string& name) {
    // A missing value and an explicit "none" both mean that no call fails. Names are matched
    // exactly, including case.
    if (name.empty() || name == "none") {
        return BridgeFault::None;
    }
    if (name == "currentActivity") {
        return BridgeFault::CurrentActivity;
    }
    if (name == "packageManager") {
        return BridgeFault::PackageManager;
    }
    if (name == "launchIntent") {
        return BridgeFault::LaunchIntent;
    }
    if (name == "installedPackages") {
        return BridgeFault::InstalledPackages;
    }
    return std::nullopt;
}

std::shared_ptr<const DeviceState> AndroidBridge::readDevice() const {
    auto device = std::make_shared<DeviceState>();
    device->installedPackages = config_.getStringList("promotion.installedPackages");
    std::string own = config_.getString("promotion.ownPackage");
    if (!own.empty() && !device->isInstalled(own)) {
        // Put in front, and only if not yet listed: own package c turns [a, b] into [c, a, b],
        // while own package b leaves the list as it is.
        device->installedPackages.insert(device->installedPackages.begin(), own);
    }
    std::string faultName = config_.getString("promotion.bridgeFault");
    auto fault = faultNamed(faultName);
    if (!fault) {
        // A misspelt fault name is raised as an error, since ignoring it would look like a device
        // without faults.
        throw BridgeError("android bridge: promotion.bridgeFault \"" + faultName +
                          "\" is not a bridge call");
    }
    device->fault = *fault;
    return device;
}

Activity AndroidBridge::currentActivity() const {
    auto device = readDevice();
    device->failIf(BridgeFault::CurrentActivity, "currentActivity");
    return Activity(device);
}

} // namespace platform::android
