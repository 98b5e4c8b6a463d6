#pragma once

#include "engine/math.h"

#include <algorithm>

namespace engine::sdl {

// Maps window pixels to canvas units: one uniform scale from the 1920x1080 reference, so the
// canvas is at least the reference size and grows along the window's longer axis.
// Canvas y grows upwards, pixel y downwards.
class CanvasScaler {
  public:
    static constexpr float kReferenceWidth = 1920.0f;
    static constexpr float kReferenceHeight = 1080.0f;

    CanvasScaler() = default;
    CanvasScaler(int pixelWidth, int pixelHeight) { resize(pixelWidth, pixelHeight); }

    void resize(int pixelWidth, int pixelHeight) {
        pixelWidth_ = std::max(pixelWidth, 1);
        pixelHeight_ = std::max(pixelHeight, 1);
        scale_ = std::min(pixelWidth_ / kReferenceWidth, pixelHeight_ / kReferenceHeight);
    }

    // Pixels per canvas unit.
    float scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    Vec2 canvasSize() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }

    Vec2 toCanvas(float pixelX, float pixelY) const {
        return {pixelX / scale_, (pixelHeight_ - pixelY) / scale_};
    }
    Vec2 toPixels(Vec2 canvas) const {
        return {canvas.x * scale_, pixelHeight_ - canvas.y * scale_};
    }

  private:
    int pixelWidth_ = 1920;
    int pixelHeight_ = 1080;
    float scale_ = 1.0f;
};

} // namespace engine::sdl
