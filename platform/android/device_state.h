#pragma once

#include <string>
#include <vector>

namespace platform::android {

// Which bridge call fails, so that the callers' failure handling can be exercised on the desktop.
enum class BridgeFault { None, CurrentActivity, PackageManager, LaunchIntent, InstalledPackages };

// What the desktop stands in for the device: its installed packages (this game's own among them).
struct DeviceState {
    std::vector<std::string> installedPackages;
    BridgeFault fault = BridgeFault::None;

    bool isInstalled(const std::string& package) const;
    // Throws BridgeError when `call` is the configured fault.
    void failIf(BridgeFault call, const char* what) const;
};

} // namespace platform::android
