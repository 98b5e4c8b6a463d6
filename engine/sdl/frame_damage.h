#pragma once

#include "engine/math.h"
#include "engine/sdl/pixel_region.h"
#include "engine/ui/color.h"

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// Tells which parts of a frame must be drawn again, from the items drawn in the last frame
// and those of this one, when the last frame's pixels are still there (the software renderer
// keeps them). A pixel is left alone when the same items, looking the same and in the same
// order, cover it in both frames. Where the frame changed, the pixels are drawn again from the
// bottom, or only from the first changed item up when the pixels below are known to hold
// exactly the unchanged items under it (a banner appearing over a still table).
class FrameDamage {
  public:
    // Everything that decides an item's pixels: equal looks draw equal pixels.
    struct Look {
        int kind = 0;
        const void* picture = nullptr;
        Rect source;
        Vec2 center, size;
        float rotation = 0.0f;
        float cornerRadius = 0.0f;
        Color color;
        std::string text;
        int fontPixels = 0;
        int wrapWidth = 0;
        int align = 0;
        bool bold = false;
        Rect clip; // pixels
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Item {
        const void* identity = nullptr; // the component that draws it
        size_t listIndex = 0;           // its place in the draw list
        SDL_Rect bounds{0, 0, 0, 0};    // every pixel it may change; empty when it draws none
        Look look;
    };
    struct Plan {
        bool whole = true; // clear and draw everything
        // Cleared and drawn again with every item.
        PixelRegion fromBottom;
        // Drawn again with the items from `layer` (an index into the items) up: the pixels
        // there hold exactly the items below it. Drawn before fromBottom.
        PixelRegion fromLayer;
        size_t layer = 0;
    };

    // Compares this frame's items with the last frame's (retained: its pixels are still
    // there) and keeps them for the next frame.
    const Plan& plan(std::vector<Item>& items, const SDL_Rect& screen, bool retained);
    // The items of the frame being drawn.
    const std::vector<Item>& items() const { return previous_; }

  private:
    void findChanges(size_t prefix);
    void splitByLayer(size_t prefix);

    std::vector<Item> previous_;
    std::vector<Item> current_;
    std::unordered_map<const void*, size_t> oldIndex_;
    std::vector<bool> matched_;
    PixelRegion dirty_;
    PixelRegion overlay_;
    Plan plan_;
};

} // namespace engine::sdl
