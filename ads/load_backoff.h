#pragma once

namespace ads {

// When to try a failed ad load again: the delay doubles after each failure up to a cap and
// starts over after a success. Ad networks throttle a unit that keeps failing, and then fail
// every request at once, so retrying without a pause would spin.
class LoadBackoff {
  public:
    LoadBackoff(double firstDelaySeconds = 1.0, double maxDelaySeconds = 60.0)
        : first_(firstDelaySeconds), max_(maxDelaySeconds), next_(firstDelaySeconds) {}

    // A load failed at `now`: a retry falls due after the current delay, which then grows.
    void failed(double now);
    void succeeded();
    // Drops the pending retry (a new load has started, or the retry is being made).
    void cancel() { pending_ = false; }

    bool pending() const { return pending_; }
    bool due(double now) const { return pending_ && now >= dueAt_; }
    double dueAt() const { return dueAt_; }
    // The delay that the next failure will wait.
    double nextDelay() const { return next_; }

  private:
    double first_;
    double max_;
    double next_;
    double dueAt_ = 0.0;
    bool pending_ = false;
};

} // namespace ads
