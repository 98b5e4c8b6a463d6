/*
 * Turns decoded pictures into SDL textures on demand and owns the results until they are dropped,
 * replaced or the cache dies. get finds an entry by address, then uses it only if its weak
 * reference still leads to the same object. The renderer must outlive the cache, whose destructor
 * frees textures made with it.
 */
#include "engine/sdl/texture_cache.h"

#include "engine/sdl/sdl_image_loader.h"

#include <SDL.h>

namespace engine::sdl {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.texture);
    }
}

SDL_Texture* TextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        return nullptr;
    }
    auto found = entries_.find(texture.get());
    if (found != entries_.end()) {
        if (found->second.source.lock() == texture) {
            return found->second.texture;
        }
        // Freed by hand, because erasing the entry drops only a raw pointer.
        SDL_DestroyTexture(found->second.texture);
        entries_.erase(found);
    }
    SDL_Surface* surface = SdlImageLoader::surfaceOf(*texture);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, surface);
    if (made == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    // Tiles are drawn smaller than their pictures: linear filtering keeps the pips round.
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    entries_[texture.get()] = Entry{texture, made};
    return made;
}

size_t TextureCache::bytesHeld(std::unordered_set<const Texture*>& counted) const {
    size_t bytes = 0;
    for (auto& [key, entry] : entries_) {
        Uint32 format = 0;
        int width = 0, height = 0;
        if (SDL_QueryTexture(entry.texture, &format, nullptr, &width, &height) == 0) {
            // A 100 x 50 texture at 4 bytes per pixel adds 20000 bytes; the cast makes the product
            // size_t instead of int.
            bytes += static_cast<size_t>(width) * height * SDL_BYTESPERPIXEL(format);
        }
        // insert reports true only the first time a picture is seen, so a second cache given the
        // same set adds just its GPU copy.
        if (auto source = entry.source.lock(); source && counted.insert(source.get()).second) {
            if (SDL_Surface* surface = SdlImageLoader::surfaceOf(*source)) {
                bytes += static_cast<size_t>(surface->pitch) * surface->h;
            }
        }
    }
    return bytes;
}

void TextureCache::dropExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            // erase hands back the next entry; advancing the erased iterator would be undefined.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::sdl
