#pragma once

#include <stdexcept>
#include <string>

namespace platform::android {

// A call into the Android framework that raised instead of answering (on a device: a Java
// exception that crossed the native bridge).
class BridgeError : public std::runtime_error {
  public:
    explicit BridgeError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace platform::android
