/*
 * Starts SDL and drives the engine frame by frame, in a window or into an off-screen surface.
 * open() must have returned "" before run(), since the loops use the renderer and the drawer that
 * it makes. A frame takes in events, steps the engine, asks the callback what it wants, draws if
 * there is a reason to and notes the costs. Event handling and the loops share needsDraw_ and
 * pointer_; a pointer returned by the callback replaces the real one in the next frame.
 */
#include "engine/sdl/sdl_app.h"

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/font_set.h"
#include "engine/sdl/screenshot.h"
#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::sdl {

namespace {

constexpr int kFramesPerSecond = 60;
// After this long without a visible change the window steps slower, to save power.
// A stall (debugger, suspended laptop) must not make the game jump ahead.
constexpr int64_t kMaxDeltaUs = 100'000;

uint64_t now() {
    return SDL_GetPerformanceCounter();
}

bool envIs(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set != nullptr && std::strcmp(set, value) == 0;
}

} // namespace

SdlApp::SdlApp(SdlAppOptions options, Log& log) : options_(std::move(options)), log_(log) {}

// Undoes open() from the last step to the first: the drawer's textures belong to the renderer, the
// fonts must close before SDL_ttf does, and the renderer goes before the surface or window it
// draws to. The checks allow for an open() that returned early at a failure.
SdlApp::~SdlApp() {
    drawer_.reset();
    fonts_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (frameSurface_ != nullptr) {
        SDL_FreeSurface(frameSurface_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
    if (sdlStarted_) {
        SDL_Quit();
    }
}

std::string SdlApp::open() {
    const int width = std::max(options_.windowWidth, 1);
    const int height = std::max(options_.windowHeight, 1);
    // Without this the software renderer hides a GL texture behind the window surface.
    if (options_.headless || envIs("SDL_RENDER_DRIVER", "software")) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (options_.headless) {
        // No window at all: a software renderer drawing into a surface gives the same pixels
        // as a window on any video driver, and needs none.
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            return std::string("cannot start SDL: ") + SDL_GetError();
        }
        sdlStarted_ = true;
        frameSurface_ =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (frameSurface_ == nullptr) {
            return std::string("cannot make the off-screen frame: ") + SDL_GetError();
        }
        renderer_ = SDL_CreateSoftwareRenderer(frameSurface_);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            return std::string("cannot start SDL video: ") + SDL_GetError();
        }
        sdlStarted_ = true;
        window_ =
            SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            return std::string("cannot open the window: ") + SDL_GetError();
        }
        SDL_SetWindowMinimumSize(window_, 320, 180);
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr) {
            log_.warning(std::string("no accelerated renderer (") + SDL_GetError() +
                         "), using the software renderer");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (renderer_ == nullptr) {
        return std::string("cannot create a renderer: ") + SDL_GetError();
    }
    if (TTF_Init() != 0) {
        return std::string("cannot start SDL_ttf: ") + TTF_GetError();
    }
    ttfStarted_ = true;
    fonts_ = std::make_unique<FontSet>(options_.fontFolder);
    std::string fontError;
    if (!fonts_->valid(fontError)) {
        return fontError;
    }
    drawer_ = std::make_unique<SdlRenderer>(*renderer_, *fonts_);
    // SDL_RegisterEvents answers (uint32_t)-1 when no event number is left; run() then installs no
    // wake hook.
    wakeEvent_ = SDL_RegisterEvents(1);
    // On a high-DPI screen the output has more pixels than the window has units, so the renderer
    // is asked. The requested size stays if that fails.
    int pixelWidth = width, pixelHeight = height;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    scaler_.resize(pixelWidth, pixelHeight);
    return "";
}

int SdlApp::run(Engine& engine, const std::function<FrameRequests()>& afterFrame) {
    if (wakeEvent_ != static_cast<uint32_t>(-1)) {
        uint32_t type = wakeEvent_;
        // The hook copies the event number and touches nothing of this object. SDL_PushEvent may
        // be called from another thread, and the event ends a wait in pumpEvents().
        engine.setWakeHook([type] {
            SDL_Event event;
            SDL_zero(event);
            event.type = type;
            SDL_PushEvent(&event);
        });
    }
    updateCanvas(engine);
    recording_ = !options_.frameTimesPath.empty();
    int code =
        options_.headless ? runHeadless(engine, afterFrame) : runWindowed(engine, afterFrame);
    // The hook pushes into SDL's queue, so it must not outlive the loop.
    engine.setWakeHook({});
    if (recording_) {
        uint64_t textureBytes = drawer_->textureBytes();
        if (std::string error = recorder_.write(options_.frameTimesPath, textureBytes);
            !error.empty()) {
            log_.error(error);
            return code != 0 ? code : 1;
        }
    }
    return code;
}

