/*
 * Prepares the folder, configuration and pictures a run depends on, reporting failures as text
 * instead of exceptions from the file system calls, which take an error_code.
 */
#include "app/startup.h"

#include "engine/config.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string prepareDataFolder(const std::string& folder) {
    if (folder.empty()) {
        return "no data folder: pass --data-dir DIR";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that already exists is no error for create_directories, so repeated runs pass.
    if (ec || !fs::is_directory(folder, ec)) {
        return "cannot use the data folder " + folder + ": " +
               (ec ? ec.message() : std::string("not a folder"));
    }
    return "";
}

std::string loadConfiguration(engine::Config& config, const std::string& resourcesRoot,
                              const std::string& overridesFile) {
    std::string error = config.loadDefaultsFolder((fs::path(resourcesRoot) / "config").string());
    // Without an overrides file this returns "", the success value.
    if (!error.empty() || overridesFile.empty()) {
        return error;
    }
    std::error_code ec;
    if (!fs::is_regular_file(overridesFile, ec)) {
        return overridesFile + ": no such configuration file";
    }
    std::ifstream in(overridesFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes: inserting no characters sets the fail bit of `text`, not of `in`.
    if (!in) {
        return overridesFile + ": cannot be read";
    }
    return config.applyOverrides(text.str(), overridesFile);
}

std::string checkTileImages(const std::string& resourcesRoot) {
    fs::path folder = fs::path(resourcesRoot) / "Sprites" / "Theme0";
    std::error_code ec;
    // If the folder cannot be opened the iterator equals `end`, so that case gets the same message
    // as a folder without pictures.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("DOMINO_", 0) == 0 && it->path().extension() == ".png") {
            return "";
        }
    }
    return "no tile images (DOMINO_*.png) in " + folder.string() +
           ": run tools/tilegen to make them";
}
