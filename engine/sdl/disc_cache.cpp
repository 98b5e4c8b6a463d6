/*
 * Paints discs in memory, uploads them as textures and keeps them in a list ordered by last use. A
 * request searches the list by radius and colour, and a miss paints a new disc and drops entries
 * from the back once the capacity is exceeded. The cache owns its textures, so a returned pointer
 * holds only until a later call evicts it.
 */
#include "engine/sdl/disc_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// The disc's coverage of each pixel, from the distance of its centre to the edge: exact enough
// for an edge one pixel wide, and made in a blink at start-up.
SDL_Surface* paintDisc(int radius, uint32_t rgb) {
    const int side = 2 * radius;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    const float r = static_cast<float>(radius);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        const float dy = static_cast<float>(y) + 0.5f - r;
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r;
            // Coverage falls from 1 to 0 over one pixel across the edge. With radius 1, each of
            // the four pixel centres lies 0.707 from the middle, giving 0.793 and an alpha of 202.
            const float coverage = std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const Uint32 alpha = static_cast<Uint32>(std::lround(255.0f * coverage));
            row[x] = (alpha << 24) | rgb;
        }
    }
    return surface;
}

} // namespace

DiscCache::~DiscCache() {
    for (Disc& d : discs_) {
        // SDL frees a renderer's textures along with it, so the cache must be destroyed before its
        // renderer.
        SDL_DestroyTexture(d.texture);
    }
}

SDL_Texture* DiscCache::disc(int radius, Color color) {
    if (radius < 1 || radius > kMaxRadius) {
        return nullptr;
    }
    // The colour's alpha is left out, so colours differing only in opacity share a disc.
    const uint32_t rgb = (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    for (auto it = discs_.begin(); it != discs_.end(); ++it) {
        if (it->radius == radius && it->rgb == rgb) {
            // Splicing relinks the node without copying it, and the iterator stays valid for the
            // next line.
            discs_.splice(discs_.begin(), discs_, it);
            return it->texture;
        }
    }
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = paintDisc(radius, rgb)) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    discs_.push_front({radius, rgb, texture});
    // The capacity is at least 1, so the disc just added at the front survives.
    while (discs_.size() > capacity_) {
        SDL_DestroyTexture(discs_.back().texture);
        discs_.pop_back();
    }
    return texture;
}

size_t DiscCache::bytesHeld() const {
    size_t bytes = 0;
    for (const Disc& d : discs_) {
        bytes += static_cast<size_t>(2 * d.radius) * (2 * d.radius) * 4;
    }
    return bytes;
}

} // namespace engine::sdl