// Every step has the same length whatever the clock says. The pointer comes from the callback
// alone: events are pumped, but pointer_ is not read here.
int SdlApp::runHeadless(Engine& engine, const std::function<FrameRequests()>& afterFrame) {
    const uint64_t start = now();
    const uint64_t ticksPerFrame = SDL_GetPerformanceFrequency() / kFramesPerSecond;
    std::optional<PointerFrame> queued;
    for (uint64_t frame = 0;; ++frame) {
        bool open = pumpEvents(engine, 0);
        const uint64_t updateStart = recording_ ? FrameRecorder::threadCpuNs() : 0;
        if (open) {
            engine.step(queued.value_or(PointerFrame{}), Engine::kFixedStepUs);
        }
        FrameRequests requests = afterFrame ? afterFrame() : FrameRequests{};
        queued = requests.nextPointer;
        const uint64_t updateEnd = recording_ ? FrameRecorder::threadCpuNs() : 0;
        // With frames = 3 the frames 0, 1 and 2 run, as 2 + 1 >= 3 ends the loop. The test comes
        // after the step, so a count of 0 still runs one frame.
        bool last = !open || requests.quit || (options_.frames && frame + 1 >= *options_.frames);
        std::string shotNow = resolveShotPath(requests.screenshotPath);
        bool shotFailed = false;
        // Headless frames are only drawn when a picture of them is asked for.
        if (!shotNow.empty()) {
            drawFrame(engine);
            shotFailed = !writeScreenshot(shotNow);
        }
        recordFrame(updateStart, updateEnd, !shotNow.empty());
        if (last) {
            if (!options_.screenshotPath.empty() && shotNow != options_.screenshotPath) {
                drawFrame(engine);
                shotFailed = !writeScreenshot(options_.screenshotPath) || shotFailed;
            }
            return requests.exitCode != 0 ? requests.exitCode : (shotFailed ? 1 : 0);
        }
        if (options_.realtime) {
            // Counted from the start of the run, not from the previous frame, so that lateness
            // does not add up: after a slow frame the next ones wait less until they are back on
            // schedule.
            const uint64_t due = start + (frame + 1) * ticksPerFrame;
            for (uint64_t t = now(); t < due; t = now()) {
                uint64_t waitMs = (due - t) * 1000 / SDL_GetPerformanceFrequency() + 1;
                if (!pumpEvents(engine, static_cast<uint32_t>(waitMs))) {
                    break;
                }
            }
        }
    }
}

// Sleeps in the event queue until a frame is due, then steps the engine by the time that really
// passed. It draws when the window needs it, the engine's draw version moved or a screenshot is
// wanted.
int SdlApp::runWindowed(Engine& engine, const std::function<FrameRequests()>& afterFrame) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t lastFrame = now();
    uint64_t nextDue = lastFrame;
    bool finalShotTaken = false;
    int exitCode = 0;
    bool shotFailed = false;
    std::optional<PointerFrame> queued;
    for (uint64_t frame = 0;; ++frame) {
        bool open = true;
        for (uint64_t t = now(); open; t = now()) {
            // Input or work posted from another thread ends an idle wait at once.
            if (activity_) {
                activity_ = false;
                nextDue = std::min(nextDue, lastFrame + frequency / kFramesPerSecond);
            }
            if (t >= nextDue) {
                open = pumpEvents(engine, 0);
                break;
            }
            // Rounded up because pumpEvents() does not wait at all when given 0, and this loop
            // would spin: 0.4 ms left gives 0 + 1 = 1 ms. An event can end the wait early; the
            // loop then works out the rest anew.
            uint64_t waitMs = (nextDue - t) * 1000 / frequency + 1;
            open = pumpEvents(engine, static_cast<uint32_t>(waitMs));
        }
        if (!open) {
            break;
        }
        const uint64_t frameStart = now();
        // A stall of 2 s gives 2,000,000 here, of which step() gets 100,000. As lastFrame moves on
        // to now, the rest is dropped and not made up later.
        int64_t deltaUs = static_cast<int64_t>((frameStart - lastFrame) * 1'000'000 / frequency);
        lastFrame = frameStart;
        const uint64_t updateStart = recording_ ? FrameRecorder::threadCpuNs() : 0;
        // The real pointer's edges are used up either way, so a queued tap does not leave a
        // person's click pending for a later frame.
        PointerFrame real = pointer_.takeFrame();
        engine.step(queued.value_or(real), std::clamp<int64_t>(deltaUs, 0, kMaxDeltaUs));

        FrameRequests requests = afterFrame ? afterFrame() : FrameRequests{};
        queued = requests.nextPointer;
        const uint64_t updateEnd = recording_ ? FrameRecorder::threadCpuNs() : 0;
        bool drawn = false;
        bool last = requests.quit || (options_.frames && frame + 1 >= *options_.frames);
        std::string shotNow = resolveShotPath(requests.screenshotPath);
        bool finalShot = last && !options_.screenshotPath.empty();
        if (needsDraw_ || engine.drawVersion() != drawnVersion_ || !shotNow.empty() || finalShot) {
            drawFrame(engine);
            if (!shotNow.empty()) {
                shotFailed = !writeScreenshot(shotNow) || shotFailed;
            }
            if (finalShot && shotNow != options_.screenshotPath) {
                shotFailed = !writeScreenshot(options_.screenshotPath) || shotFailed;
            }
            finalShotTaken = finalShot;
            // Presenting comes after the screenshots, because the back buffer's contents are
            // undefined once it has been presented.
            SDL_RenderPresent(renderer_);
            drawn = true;
        }
        recordFrame(updateStart, updateEnd, drawn);
        if (last) {
            exitCode = requests.exitCode;
            break;
        }
        // The game logic keeps its 60 frames per second; a frame that changed nothing on screen
        // is not drawn (above), and the wait until the next one sleeps in the event queue.
        nextDue = frameStart + frequency / kFramesPerSecond;
    }
    // Closing the window ends the run too: the shot then shows the state it was closed in.
    if (!options_.screenshotPath.empty() && !finalShotTaken) {
        // A last frame reached by count or by request has set finalShotTaken, so this runs only
        // after a quit event.
        drawFrame(engine);
        shotFailed = !writeScreenshot(options_.screenshotPath) || shotFailed;
    }
    return exitCode != 0 ? exitCode : (shotFailed ? 1 : 0);
}

