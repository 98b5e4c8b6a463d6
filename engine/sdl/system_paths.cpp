/*
 * Copies the folder strings SDL allocates into std::string and frees them, giving "" when SDL has
 * none.
 */
#include "engine/sdl/system_paths.h"

#include <SDL.h>

namespace engine::sdl {

std::string executablePath(const std::string& programName) {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return "";
    }
    // SDL's base path ends with a separator, so the name is appended directly.
    std::string path = std::string(base) + programName;
    SDL_free(base);
    return path;
}

std::string userDataFolder() {
    char* folder = SDL_GetPrefPath("", "dominoes");
    if (folder == nullptr) {
        return "";
    }
    std::string path(folder);
    SDL_free(folder);
    return path;
}

} // namespace engine::sdl
