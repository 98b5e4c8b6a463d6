#pragma once

#include "platform/android/package_manager.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Config;
class Log;
} // namespace engine

namespace platform::android {

// The native bridge to the Android framework. On the desktop the device is read from the
// configuration: promotion.installedPackages and promotion.ownPackage (always installed), and
// promotion.bridgeFault ("none", "currentActivity", "packageManager", "launchIntent",
// "installedPackages") to make one call fail. Every call may throw BridgeError.
class AndroidBridge {
  public:
    explicit AndroidBridge(const engine::Config& config);
    Activity currentActivity() const;

    // The fault named by a configuration value; nullopt for an unknown name.
    static std::optional<BridgeFault> faultNamed(const std::string& name);

  private:
    // Read at every call: the configuration is the desktop's device and may change under us.
    std::shared_ptr<const DeviceState> readDevice() const;
    const engine::Config& config_;
};

} // namespace platform::android
