#pragma once

#include "engine/math.h"
#include "engine/ui/color.h"
#include "engine/ui/graphic.h"

#include <vector>

namespace engine {

class Engine;

// What one frame draws, flattened in drawing order (later items on top), in canvas units.
struct DrawItem {
    enum class Kind { Image, Text, PushClip, PopClip };
    Kind kind = Kind::Image;
    Vec2 center;           // world position of the rectangle's centre
    Vec2 size;             // rectangle size
    float rotation = 0.0f; // degrees, counter-clockwise
    Color color;           // tint, with the groups' opacity applied
    const Image* image = nullptr;
    const Label* label = nullptr;
    Rect clip; // PushClip: the clipping rectangle (axis-aligned, canvas units)
};

void buildDrawList(const Engine& engine, std::vector<DrawItem>& out);

} // namespace engine
