#pragma once

#include "engine/input.h"
#include "engine/sdl/canvas_scaler.h"

#include <cstdint>

union SDL_Event;

namespace engine::sdl {

// Turns SDL mouse and touch events into the primary pointer of one frame. The left mouse button
// and the first finger down are the primary pointer; further fingers are ignored.
class PointerInput {
  public:
    // `windowToPixels` converts window coordinates (mouse events) to renderer pixels on
    // high-DPI screens.
    void handle(const SDL_Event& event, const CanvasScaler& scaler, float windowToPixels);
    // The frame so far; clears the pressed/released edges for the next one.
    PointerFrame takeFrame();
    bool held() const { return frame_.held; }

  private:
    void down(Vec2 position);
    void up(Vec2 position);
    PointerFrame frame_;
    bool fingerDown_ = false;
    int64_t fingerId_ = 0;
};

} // namespace engine::sdl
