#pragma once

#include <stdexcept>

namespace testing_support {

inline void TestWorld::loadConfigDefaults() {
    std::string error = services.config.loadDefaultsFolder(resourceDir() + "/config");
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
    // Tests never reach off this machine: the connectivity probe hits a closed loopback port.
    if (services.config.has("ads.probeAddress")) {
        services.config.set("ads.probeAddress", "http://127.0.0.1:9/generate_204");
    }
    if (services.config.has("promotion.host")) {
        services.config.set("promotion.host", "http://127.0.0.1:9");
    }
}

} // namespace testing_support
