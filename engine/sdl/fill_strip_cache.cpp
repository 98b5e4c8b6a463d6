/*
 * Fills rectangles by repeating copies of a small opaque texture in the wanted colour, with
 * opacity applied at copy time. A fill finds or makes its strip, which moves to the front of the
 * list; strips past the capacity are destroyed from the back. The textures must be destroyed
 * before their renderer is.
 */
#include "engine/sdl/fill_strip_cache.h"

#include <algorithm>

namespace engine::sdl {

FillStripCache::~FillStripCache() {
    for (Strip& s : strips_) {
        SDL_DestroyTexture(s.texture);
    }
}

SDL_Texture* FillStripCache::strip(Color color) {
    // Alpha stays out of the key, so one strip serves a colour at every opacity.
    const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
    for (auto it = strips_.begin(); it != strips_.end(); ++it) {
        if (it->rgb == rgb) {
            strips_.splice(strips_.begin(), strips_, it);
            return it->texture;
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kRows, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, color.r, color.g, color.b));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    strips_.push_front({rgb, texture});
    while (strips_.size() > capacity_) {
        SDL_DestroyTexture(strips_.back().texture);
        strips_.pop_back();
    }
    return texture;
}

bool FillStripCache::fill(const SDL_Rect& rect, Color color) {
    SDL_Texture* texture = strip(color);
    if (texture == nullptr) {
        return false;
    }
    // Set on each fill, because the last user of this strip may have had another opacity.
    SDL_SetTextureAlphaMod(texture, color.a);
    // Tiles are cut at the right and bottom edges: 1500 x 40 takes columns of 1024 and 476 and
    // rows of 16, 16 and 8, six copies.
    for (int y = rect.y; y < rect.y + rect.h; y += kRows) {
        for (int x = rect.x; x < rect.x + rect.w; x += kWidth) {
            SDL_Rect part{x, y, std::min(kWidth, rect.x + rect.w - x),
                          std::min(kRows, rect.y + rect.h - y)};
            SDL_Rect source{0, 0, part.w, part.h};
            SDL_RenderCopy(renderer_, texture, &source, &part);
        }
    }
    return true;
}

} // namespace engine::sdl
