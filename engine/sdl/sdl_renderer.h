#pragma once

#include "engine/draw_list.h"
#include "engine/sdl/canvas_scaler.h"
#include "engine/sdl/disc_cache.h"
#include "engine/sdl/fill_strip_cache.h"
#include "engine/sdl/fitted_image_cache.h"
#include "engine/sdl/frame_damage.h"
#include "engine/sdl/text_cache.h"
#include "engine/sdl/texture_cache.h"

#include <SDL.h>

#include <vector>

namespace engine::sdl {

class FontSet;

// Draws a frame's draw list with an SDL renderer: images (tinted, rotated about their centre),
// plain and rounded colour rectangles, wrapped text, and clipping for scroll views. With the
// software renderer, which keeps the last frame's pixels, only the parts that changed are
// drawn again.
class SdlRenderer {
  public:
    static constexpr Color kTableColor{18, 84, 52, 255};

    SdlRenderer(SDL_Renderer& renderer, FontSet& fonts);

    void draw(const std::vector<DrawItem>& items, const CanvasScaler& scaler);
    // After the device lost its textures, they are made again on the next draw.
    void forgetTextures();
    // The target's pixels are no longer the last frame's (resized, exposed, reset): the next
    // frame is drawn whole.
    void invalidate() { retainedValid_ = false; }

    TextureCache& textures() { return *textures_; }
    TextCache& texts() { return *texts_; }
    // Every texture the renderer keeps, in bytes.
    size_t textureBytes() const;

  private:
    struct TextPlace {
        TextCache::Entry text;
        SDL_FRect destination{};
    };
    // What each drawable item is and which pixels it may touch, for FrameDamage.
    void describe(const std::vector<DrawItem>& items, const CanvasScaler& scaler);
    FrameDamage::Item describeItem(const DrawItem& item, const SDL_Rect* clip,
                                   const CanvasScaler& scaler);
    // The parts of an upright opaque colour rectangle that it paints whole (its rounded
    // corners left out): whatever lies under them need not be drawn.
    struct Cover {
        SDL_Rect band{0, 0, 0, 0};   // full width, between the corners' rows
        SDL_Rect column{0, 0, 0, 0}; // full height, between the corners' columns
    };
    Cover coverOf(const DrawItem& item, const SDL_Rect* clip, const CanvasScaler& scaler) const;
    // The draw-list index from which drawing `area` must start at the latest: the topmost
    // item from `from` up that covers it all, or `from` when none does.
    size_t firstVisible(const SDL_Rect& area, size_t from) const;
    // Draws the items from list index `from` up, only inside `region` (the whole frame when
    // null), clearing it first when asked.
    void drawItems(const std::vector<DrawItem>& items, const CanvasScaler& scaler,
                   const SDL_Rect* region, size_t from, bool clear, bool changedOnly = false);
    TextPlace placeText(const DrawItem& item, const CanvasScaler& scaler);
    void applyClip();
    void drawImage(const DrawItem& item, const CanvasScaler& scaler);
    void drawColorRect(const DrawItem& item, float cornerRadius, const CanvasScaler& scaler);
    void drawUprightColorRect(const DrawItem& item, float cornerRadius, const CanvasScaler& scaler);
    void drawText(const DrawItem& item, const CanvasScaler& scaler);
    // The picture pre-scaled and turned, when it is upright or turned by whole quarter turns;
    // false when it must be drawn the general way.
    bool drawFitted(const DrawItem& item, const CanvasScaler& scaler);
    // Quarters of a cached disc in the four corners; false when there is no such disc.
    bool drawDiscCorners(int left, int top, int width, int height, int radius, Color color);
    void fillUncovered(const SDL_Rect* body, int count);
    // Blends the colour into the window's own pixels, within the clipping in force; false
    // when the renderer does not draw into a window surface of 32-bit RGB pixels.
    bool blendIntoWindow(const SDL_Rect& rect, Color color);
    SDL_Rect currentClip() const;
    void copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination,
              float rotation);
    void pushClip(const Rect& clip, const CanvasScaler& scaler, bool apply = true);
    void popClip(bool apply = true);

    SDL_Renderer* renderer_;
    FontSet* fonts_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<DiscCache> discs_;
    std::unique_ptr<FittedImageCache> fitted_;
    std::unique_ptr<FillStripCache> strips_;
    std::vector<SDL_Rect> clips_;
    SDL_Rect region_{0, 0, 0, 0};
    bool inRegion_ = false;
    // Whether the target keeps its pixels from one frame to the next, and still holds the last.
    bool retains_ = false;
    bool retainedValid_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;
    float lastScale_ = 0.0f;
    FrameDamage damage_;
    std::vector<FrameDamage::Item> described_;
    std::vector<size_t> itemOfEntry_; // per draw-list entry: its index among the items, or npos
    std::vector<Cover> covers_;       // per item
    // The item being drawn, and whether every item after it is drawn too (not only changed
    // ones): then the parts of an opaque fill that later opaque fills cover are left out.
    size_t drawing_ = static_cast<size_t>(-1);
    bool drawingAll_ = false;
    PixelRegion visible_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    uint64_t framesDrawn_ = 0;
};

} // namespace engine::sdl
