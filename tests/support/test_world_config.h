#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

inline void TestWorld::loadConfigDefaults() {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(resourceDir()) / "config";
    if (!fs::is_directory(folder)) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Each file holds one area, named after the file.
        std::string wrapped = "{\"" + entry.path().stem().string() + "\": " + text.str() + "}";
        std::string error = services.config.loadDefaults(wrapped, entry.path().string());
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
    }
}

} // namespace testing_support
