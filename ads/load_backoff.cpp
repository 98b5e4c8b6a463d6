#include "ads/load_backoff.h"

#include <algorithm>

namespace ads {

void LoadBackoff::failed(double now) {
    dueAt_ = now + next_;
    pending_ = true;
    next_ = std::min(next_ * 2.0, max_);
}

void LoadBackoff::succeeded() {
    next_ = first_;
    pending_ = false;
}

} // namespace ads
