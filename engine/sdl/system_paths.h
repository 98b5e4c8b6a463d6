#pragma once

#include <string>

namespace engine::sdl {

// The running program's own path, for finding the resources next to it; "" when unknown.
std::string executablePath(const std::string& programName);
// The per-user folder for settings and logs ($XDG_DATA_HOME/dominoes/ or
// ~/.local/share/dominoes/ on Linux), created if needed; "" when there is none.
std::string userDataFolder();

} // namespace engine::sdl
