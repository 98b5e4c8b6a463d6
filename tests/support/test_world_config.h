#pragma once

#include <stdexcept>

namespace testing_support {

inline void TestWorld::loadConfigDefaults() {
    std::string error = services.config.loadDefaultsFolder(resourceDir() + "/config");
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
}

} // namespace testing_support
