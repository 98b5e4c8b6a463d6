#pragma once

#include <string>

namespace engine {
class Config;
}

// Start-up checks of the program that need no window. Each returns "" or a message for the
// user that names the file or folder at fault.

// Creates the data folder if needed.
std::string prepareDataFolder(const std::string& folder);
// The defaults from <resources>/config, then the overrides of the --config file ("" for none).
std::string loadConfiguration(engine::Config& config, const std::string& resourcesRoot,
                              const std::string& overridesFile);
// At least one tile picture must be there, or there is no game to show.
std::string checkTileImages(const std::string& resourcesRoot);
