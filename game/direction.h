#pragma once

#include <cstdint>

// The way a tile or a seat faces. Stored in seats and handed to Domino::Rotate.
enum class Direction : int32_t {
    Left = 0,  // 270 degrees
    Right = 1, // 90 degrees
    Up = 2,    // 0 degrees
    Down = 3,  // 180 degrees
};
