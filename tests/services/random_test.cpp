/*
 * Checks the Random generator for a reproducible sequence, exact bounds and an even spread. Upper
 * bounds are exclusive throughout. Apart from the test of system seeds, the generators get fixed
 * seeds, so the statistical checks see the same draws on each run and either pass or fail
 * consistently.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using engine::Random;

// Takes the generator by reference, so a later call goes on where this one stopped instead of
// repeating it.
std::vector<int> draws(Random& random, int count, int min, int max) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.range(min, max));
    }
    return values;
}

TEST(Random, FollowsTheStandardMersenneTwisterSequence) {
    // The standard fixes the 10000th output of a default-seeded mt19937_64; below(2^64 - 1)
    // passes raw outputs through unless a draw is exactly 2^64 - 1.
    Random random(5489u);
    uint64_t last = 0;
    for (int i = 0; i < 10000; ++i) {
        last = random.below(UINT64_MAX);
    }
    EXPECT_EQ(last, 9981545732273789042ull);
}

TEST(Random, SameSeedSameDrawsAndReseedingStartsOver) {
    Random a(42), b(42), c(43);
    auto fromA = draws(a, 200, 0, 28);
    EXPECT_EQ(fromA, draws(b, 200, 0, 28));
    // With 28 possible values and 200 draws, two different seeds matching by chance is practically
    // impossible.
    EXPECT_NE(fromA, draws(c, 200, 0, 28));
    a.seed(42);
    EXPECT_EQ(a.seedInUse(), 42u);
    EXPECT_EQ(draws(a, 200, 0, 28), fromA);
}

TEST(Random, SystemSeedsDiffer) {
    Random a, b;
    EXPECT_NE(a.seedInUse(), b.seedInUse());
    // The replay is built from the recorded seed before either generator has drawn, so both start
    // at the beginning of the same sequence.
    Random replay(a.seedInUse());
    EXPECT_EQ(draws(a, 50, 0, 1000), draws(replay, 50, 0, 1000));
}

TEST(Random, RangeStaysWithinItsBounds) {
    struct Case {
        int min, max;
    };
    // {0, 1} can only give 0. The span from INT_MIN to INT_MAX is 2^32 - 1, which does not fit an
    // int, so the width has to be computed in a wider or unsigned type.
    const Case cases[] = {{0, 1},
                          {0, 2},
                          {0, 28},
                          {-5, 5},
                          {-10, -3},
                          {INT_MIN, INT_MAX},
                          {INT_MAX - 1, INT_MAX},
                          {INT_MIN, INT_MIN + 3}};
    Random random(7);
    for (const auto& c : cases) {
        for (int value : draws(random, 2000, c.min, c.max)) {
            ASSERT_GE(value, c.min) << c.min << ".." << c.max;
            ASSERT_LT(value, c.max) << c.min << ".." << c.max;
        }
    }
    // The full int span reaches both halves.
    auto wide = draws(random, 200, INT_MIN, INT_MAX);
    EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [](int v) { return v < 0; }));
    EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [](int v) { return v > 0; }));
}

TEST(Random, EmptyRangeGivesItsMinimum) {
    Random random(1);
    // An empty or reversed range is not an error: both calls return the minimum, here 5.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.below(0), 0u);
    EXPECT_EQ(random.below(1), 0u);
}

TEST(Random, EveryValueOfASmallRangeIsAboutEquallyLikely) {
    Random random(2024);
    std::vector<int> counts(7, 0);
    for (int value : draws(random, 70000, 0, 7)) {
        ++counts[value];
    }
    for (int count : counts) {
        // 10000 expected; the standard deviation is about 93.
        EXPECT_NEAR(count, 10000, 600);
    }
}

TEST(Random, LargeBoundsAreNotBiasedTowardsLowValues) {
    // With a plain modulo, draws of below(3 * 2^62) would fall under 2^62 half of the time
    // instead of a third.
    Random random(99);
    // The bound is three quarters of 2^64. A modulo would fold the top quarter of the raw values
    // onto the lowest one, so two quarters out of four would land there.
    const uint64_t bound = uint64_t{3} << 62;
    int low = 0;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        uint64_t value = random.below(bound);
        ASSERT_LT(value, bound);
        low += value < (uint64_t{1} << 62) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.03);
}

TEST(Random, UnitIsInTheHalfOpenInterval) {
    Random random(3);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float value = random.unit();
        ASSERT_GE(value, 0.0f);
        // A double just below 1 can round up to 1.0f when narrowed to float; the strict comparison
        // catches that.
        ASSERT_LT(value, 1.0f);
        sum += value;
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
}

} // namespace
