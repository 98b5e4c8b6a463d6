#pragma once

#include "promotion/link.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Random;
}

namespace promotion {

// The draw list of the catalogue: each position repeated as many times as its weight, kept as
// one run per position so that a huge weight costs nothing. Drawing an element of the list at
// a uniform index picks a position with probability proportional to its weight.
class RankDraw {
  public:
    // 6 - rank for a rank below 6 other than 0; 0 otherwise. Never overflows: -2^31 gives 2^31 + 6.
    static uint64_t weightOf(int32_t rank);

    RankDraw() = default;
    explicit RankDraw(const std::vector<Link>& catalogue);

    // Length of the list the runs stand for.
    uint64_t size() const { return total_; }
    // Positions of positive weight.
    size_t positionCount() const { return runs_.size(); }

    // A position drawn by weight among those not in `excluded`: the same odds as drawing from
    // the whole list again and again until the result is not excluded, in one draw.
    // -1 when every position of positive weight is excluded.
    int drawExcluding(engine::Random& random, std::span<const int> excluded) const;

  private:
    struct Run {
        int position;
        uint64_t weight;
    };
    std::vector<Run> runs_;
    uint64_t total_ = 0;
};

} // namespace promotion
