#pragma once

#include "engine/ui/color.h"

#include <SDL.h>

#include <cstddef>
#include <list>

namespace engine::sdl {

// Large see-through fills (the shade under a banner or a pop-up) as copies of a strip of
// their colour without an alpha channel, given the fill's opacity: the software renderer
// blends such a copy several times faster than it blends a fill.
class FillStripCache {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kRows = 16;

    explicit FillStripCache(SDL_Renderer& renderer, size_t capacity = 4)
        : renderer_(&renderer), capacity_(capacity < 1 ? 1 : capacity) {}
    ~FillStripCache();
    FillStripCache(const FillStripCache&) = delete;
    FillStripCache& operator=(const FillStripCache&) = delete;

    // Blends `rect` with the colour at its opacity; false when no strip can be made.
    bool fill(const SDL_Rect& rect, Color color);
    size_t bytesHeld() const { return strips_.size() * kWidth * kRows * 4; }

  private:
    struct Strip {
        Uint32 rgb = 0;
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* strip(Color color);

    SDL_Renderer* renderer_;
    size_t capacity_;
    std::list<Strip> strips_; // most recently used first
};

} // namespace engine::sdl
