#pragma once

#include <cstddef>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// White anti-aliased discs, one texture per pixel radius, tinted when drawn. Rounded corners
// and round buttons are quarters and wholes of them: the software renderer fills triangles
// pixel by pixel over their bounding boxes, which costs far more than copying a small picture.
class DiscCache {
  public:
    // Larger corners are drawn as triangles: their pictures would weigh more than they save.
    static constexpr int kMaxRadius = 160;

    explicit DiscCache(SDL_Renderer& renderer) : renderer_(&renderer) {}
    ~DiscCache();
    DiscCache(const DiscCache&) = delete;
    DiscCache& operator=(const DiscCache&) = delete;

    // A 2r x 2r picture of the disc of radius r centred on it, each pixel's alpha the part of
    // it that the disc covers; nullptr when r is out of range or the texture cannot be made.
    SDL_Texture* disc(int radius);
    size_t bytesHeld() const;

  private:
    SDL_Renderer* renderer_;
    std::unordered_map<int, SDL_Texture*> discs_;
};

} // namespace engine::sdl
