/*
 * Merges mouse and touch into one pointer in canvas coordinates. Events update a pending frame
 * through handle, and takeFrame hands it out and resets its one-time flags. One finger at a time
 * is followed, from its press to its lift.
 */
#include "engine/sdl/pointer_input.h"

#include <SDL.h>

namespace engine::sdl {

void PointerInput::down(Vec2 position) {
    frame_.position = position;
    frame_.pressed = true;
    frame_.held = true;
}

void PointerInput::up(Vec2 position) {
    frame_.position = position;
    // A release counts only after a press, so a button let go without one reports nothing.
    if (frame_.held) {
        frame_.released = true;
    }
    frame_.held = false;
}

void PointerInput::handle(const SDL_Event& event, const CanvasScaler& scaler,
                          float windowToPixels) {
    // Mouse positions come in window units: at a factor of 2, x = 100 is pixel 200.
    auto mouseAt = [&](int x, int y) {
        return scaler.toCanvas(x * windowToPixels, y * windowToPixels);
    };
    // Finger positions are fractions of the window: 0.5 across 1920 pixels is 960.
    auto fingerAt = [&](float x, float y) {
        return scaler.toCanvas(x * scaler.pixelWidth(), y * scaler.pixelHeight());
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthetic mouse events; the finger events handle them.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            down(mouseAt(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            up(mouseAt(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        // While a finger is down, the mouse must not pull the position away from it.
        if (event.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
            frame_.position = mouseAt(event.motion.x, event.motion.y);
        }
        break;
    case SDL_FINGERDOWN:
        // Further fingers are ignored until the first one lifts.
        if (!fingerDown_) {
            fingerDown_ = true;
            fingerId_ = event.tfinger.fingerId;
            down(fingerAt(event.tfinger.x, event.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        if (fingerDown_ && event.tfinger.fingerId == fingerId_) {
            frame_.position = fingerAt(event.tfinger.x, event.tfinger.y);
        }
        break;
    case SDL_FINGERUP:
        if (fingerDown_ && event.tfinger.fingerId == fingerId_) {
            fingerDown_ = false;
            up(fingerAt(event.tfinger.x, event.tfinger.y));
        }
        break;
    default:
        break;
    }
}

PointerFrame PointerInput::takeFrame() {
    PointerFrame result = frame_;
    // Only the press and release flags are cleared; position and held carry over. A quick tap
    // between two calls therefore reports both flags in one frame.
    frame_.pressed = false;
    frame_.released = false;
    return result;
}

} // namespace engine::sdl
