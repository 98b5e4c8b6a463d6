#pragma once

#include "engine/ui/graphic.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class FontSet;

// Rendered text, one texture per distinct (text, size, weight, wrap width, alignment, colour),
// the least recently used dropped first. Text is rendered in its colour and given its opacity
// when drawn, so a label fading through a hundred opacities still costs one texture, and the
// software renderer copies it by its fast path (a tinted copy takes several times longer).
class TextCache {
  public:
    struct Key {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0; // pixels
        TextAlign align = TextAlign::Center;
        uint32_t rgb = 0xFFFFFF; // 0xRRGGBB
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextCache(SDL_Renderer& renderer, FontSet& fonts, size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered text; an entry without texture when the text cannot be rendered.
    Entry get(const Key& key);
    size_t size() const { return lru_.size(); }
    // Memory of the rendered texts (four bytes a pixel).
    size_t bytesHeld() const;

  private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    using Lru = std::list<std::pair<Key, Entry>>;
    Entry render(const Key& key);

    SDL_Renderer* renderer_;
    FontSet* fonts_;
    size_t capacity_;
    Lru lru_; // most recently used first
    std::unordered_map<Key, Lru::iterator, KeyHash> index_;
};

} // namespace engine::sdl
