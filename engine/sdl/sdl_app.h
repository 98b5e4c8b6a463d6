#pragma once

#include "engine/draw_list.h"
#include "engine/sdl/canvas_scaler.h"
#include "engine/sdl/frame_recorder.h"
#include "engine/sdl/pointer_input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace engine::sdl {

class FontSet;
class SdlRenderer;

struct SdlAppOptions {
    bool headless = false;
    bool realtime = false;          // headless only: pace the fixed steps at real time
    std::optional<uint64_t> frames; // stop after this many frames
    std::string screenshotPath;     // write the last frame here
    int windowWidth = 1280;         // the window, or the headless frame, in pixels
    int windowHeight = 720;
    std::string title = "Dominoes";
    std::string fontFolder;     // holds the bundled fonts
    std::string frameTimesPath; // write each frame's costs here at the end (benchmarks)
};

// What the program asks of the loop after a frame.
struct FrameRequests {
    bool quit = false;
    int exitCode = 0;
    // Draw this frame and write it as PNG: empty for none, "-" for the --screenshot file.
    std::string screenshotPath;
    // The pointer of the next frame in place of the real one (a robot's tap); none for the real.
    std::optional<PointerFrame> nextPointer;
};

// Opens SDL (a window, or an off-screen software frame when headless) and runs the frame loop.
class SdlApp {
  public:
    SdlApp(SdlAppOptions options, Log& log);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Sets up SDL; "" or a message saying what failed.
    std::string open();
    // The canvas size that the first frame will have.
    Vec2 canvasSize() const { return scaler_.canvasSize(); }
    // Runs frames until the window closes, the frame count is reached or a request says quit.
    // Returns the exit code.
    int run(Engine& engine, const std::function<FrameRequests()>& afterFrame);

  private:
    int runHeadless(Engine& engine, const std::function<FrameRequests()>& afterFrame);
    int runWindowed(Engine& engine, const std::function<FrameRequests()>& afterFrame);
    // Returns false when SDL asked to quit.
    bool pumpEvents(Engine& engine, uint32_t waitMs);
    bool handleEvent(Engine& engine, const union SDL_Event& event);
    void updateCanvas(Engine& engine);
    void drawFrame(Engine& engine);
    // Writes the screenshot; returns false (with a log line) when it cannot.
    bool writeScreenshot(const std::string& path);
    std::string resolveShotPath(const std::string& requested) const;
    // With --frame-times: the frame's update took the thread's CPU from updateStart to
    // updateEnd, and its drawing (when drawn) the rest until now.
    void recordFrame(uint64_t updateStart, uint64_t updateEnd, bool drawn);

    SdlAppOptions options_;
    Log& log_;
    bool sdlStarted_ = false;
    bool ttfStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* frameSurface_ = nullptr; // headless target
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<SdlRenderer> drawer_;
    CanvasScaler scaler_;
    PointerInput pointer_;
    uint32_t wakeEvent_ = 0;
    bool needsDraw_ = true;
    bool activity_ = false;
    uint64_t drawnVersion_ = 0;
    std::vector<DrawItem> items_;
    bool recording_ = false;
    FrameRecorder recorder_;
};

} // namespace engine::sdl
