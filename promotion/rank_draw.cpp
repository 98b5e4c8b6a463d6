/*
 * Draws catalogue positions with a chance proportional to a weight derived from their rank. The
 * constructor stores one run for each position of positive weight, and drawExcluding walks these
 * runs to turn a single random index into a position.
 */
#include "promotion/rank_draw.h"

#include "engine/random.h"

#include <algorithm>

namespace promotion {

uint64_t RankDraw::weightOf(int32_t rank) {
    if (rank == 0 || rank >= 6) {
        return 0;
    }
    return static_cast<uint64_t>(6 - static_cast<int64_t>(rank));
}

RankDraw::RankDraw(const std::vector<Link>& catalogue) {
    for (size_t i = 0; i < catalogue.size(); ++i) {
        uint64_t weight = weightOf(catalogue[i].Rank());
        if (weight == 0) {
            continue;
        }
        total_ += weight;
        runs_.push_back({static_cast<int>(i), weight});
    }
}

int RankDraw::drawExcluding(engine::Random& random, std::span<const int> excluded) const {
    auto isExcluded = [&](int position) {
        return std::find(excluded.begin(), excluded.end(), position) != excluded.end();
    };
    uint64_t remaining = 0;
    for (const Run& run : runs_) {
        if (!isExcluded(run.position)) {
            remaining += run.weight;
        }
    }
    if (remaining == 0) {
        return -1;
    }
    // With weights 5, 3 and 1 and the second position excluded, remaining is 6: indexes 0 to 4
    // pick the first position, and index 5, reduced to 0, picks the third.
    uint64_t index = random.below(remaining);
    for (const Run& run : runs_) {
        if (isExcluded(run.position)) {
            continue;
        }
        if (index < run.weight) {
            return run.position;
        }
        index -= run.weight;
    }
    return -1;
}

} // namespace promotion
