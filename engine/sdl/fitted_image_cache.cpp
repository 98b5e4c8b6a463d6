/*
 * Makes ready-to-copy textures from decoded pictures and keeps them for later frames. A request is
 * checked, turned into a key and looked up; on a miss the pixels are scaled, turned, converted and
 * tinted in memory, then uploaded. The list owns the textures and holds the order of use, while
 * the index maps keys to list positions, so both must change together. Source pictures are held
 * weakly: the cache doesn't keep them alive, and an address is believed only after the weak
 * pointer confirms it.
 */
#include "engine/sdl/fitted_image_cache.h"

#include "engine/sdl/sdl_image_loader.h"

#include <SDL.h>

#include <functional>

namespace engine::sdl {

namespace {

// Works for 4-byte pixels only. The pitch counts bytes and may include padding, so the row is
// found in bytes before x is added in whole pixels.
Uint32* pixelAt(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                     static_cast<ptrdiff_t>(y) * surface->pitch) +
           x;
}

// Turns a 32-bit picture counter-clockwise as seen on screen (y down).
SDL_Surface* turned(SDL_Surface* from, int quarterTurns) {
    const int w = from->w, h = from->h;
    // An odd number of quarter turns swaps width and height.
    const bool sideways = quarterTurns % 2 == 1;
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, sideways ? h : w, sideways ? w : h, 32,
                                                     from->format->format);
    if (to == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            switch (quarterTurns) {
            case 1:
                // With w = 3 and h = 2, the top right pixel (2, 0) lands at (0, 0), the top left
                // of a 2 x 3 result.
                tx = y, ty = w - 1 - x;
                break;
            case 2:
                tx = w - 1 - x, ty = h - 1 - y;
                break;
            case 3:
                tx = h - 1 - y, ty = x;
                break;
            default:
                break;
            }
            *pixelAt(to, tx, ty) = *pixelAt(from, x, y);
        }
    }
    return to;
}

// Multiplies each pixel's colour by the tint, as the renderer's colour modulation does.
void tint(SDL_Surface* surface, uint32_t rgb) {
    if (rgb == 0xFFFFFF) {
        return;
    }
    // Expects red, green and blue in bits 16, 8 and 0, which is why the surface must already be
    // ARGB8888. Alpha is kept. A channel of 200 under a tint of 128 becomes 200 * 128 / 255 = 100,
    // rounded down.
    const Uint32 tr = rgb >> 16 & 0xFF, tg = rgb >> 8 & 0xFF, tb = rgb & 0xFF;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            Uint32& p = *pixelAt(surface, x, y);
            Uint32 r = (p >> 16 & 0xFF) * tr / 255, g = (p >> 8 & 0xFF) * tg / 255,
                   b = (p & 0xFF) * tb / 255;
            p = (p & 0xFF000000u) | r << 16 | g << 8 | b;
        }
    }
}

// Returns a new surface that the caller must free, or nullptr if a step fails; the picture itself
// is left as it was. Width and height are those before the turn, so 40 x 60 turned once comes out
// 60 x 40.
SDL_Surface* fitted(SDL_Surface* picture, const SDL_Rect& source, int width, int height,
                    int quarterTurns, uint32_t rgb) {
    // The stretch needs the same pixel format on both sides, so conversion to ARGB waits until
    // afterwards.
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture->format->format);
    if (scaled == nullptr) {
        return nullptr;
    }
    SDL_Rect whole{0, 0, width, height};
    if (SDL_SoftStretchLinear(picture, &source, scaled, &whole) != 0) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    SDL_Surface* result = quarterTurns == 0 ? scaled : turned(scaled, quarterTurns);
    if (result != scaled) {
        SDL_FreeSurface(scaled);
    }
    if (result != nullptr && result->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The software renderer blends ARGB pictures onto the window's RGB pixels by a fast
        // path, other channel orders by a general one several times slower.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(result, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(result);
        result = argb;
    }
    if (result != nullptr) {
        tint(result, rgb);
    }
    return result;
}

} // namespace

