/*
 * Reads the renderer's current pixels into a temporary RGBA surface and encodes that surface as a
 * PNG, returning the text of the step that failed.
 */
#include "engine/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::sdl {

std::string saveScreenshot(SDL_Renderer& renderer, const std::string& path) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(&renderer, &width, &height) != 0) {
        return std::string("cannot read the frame size: ") + SDL_GetError();
    }
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot == nullptr) {
        return std::string("cannot make the screenshot surface: ") + SDL_GetError();
    }
    // From here on a failure is kept in `error` rather than returned at once, so that the surface
    // is freed on the one way out.
    std::string error;
    if (SDL_RenderReadPixels(&renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                             shot->pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
    } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        error = "cannot write the screenshot " + path + ": " + SDL_GetError();
    }
    SDL_FreeSurface(shot);
    return error;
}

} // namespace engine::sdl
