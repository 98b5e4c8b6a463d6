#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

// A set of pixels kept as rectangles that do not overlap one another.
class PixelRegion {
  public:
    // Adds the rectangle's pixels (empty rectangles add nothing).
    void add(const SDL_Rect& rect);
    void add(const PixelRegion& other);
    // Removes the rectangle's pixels.
    void subtract(const SDL_Rect& rect);
    // Replaces everything by the bounding box: more pixels, fewer rectangles.
    void collapse();
    void clear() { rects_.clear(); }

    const std::vector<SDL_Rect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    int64_t area() const;
    bool intersects(const SDL_Rect& rect) const;

    // The parts of `from` outside `cut`: up to four rectangles appended to `out`.
    static void difference(const SDL_Rect& from, const SDL_Rect& cut, std::vector<SDL_Rect>& out);

  private:
    std::vector<SDL_Rect> rects_;
    std::vector<SDL_Rect> scratch_;
};

} // namespace engine::sdl
