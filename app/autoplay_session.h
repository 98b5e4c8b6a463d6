#pragma once

#include "app/app_options.h"
#include "app/autoplay_robot.h"
#include "app/autoplay_screens.h"
#include "app/round_report.h"
#include "engine/input.h"
#include "game/table_observer.h"

#include <string>

namespace engine {
class Engine;
}

// Rounds played by the robot: from the menu through the set-up pop-up (seats, computer seats,
// the "Replay" setting, as the options ask) to the table, where the robot plays the human
// seats, and from each round's win panel to the next. Reports every finished round and checks
// between frames that no tile of the set is lost or doubled. Everything is done by taps.
class AutoplaySession : public TableObserver {
  public:
    AutoplaySession(engine::Engine& engine, const AppOptions& options,
                    RoundReport::LineWriter writeLine);
    ~AutoplaySession() override;
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    // Watches the table; false when there is none. The first tap comes with the first call of
    // nextFrame, once the screens have settled.
    bool begin();
    // Between two frames: looks at the table and gives the pointer of the next frame.
    engine::PointerFrame nextFrame();

    bool done() const { return done_; }
    // What went wrong, "" when nothing did.
    const std::string& failure() const { return failure_; }
    int roundsPlayed() const { return report_.roundsReported(); }
    const RoundReport& report() const { return report_; }

    void roundRestarted() override;
    void roundOver(const Player* winner) override;

    // A round that runs longer than this (an hour of game time) has hung.
    static constexpr uint64_t kMaxFramesPerRound = 60 * 60 * 60;
    // Screens with nothing to tap for this long (a minute of game time) are stuck.
    static constexpr uint64_t kMaxFramesOffTable = 60 * 60;

  private:
    engine::PointerFrame offTable();
    // A scene of the table alone (the game's own tests) has no screens to go through.
    void setUpTableAlone();
    void restartTableAlone();
    void fail(std::string what);
    engine::PointerFrame tapAt(engine::Vec2 point) const;
    std::optional<engine::Vec2> adCloseButton() const;

    engine::Engine& engine_;
    AppOptions options_;
    RoundReport report_;
    AutoplayRobot robot_;
    AutoplayScreens screens_;
    bool attached_ = false;
    bool inRound_ = false;
    bool done_ = false;
    std::string failure_;
    uint64_t roundStartFrame_ = 0;
    uint64_t roundEndFrame_ = 0;
    // Frames the result stays on screen before the next round: none headless.
    uint64_t resultPause_ = 0;
    uint64_t lastTapFrame_ = 0;
    // Frames between taps: none headless, a short pause in a window so a person can follow.
    uint64_t tapPause_ = 0;
};
