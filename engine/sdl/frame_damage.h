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
// order, cover it in both frames. Items that came or changed are drawn straight over the kept
// pixels (a banner appearing over a still table costs only the banner), except where an item
// that went or changed used to be, or where an unchanged item lies over a changed one: there
// the frame is drawn again from the bottom.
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
        bool changed = true; // set by plan(): it came, changed its look or its place
    };
    struct Plan {
        bool whole = true; // clear and draw everything
        // Where only changed items are drawn, over the kept pixels. Drawn first.
        PixelRegion changedOnTop;
        // Cleared and drawn again with every item, after changedOnTop.
        PixelRegion fromBottom;
    };

    // Compares this frame's items with the last frame's (retained: its pixels are still
    // there) and keeps them for the next frame; `items` comes back empty.
    const Plan& plan(std::vector<Item>& items, const SDL_Rect& screen, bool retained);
    // The items of the frame being drawn, with their `changed` flags.
    const std::vector<Item>& items() const { return previous_; }

  private:
    void compare();

    std::vector<Item> previous_;
    std::vector<Item> current_;
    std::unordered_map<const void*, size_t> oldIndex_;
    std::vector<bool> oldKept_;
    Plan plan_;
};

} // namespace engine::sdl
