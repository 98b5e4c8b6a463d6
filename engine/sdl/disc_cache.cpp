#include "engine/sdl/disc_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// The disc's coverage of each pixel, from 4x4 samples.
SDL_Surface* paintDisc(int radius) {
    const int side = 2 * radius;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    constexpr int kSamples = 4;
    const float r = static_cast<float>(radius);
    const float r2 = r * r;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                float dy = static_cast<float>(y) + (sy + 0.5f) / kSamples - r;
                for (int sx = 0; sx < kSamples; ++sx) {
                    float dx = static_cast<float>(x) + (sx + 0.5f) / kSamples - r;
                    inside += dx * dx + dy * dy <= r2 ? 1 : 0;
                }
            }
            Uint32 alpha = static_cast<Uint32>(
                std::lround(255.0f * static_cast<float>(inside) / (kSamples * kSamples)));
            row[x] = (alpha << 24) | 0x00FFFFFFu;
        }
    }
    return surface;
}

} // namespace

DiscCache::~DiscCache() {
    for (auto& [radius, texture] : discs_) {
        SDL_DestroyTexture(texture);
    }
}

SDL_Texture* DiscCache::disc(int radius) {
    if (radius < 1 || radius > kMaxRadius) {
        return nullptr;
    }
    auto found = discs_.find(radius);
    if (found != discs_.end()) {
        return found->second;
    }
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = paintDisc(radius)) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A failure is remembered too: the triangles take over for that radius.
    discs_[radius] = texture;
    return texture;
}

size_t DiscCache::bytesHeld() const {
    size_t bytes = 0;
    for (auto& [radius, texture] : discs_) {
        if (texture != nullptr) {
            bytes += static_cast<size_t>(2 * radius) * (2 * radius) * 4;
        }
    }
    return bytes;
}

} // namespace engine::sdl
