/*
 * An 8-bit RGBA colour, opaque white by default, and a helper that scales its opacity.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color, Color) = default;
};

inline Color withAlpha(Color c, float alpha) {
    float a = static_cast<float>(c.a) * alpha;
    // Adding 0.5 rounds instead of truncating: 255 at 0.5 is 127.5, stored as 128.
    c.a = static_cast<uint8_t>(a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a + 0.5f));
    return c;
}

} // namespace engine