size_t FittedImageCache::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>{}(key.texture);
    auto mix = [&h](int v) {
        h ^= static_cast<size_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    for (int v : {key.sourceX, key.sourceY, key.sourceWidth, key.sourceHeight, key.width,
                  key.height, key.quarterTurns, static_cast<int>(key.tint)}) {
        mix(v);
    }
    return h;
}

FittedImageCache::FittedImageCache(SDL_Renderer& renderer, size_t capacity)
    : renderer_(&renderer), capacity_(capacity < 1 ? 1 : capacity) {}

// Needs the renderer to be alive still, since destroying it would already have freed these
// textures.
FittedImageCache::~FittedImageCache() {
    for (Entry& entry : lru_) {
        SDL_DestroyTexture(entry.texture);
    }
}

void FittedImageCache::erase(Lru::iterator it) {
    // The key lives inside the list entry, so the index must be cleared through it before the
    // entry goes.
    SDL_DestroyTexture(it->texture);
    index_.erase(it->key);
    lru_.erase(it);
}

// The returned texture stays owned by the cache and may be destroyed by a later call that evicts
// it, so callers should ask again rather than keep it.
SDL_Texture* FittedImageCache::get(const std::shared_ptr<Texture>& texture, const Rect& source,
                                   int width, int height, int quarterTurns, uint32_t rgb) {
    if (!texture || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return nullptr;
    }
    SDL_Surface* picture = SdlImageLoader::surfaceOf(*texture);
    // The pixel helpers read and write whole 32-bit values, so other depths are refused.
    if (picture == nullptr || picture->format->BytesPerPixel != 4) {
        return nullptr;
    }
    SDL_Rect part{0, 0, picture->w, picture->h};
    if (source.width > 0) {
        part = {static_cast<int>(source.x), static_cast<int>(source.y),
                static_cast<int>(source.width), static_cast<int>(source.height)};
    }
    // Uses the resolved source rectangle, so width 0 and an explicit full rectangle share one
    // entry. The mask brings turns into 0 to 3: 5 becomes 1.
    Key key{texture.get(), part.x, part.y, part.w, part.h, width, height, quarterTurns & 3, rgb};
    auto found = index_.find(key);
    if (found != index_.end()) {
        if (found->second->source.lock() == texture) {
            lru_.splice(lru_.begin(), lru_, found->second);
            return found->second->texture;
        }
        // Another picture now lives at the freed one's address.
        erase(found->second);
    }
    SDL_Texture* made = nullptr;
    if (SDL_Surface* surface = fitted(picture, part, width, height, key.quarterTurns, rgb)) {
        made = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (made == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    lru_.push_front(Entry{key, texture, made});
    index_[key] = lru_.begin();
    // The new entry is at the front and the capacity is at least 1, so it survives this trimming.
    while (lru_.size() > capacity_) {
        erase(std::prev(lru_.end()));
    }
    return made;
}

void FittedImageCache::dropExpired() {
    for (auto it = lru_.begin(); it != lru_.end();) {
        // Taken before the erase, which invalidates the current iterator but no other.
        auto next = std::next(it);
        if (it->source.expired()) {
            erase(it);
        }
        it = next;
    }
}

size_t FittedImageCache::bytesHeld(std::unordered_set<const Texture*>& counted) const {
    size_t bytes = 0;
    for (const Entry& entry : lru_) {
        // Four bytes a pixel; a quarter turn swaps the sides but leaves the product the same.
        bytes += static_cast<size_t>(entry.key.width) * entry.key.height * 4;
        // The insert succeeds only the first time a picture is met, so several fitted sizes of it
        // add its decoded pixels once.
        if (auto source = entry.source.lock(); source && counted.insert(source.get()).second) {
            if (SDL_Surface* surface = SdlImageLoader::surfaceOf(*source)) {
                bytes += static_cast<size_t>(surface->pitch) * surface->h;
            }
        }
    }
    return bytes;
}

} // namespace engine::sdl