// Waits up to waitMs for one event, then empties the queue without waiting, so that a burst of
// input goes into one frame. A quit event stops it at once and leaves later events unread.
bool SdlApp::pumpEvents(Engine& engine, uint32_t waitMs) {
    SDL_Event event;
    if (waitMs > 0 && SDL_WaitEventTimeout(&event, static_cast<int>(waitMs)) == 1) {
        if (!handleEvent(engine, event)) {
            return false;
        }
    }
    while (SDL_PollEvent(&event) == 1) {
        if (!handleEvent(engine, event)) {
            return false;
        }
    }
    return true;
}

// False only for a quit request. Window, reset and wake events end here; the others go on to
// pointer_.
bool SdlApp::handleEvent(Engine& engine, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        activity_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateCanvas(engine);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            needsDraw_ = true;
        }
        return true;
    case SDL_RENDER_DEVICE_RESET:
        // A device reset loses the textures themselves, so they must be made again. The target
        // reset below loses only drawn contents, and a redraw is enough.
        drawer_->forgetTextures();
        needsDraw_ = true;
        return true;
    case SDL_RENDER_TARGETS_RESET:
        needsDraw_ = true;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
        activity_ = true;
        break;
    default:
        if (event.type == wakeEvent_) {
            activity_ = true;
            return true;
        }
        break;
    }
    // Mouse positions come in window units: a window 1280 wide with 2560 pixels of output gives
    // 2560 / 1280 = 2. Without a window, or with a width of 0, the factor stays 1.
    float windowToPixels = 1.0f;
    if (window_ != nullptr) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        if (windowWidth > 0) {
            windowToPixels = static_cast<float>(scaler_.pixelWidth()) / windowWidth;
        }
    }
    pointer_.handle(event, scaler_, windowToPixels);
    return true;
}

void SdlApp::updateCanvas(Engine& engine) {
    int pixelWidth = scaler_.pixelWidth(), pixelHeight = scaler_.pixelHeight();
    if (SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight) == 0) {
        scaler_.resize(pixelWidth, pixelHeight);
    }
    engine.setCanvasSize(scaler_.canvasSize());
    needsDraw_ = true;
}

void SdlApp::drawFrame(Engine& engine) {
    if (needsDraw_) {
        // Exposed, resized or reset: the last frame's pixels are gone.
        drawer_->invalidate();
    }
    buildDrawList(engine, items_);
    drawer_->draw(items_, scaler_);
    drawnVersion_ = engine.drawVersion();
    needsDraw_ = false;
}

// Call it straight after drawing, as the drawing time is the thread's CPU time between updateEnd
// and this call.
void SdlApp::recordFrame(uint64_t updateStart, uint64_t updateEnd, bool drawn) {
    if (!recording_) {
        return;
    }
    FrameRecorder::Frame frame;
    frame.updateNs = updateEnd - updateStart;
    frame.drawn = drawn;
    frame.drawNs = drawn ? FrameRecorder::threadCpuNs() - updateEnd : 0;
    frame.endNs = FrameRecorder::monotonicNs();
    recorder_.add(frame);
}

std::string SdlApp::resolveShotPath(const std::string& requested) const {
    if (requested == "-") {
        return options_.screenshotPath;
    }
    return requested;
}

bool SdlApp::writeScreenshot(const std::string& path) {
    if (path.empty()) {
        log_.warning("a screenshot was asked for, but no --screenshot file was given");
        return true;
    }
    std::string error = saveScreenshot(*renderer_, path);
    if (!error.empty()) {
        log_.error(error);
        return false;
    }
    log_.info("screenshot written to " + path);
    return true;
}

} // namespace engine::sdl
