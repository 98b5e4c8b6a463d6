#pragma once

#include <string>
#include <utility>

// What parts of the program may ask of the frame loop: to stop with an exit code, or to write
// a screenshot of the frame being run.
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

  private:
    bool quit_ = false;
    int exitCode_ = 0;
    std::string screenshot_;
};
