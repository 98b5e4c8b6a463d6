#pragma once

#include <string>

struct SDL_Renderer;

namespace engine::sdl {

// Writes what has been drawn so far (call before presenting) as a PNG; "" or an error message.
std::string saveScreenshot(SDL_Renderer& renderer, const std::string& path);

} // namespace engine::sdl
