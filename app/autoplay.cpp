#include "app/autoplay.h"

#include "app/autoplay_session.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/services.h"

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
// Each frame it looks at the screens and queues the tap that the frame loop presses in the
// next frame, through the engine's hit testing, as it would a person's.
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

    bool wantsUpdate() const override { return true; }
    void update() override {
        if (session_ == nullptr || finished_) {
            return;
        }
        // A press is handled before the updates and its effects settle in the sequences of the
        // same frame: the table is looked at again in the next one.
        if (engine().pointer().pressed || engine().pointer().released) {
            return;
        }
        engine::PointerFrame frame = session_->nextFrame();
        if (frame.pressed) {
            run_.queueTap(frame.position);
        }
        if (session_->done()) {
            finish();
        }
    }

  private:
    void finish() {
        finished_ = true;
        if (!session_->failure().empty()) {
            run_.requestQuit(kFailure);
            return;
        }
        services().log.info("autoplay: " + std::to_string(session_->roundsPlayed()) +
                            " rounds played");
        run_.requestQuit(0);
    }

    AppOptions options_;
    RunControl& run_;
    ReportSink sink_;
    std::unique_ptr<AutoplaySession> session_;
    bool finished_ = false;
};

} // namespace

void attachAutoplay(engine::Engine& engine, const AppOptions& options, RunControl& run) {
    AppOptions playing = options;
    // Headless with no limit at all would never end.
    if (playing.headless && !playing.rounds && !playing.frames) {
        playing.rounds = 1;
    }
    engine.root().addComponent<AutoplayDriver>(playing, run).setUp();
}
