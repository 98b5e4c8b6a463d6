#pragma once

#include "engine/math.h"

namespace engine {

// The primary pointer (left mouse button or first touch) as seen by one frame, in canvas units.
struct PointerFrame {
    Vec2 position;
    bool pressed = false;  // went down during this frame
    bool held = false;     // is down at the end of this frame
    bool released = false; // went up during this frame
};

} // namespace engine
