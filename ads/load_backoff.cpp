/*
 * Computes when a failed load may be retried, with a pause that doubles up to a cap.
 */
#include "ads/load_backoff.h"

#include <algorithm>
#include <cmath>

namespace ads {

namespace {

int64_t microseconds(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}

} // namespace

LoadBackoff::LoadBackoff(double firstPauseSeconds, double maxPauseSeconds)
    : firstUs_(microseconds(firstPauseSeconds)), maxUs_(microseconds(maxPauseSeconds)),
      nextUs_(firstUs_) {}

void LoadBackoff::failed(int64_t nowUs) {
    dueAtUs_ = nowUs + nextUs_;
    pending_ = true;
    // With the defaults the pauses are 1, 2, 4, 8, 16, 32 and then 60 seconds.
    nextUs_ = std::min(nextUs_ * 2, maxUs_);
}

void LoadBackoff::succeeded() {
    nextUs_ = firstUs_;
    pending_ = false;
}

} // namespace ads
