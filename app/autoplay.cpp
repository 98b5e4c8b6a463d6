#include "app/autoplay.h"

#include "app/autoplay_session.h"
#include "engine/component.h"
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui/pointer_handler.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

constexpr int kBadUsage = 2;
constexpr int kFailure = 1;

// Where the report lines go: a file, standard output, or nowhere.
class ReportSink {
  public:
    bool open(const std::string& path) {
        if (path.empty()) {
            return true;
        }
        if (path == "-") {
            out_ = &std::cout;
            return true;
        }
        file_.open(path, std::ios::out | std::ios::trunc);
        out_ = &file_;
        return file_.is_open();
    }
    void write(const std::string& line) {
        if (out_ != nullptr) {
            *out_ << line << '\n';
            out_->flush();
        }
    }

  private:
    std::ofstream file_;
    std::ostream* out_ = nullptr;
};

// Lives on the canvas for the whole run, so the session and its report outlive every frame.
// In a window it plays between the frames of the program's own loop; there, taps go through
// the engine's hit testing to the handler a press would reach.
class AutoplayDriver : public engine::Component {
  public:
    AutoplayDriver(const AppOptions& options, RunControl& run) : options_(options), run_(run) {}

    bool setUp() {
        if (!sink_.open(options_.reportPath)) {
            services().log.error("--report: cannot write the report file " + options_.reportPath);
            run_.requestQuit(kBadUsage);
            return false;
        }
        session_ = std::make_unique<AutoplaySession>(
            engine(), options_, [this](const std::string& line) { sink_.write(line); });
        if (!session_->begin()) {
            run_.requestQuit(kFailure);
            return false;
        }
        return true;
    }

    // Headless: the robot steps the frames itself, as fast as the machine allows, each frame
    // with the pointer it chose; the program's loop then runs the last frame.
    void runHeadless() {
        uint64_t budget = options_.frames ? *options_.frames - 1 : UINT64_MAX;
        for (uint64_t frame = 0; frame < budget && !session_->done(); ++frame) {
            engine().step(session_->nextFrame());
        }
        finish();
    }

    bool wantsUpdate() const override { return !options_.headless; }
    void update() override {
        if (session_ == nullptr || session_->done()) {
            return;
        }
        engine::PointerFrame frame = session_->nextFrame();
        if (frame.pressed) {
            deliver(frame.position);
        }
        if (session_->done()) {
            finish();
        }
    }

  private:
    void deliver(engine::Vec2 point) {
        engine::Element* hit = engine().hitTest(point);
        auto* handler =
            hit != nullptr ? hit->getComponentInParent<engine::PointerHandler>() : nullptr;
        if (handler != nullptr) {
            handler->onPointerDown(point);
            handler->onPointerUp(point);
        }
    }

    void finish() {
        if (!session_->failure().empty()) {
            run_.requestQuit(kFailure);
        } else if (session_->done()) {
            services().log.info("autoplay: " + std::to_string(session_->roundsPlayed()) +
                                " rounds played");
            run_.requestQuit(0);
        }
    }

    AppOptions options_;
    RunControl& run_;
    ReportSink sink_;
    std::unique_ptr<AutoplaySession> session_;
};

} // namespace

void attachAutoplay(engine::Engine& engine, const AppOptions& options, RunControl& run) {
    AppOptions playing = options;
    // Headless with no limit at all would never end.
    if (playing.headless && !playing.rounds && !playing.frames) {
        playing.rounds = 1;
    }
    auto& driver = engine.root().addComponent<AutoplayDriver>(playing, run);
    if (!driver.setUp()) {
        return;
    }
    if (playing.headless) {
        driver.runHeadless();
    }
}
