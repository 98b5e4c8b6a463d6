/*
 * Opens fonts on first request and hands out the same handle for the same size and weight
 * afterwards. The set owns the handles, so it must be destroyed before SDL_ttf is shut down.
 */
#include "engine/sdl/font_set.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine::sdl {

FontSet::FontSet(std::string fontFolder) : folder_(std::move(fontFolder)) {}

FontSet::~FontSet() {
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
}

std::string FontSet::pathFor(bool bold) const {
    return folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

bool FontSet::valid(std::string& error) {
    for (bool bold : {false, true}) {
        // Goes through the cache, so both weights stay open at size 24 after a successful check.
        if (get(24, bold) == nullptr) {
            error = "cannot open the font " + pathFor(bold) + ": " + TTF_GetError();
            return false;
        }
    }
    return true;
}

TTF_Font* FontSet::get(int pixelSize, bool bold) {
    int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Keyed by the clamped size, so requests for 2 and 4 pixels share one font.
    auto key = std::make_pair(size, bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(pathFor(bold).c_str(), size);
    // Failures are remembered too, so a missing file is not reopened every frame.
    fonts_[key] = font;
    return font;
}

} // namespace engine::sdl
