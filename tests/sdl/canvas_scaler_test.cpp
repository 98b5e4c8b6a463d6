/*
 * Checks how window pixels map to a canvas of at least 1920 by 1080 units: the scale picked for
 * each window shape, the conversion in both directions, and a window with no area. Each test
 * builds its own scaler, so they share no state.
 */
#include "engine/sdl/canvas_scaler.h"

#include <gtest/gtest.h>

namespace {

using engine::sdl::CanvasScaler;

struct ScaleCase {
    const char* shape;
    int pixelWidth, pixelHeight;
    float scale;
    float canvasWidth, canvasHeight;
};

// The canvas keeps the reference size on the window's shorter side and grows along the other.
TEST(CanvasScaler, KeepsTheReferenceOnOneAxisAndGrowsAlongTheOther) {
    // The expected scale is the smaller of width / 1920 and height / 1080. The tall phone gives
    // min(0.5625, 2.17) = 0.5625, so its canvas height is 2340 / 0.5625 = 4160 units.
    const ScaleCase cases[] = {
        {"reference", 1920, 1080, 1.0f, 1920, 1080},
        {"4K, 16:9", 3840, 2160, 2.0f, 1920, 1080},
        {"small 16:9", 1280, 720, 2.0f / 3.0f, 1920, 1080},
        {"tablet 4:3", 1440, 1080, 0.75f, 1920, 1440},
        {"tall phone", 1080, 2340, 0.5625f, 1920, 4160},
        {"ultra-wide", 2560, 1080, 1.0f, 2560, 1080},
    };
    for (const auto& c : cases) {
        CanvasScaler scaler(c.pixelWidth, c.pixelHeight);
        EXPECT_FLOAT_EQ(scaler.scale(), c.scale) << c.shape;
        EXPECT_NEAR(scaler.canvasSize().x, c.canvasWidth, 0.01f) << c.shape;
        EXPECT_NEAR(scaler.canvasSize().y, c.canvasHeight, 0.01f) << c.shape;
        EXPECT_GE(scaler.canvasSize().x, 1919.99f) << c.shape;
        EXPECT_GE(scaler.canvasSize().y, 1079.99f) << c.shape;
    }
}

TEST(CanvasScaler, FlipsYBetweenPixelsAndCanvas) {
    // Half the reference size, so one pixel spans 2 canvas units.
    CanvasScaler scaler(960, 540);
    engine::Vec2 topLeft = scaler.toCanvas(0, 0);
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1080.0f);
    engine::Vec2 bottomRight = scaler.toCanvas(960, 540);
    EXPECT_FLOAT_EQ(bottomRight.x, 1920.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 0.0f);
    engine::Vec2 back = scaler.toPixels(scaler.toCanvas(123, 45));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
}

TEST(CanvasScaler, AZeroSizedWindowDoesNotDivideByZero) {
    // Dividing by a scale of zero would give an infinite or NaN canvas size.
    CanvasScaler scaler(0, 0);
    EXPECT_GT(scaler.scale(), 0.0f);
    EXPECT_TRUE(std::isfinite(scaler.canvasSize().x));
    EXPECT_TRUE(std::isfinite(scaler.canvasSize().y));
}

} // namespace
