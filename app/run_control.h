#pragma once

#include "engine/input.h"

#include <optional>
#include <string>
#include <utility>

// What parts of the program may ask of the frame loop: to stop with an exit code, to write a
// screenshot of the frame being run, or to press the pointer in the next frame.
class RunControl {
  public:
    void requestQuit(int exitCode = 0) {
        quit_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // Draws the current frame and writes it as PNG to `path`; "-" means the --screenshot file.
    void requestScreenshot(std::string path = "-") { screenshot_ = std::move(path); }
    // The pending request, cleared; "" when there is none.
    std::string takeScreenshotRequest() { return std::exchange(screenshot_, std::string()); }

    // A press and release at a canvas point, which the next frame takes in place of the real
    // pointer: the robot's taps go through the same hit testing as a person's.
    void queueTap(engine::Vec2 canvasPoint) {
        engine::PointerFrame tap;
        tap.position = canvasPoint;
        tap.pressed = true;
        tap.released = true;
        queued_ = tap;
    }
    // The queued pointer, cleared; none when nothing is queued.
    std::optional<engine::PointerFrame> takeQueuedPointer() {
        return std::exchange(queued_, std::nullopt);
    }

  private:
    bool quit_ = false;
    int exitCode_ = 0;
    std::string screenshot_;
    std::optional<engine::PointerFrame> queued_;
};
