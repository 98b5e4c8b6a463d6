#pragma once

#include <cstdint>

namespace ads {

// When to try a failed ad load again: the pause doubles after each failure up to a cap and
// starts over after a success. Ad networks throttle a unit that keeps failing, and then fail
// every request at once, so retrying without a pause would spin. Times are game time in
// microseconds, so that a pause of N seconds ends exactly N * 60 frames later.
class LoadBackoff {
  public:
    explicit LoadBackoff(double firstPauseSeconds = 1.0, double maxPauseSeconds = 60.0);

    // A load failed at `nowUs`: a retry falls due after the current pause, which then grows.
    void failed(int64_t nowUs);
    void succeeded();
    // Drops the pending retry (a new load has started, or the retry is being made).
    void cancel() { pending_ = false; }

    bool pending() const { return pending_; }
    bool due(int64_t nowUs) const { return pending_ && nowUs >= dueAtUs_; }
    int64_t dueAtUs() const { return dueAtUs_; }
    // The pause that the next failure will wait.
    int64_t nextPauseUs() const { return nextUs_; }

  private:
    int64_t firstUs_;
    int64_t maxUs_;
    int64_t nextUs_;
    int64_t dueAtUs_ = 0;
    bool pending_ = false;
};

} // namespace ads
