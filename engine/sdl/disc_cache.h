#pragma once

#include "engine/ui/color.h"

#include <cstddef>
#include <cstdint>
#include <list>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// Anti-aliased discs, one texture per pixel radius and colour, the least recently used dropped
// first. Rounded corners and round buttons are quarters and wholes of them: the software
// renderer fills triangles pixel by pixel over their bounding boxes, which costs far more than
// copying a small picture, and it copies a picture that needs no tint several times faster
// than one it tints. Opacity is given when drawn.
class DiscCache {
  public:
    // Larger corners are drawn as triangles: their pictures would weigh more than they save.
    static constexpr int kMaxRadius = 160;

    explicit DiscCache(SDL_Renderer& renderer, size_t capacity = 48)
        : renderer_(&renderer), capacity_(capacity < 1 ? 1 : capacity) {}
    ~DiscCache();
    DiscCache(const DiscCache&) = delete;
    DiscCache& operator=(const DiscCache&) = delete;

    // A 2r x 2r picture of the disc of radius r centred on it, in the colour's red, green and
    // blue, each pixel's alpha the part of it that the disc covers; nullptr when r is out of
    // range or the texture cannot be made.
    SDL_Texture* disc(int radius, Color color);
    size_t size() const { return discs_.size(); }
    size_t bytesHeld() const;

  private:
    struct Disc {
        int radius = 0;
        uint32_t rgb = 0;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    size_t capacity_;
    std::list<Disc> discs_; // most recently used first
};

} // namespace engine::sdl
