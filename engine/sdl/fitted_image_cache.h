#pragma once

#include "engine/math.h"
#include "engine/texture.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// Pictures scaled to the pixel size they are drawn at, turned by whole quarter turns and
// tinted, made once and then copied pixel for pixel: the software renderer would otherwise
// scale (and, for a turned tile, turn through a temporary picture) every time it draws one,
// and it copies a picture that needs no tint several times faster than one it tints. The
// least recently used are dropped first.
class FittedImageCache {
  public:
    // Beyond this, a picture is drawn the general way rather than fitted.
    static constexpr int kMaxSide = 1024;

    explicit FittedImageCache(SDL_Renderer& renderer, size_t capacity = 160);
    ~FittedImageCache();
    FittedImageCache(const FittedImageCache&) = delete;
    FittedImageCache& operator=(const FittedImageCache&) = delete;

    // `source` (in the picture's pixels; width 0 for all of it) scaled to width x height,
    // turned counter-clockwise by quarterTurns (0 to 3) and tinted (0xRRGGBB, as a colour
    // modulation would); nullptr when it cannot be made.
    SDL_Texture* get(const std::shared_ptr<Texture>& texture, const Rect& source, int width,
                     int height, int quarterTurns, uint32_t tint = 0xFFFFFF);
    // Frees the fitted copies of pictures that no longer exist.
    void dropExpired();
    size_t size() const { return lru_.size(); }
    // Memory of the fitted copies and of the decoded pictures they come from, each picture
    // once over every cache that shares `counted`.
    size_t bytesHeld(std::unordered_set<const Texture*>& counted) const;

  private:
    struct Key {
        const Texture* texture = nullptr;
        int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
        int width = 0, height = 0, quarterTurns = 0;
        uint32_t tint = 0xFFFFFF;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
    };
    using Lru = std::list<Entry>;
    void erase(Lru::iterator it);

    SDL_Renderer* renderer_;
    size_t capacity_;
    Lru lru_; // most recently used first
    std::unordered_map<Key, Lru::iterator, KeyHash> index_;
};

} // namespace engine::sdl
