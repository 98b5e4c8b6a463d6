/*
 * Checks how SDL mouse and touch events become one pointer state per frame. Events are built by
 * hand and fed in with a scaler, and takeFrame then returns what happened since the previous call,
 * with the position in canvas units. Pressed and released are reported once, while held lasts
 * until the button or finger goes up.
 */
#include "engine/sdl/pointer_input.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

using engine::sdl::CanvasScaler;
using engine::sdl::PointerInput;

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e;
    // Clears the whole event, so the fields that aren't set below hold zero instead of stray
    // memory.
    SDL_zero(e);
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Touch positions are fractions of the window from 0 to 1, not pixels as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class PointerInputTest : public ::testing::Test {
  protected:
    void feed(const SDL_Event& e, float windowToPixels = 1.0f) {
        input.handle(e, scaler, windowToPixels);
    }
    CanvasScaler scaler{960, 540}; // half the reference: 1 pixel = 2 canvas units
    PointerInput input;
};

TEST_F(PointerInputTest, ALeftClickWithinOneFrameIsPressedAndReleased) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 40));
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 40));
    engine::PointerFrame frame = input.takeFrame();
    EXPECT_TRUE(frame.pressed);
    EXPECT_TRUE(frame.released);
    // Held describes the state at the end of the frame, and the button is already up by then.
    EXPECT_FALSE(frame.held);
    // Pixel (100, 40) becomes x 100 * 2 = 200 and y 1080 - 40 * 2 = 1000.
    EXPECT_FLOAT_EQ(frame.position.x, 200.0f);
    EXPECT_FLOAT_EQ(frame.position.y, 1000.0f);
    engine::PointerFrame next = input.takeFrame();
    EXPECT_FALSE(next.pressed);
    EXPECT_FALSE(next.released);
}

TEST_F(PointerInputTest, AHeldButtonStaysHeldAcrossFrames) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    EXPECT_TRUE(input.takeFrame().pressed);
    engine::PointerFrame held = input.takeFrame();
    EXPECT_TRUE(held.held);
    EXPECT_FALSE(held.pressed);
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 10));
    engine::PointerFrame up = input.takeFrame();
    EXPECT_TRUE(up.released);
    EXPECT_FALSE(up.held);
}

TEST_F(PointerInputTest, OtherButtonsAndTouchCopiesOfTheMouseAreIgnored) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    // SDL can send a mouse copy of each touch, marked with this id. Taking both would count one
    // tap twice.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    engine::PointerFrame frame = input.takeFrame();
    EXPECT_FALSE(frame.pressed);
    EXPECT_FALSE(frame.held);
}

TEST_F(PointerInputTest, HighDensityWindowsConvertWindowPointsToPixels) {
    // The window is half as many points as the renderer has pixels.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 20), 2.0f);
    engine::PointerFrame frame = input.takeFrame();
    // Window point (50, 20) is pixel (100, 40) at two pixels per point, which is canvas (200,
    // 1000).
    EXPECT_FLOAT_EQ(frame.position.x, 200.0f);
    EXPECT_FLOAT_EQ(frame.position.y, 1000.0f);
}

TEST_F(PointerInputTest, OnlyTheFirstFingerIsThePointer) {
    feed(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f));
    engine::PointerFrame down = input.takeFrame();
    EXPECT_TRUE(down.pressed);
    // A quarter of 960 pixels is 240, or 480 units. The second finger at 0.75 would have given
    // 1440.
    EXPECT_FLOAT_EQ(down.position.x, 480.0f);
    EXPECT_FLOAT_EQ(down.position.y, 540.0f);
    feed(finger(SDL_FINGERUP, 8, 0.75f, 0.5f));
    EXPECT_TRUE(input.takeFrame().held) << "the second finger lifted, not the first";
    feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.0f));
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.0f));
    engine::PointerFrame up = input.takeFrame();
    EXPECT_TRUE(up.released);
    // The release carries the finger's last place: half the width is 960 units, and the top edge
    // is y 1080.
    EXPECT_FLOAT_EQ(up.position.x, 960.0f);
    EXPECT_FLOAT_EQ(up.position.y, 1080.0f);
}

} // namespace
