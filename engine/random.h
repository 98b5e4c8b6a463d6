#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's shared random generator. Seeded from the system unless a seed is given.
// Only the raw output of std::mt19937_64 is used (its sequence is fixed by the standard), so a
// seed gives the same draws with every standard library.
class Random {
  public:
    Random();
    explicit Random(uint64_t seed);
    void seed(uint64_t seed);
    uint64_t seedInUse() const { return seed_; }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform 64-bit integer in [0, bound); 0 when bound is 0.
    uint64_t below(uint64_t bound);
    // Uniform float in [0, 1).
    float unit();

  private:
    uint64_t seed_ = 0;
    std::mt19937_64 generator_;
};

} // namespace engine
