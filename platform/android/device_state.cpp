/*
 * Answers two questions about the simulated device: whether an exact package name is on its list,
 * and whether a bridge call is the one set to fail.
 */
#include "platform/android/device_state.h"

#include "platform/android/bridge_error.h"

#include <algorithm>

namespace platform::android {

bool DeviceState::isInstalled(const std::string& package) const {
    return std::find(installedPackages.begin(), installedPackages.end(), package) !=
           installedPackages.end();
}

void DeviceState::failIf(BridgeFault call, const char* what) const {
    if (fault == call) {
        throw BridgeError(std::string("android bridge: ") + what + " failed");
    }
}

} // namespace platform::android
