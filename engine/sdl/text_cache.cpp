/*
 * Looks up a text's texture by key, renders it on a miss and keeps it in a list ordered by use,
 * with a hash index pointing into that list. The cache owns the textures, so a returned entry is
 * usable only until a later miss evicts it or the cache is destroyed. Failed renders are stored
 * too, and are not retried while they remain.
 */
#include "engine/sdl/text_cache.h"

#include "engine/sdl/font_set.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>

namespace engine::sdl {

size_t TextCache::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<std::string>{}(key.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(key.pixelSize));
    mix(key.bold ? 1 : 0);
    mix(static_cast<size_t>(key.wrapWidth));
    mix(static_cast<size_t>(key.align));
    mix(static_cast<size_t>(key.rgb));
    return h;
}

TextCache::TextCache(SDL_Renderer& renderer, FontSet& fonts, size_t capacity)
    : renderer_(&renderer), fonts_(&fonts), capacity_(capacity < 1 ? 1 : capacity) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : lru_) {
        SDL_DestroyTexture(entry.texture);
    }
}

size_t TextCache::bytesHeld() const {
    size_t bytes = 0;
    for (auto& [key, entry] : lru_) {
        bytes += static_cast<size_t>(entry.width) * entry.height * 4;
    }
    return bytes;
}

TextCache::Entry TextCache::get(const Key& key) {
    auto found = index_.find(key);
    if (found != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator held in the index stays
        // valid.
        lru_.splice(lru_.begin(), lru_, found->second);
        return found->second->second;
    }
    Entry entry = render(key);
    lru_.emplace_front(key, entry);
    index_[key] = lru_.begin();
    // The new entry is at the front and the capacity is at least 1, so it survives: with capacity
    // 2 and three entries, only the last goes.
    while (lru_.size() > capacity_) {
        auto& oldest = lru_.back();
        SDL_DestroyTexture(oldest.second.texture);
        // Must precede pop_back, as the key is read from the node.
        index_.erase(oldest.first);
        lru_.pop_back();
    }
    return entry;
}

TextCache::Entry TextCache::render(const Key& key) {
    TTF_Font* font = fonts_->get(key.pixelSize, key.bold);
    if (font == nullptr || key.text.empty()) {
        return {};
    }
    // Alignment is state of the font, not an argument of the render call.
    switch (key.align) {
    case TextAlign::Left:
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
        break;
    case TextAlign::Center:
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        break;
    case TextAlign::Right:
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_RIGHT);
        break;
    }
    // Each cast keeps the low byte: 0x125436 gives 0x12, 0x54 and 0x36.
    SDL_Color color{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                    static_cast<Uint8>(key.rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), color,
                                                          static_cast<Uint32>(key.wrapWidth));
    if (surface == nullptr) {
        return {};
    }
    Entry entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    return entry;
}

} // namespace engine::sdl
