#include "engine/random.h"

namespace engine {

namespace {

uint64_t systemSeed() {
    std::random_device device;
    uint64_t high = device();
    return (high << 32) ^ device();
}

} // namespace

Random::Random() : Random(systemSeed()) {}

Random::Random(uint64_t seed) {
    this->seed(seed);
}

void Random::seed(uint64_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(below(span)));
}

uint64_t Random::below(uint64_t bound) {
    if (bound == 0) {
        return 0;
    }
    // Draws under `threshold` would make the low values of `draw % bound` more likely:
    // 2^64 mod bound of them are thrown away.
    uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        uint64_t draw = generator_();
        if (draw >= threshold) {
            return draw % bound;
        }
    }
}

float Random::unit() {
    // The top 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(generator_() >> 40) * (1.0f / 16777216.0f);
}

} // namespace engine
