/*
 * Checks a random draw of list positions, weighted by the rank each position holds. Apart from the
 * weight table, the tests turn plain ranks into links with catalogue(), build a RankDraw from them
 * and read its totals or draw from it. Positions index that rank list, weightless entries
 * included, and -1 means nothing could be drawn.
 */
#include "promotion/rank_draw.h"

#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

using promotion::Link;
using promotion::RankDraw;

std::vector<Link> catalogue(const std::vector<int32_t>& ranks) {
    std::vector<Link> links;
    for (int32_t rank : ranks) {
        Link link;
        link.Rank(rank);
        links.push_back(link);
    }
    return links;
}

TEST(RankDraw, WeightIsSixMinusRankBelowSixAndNothingForZero) {
    struct Case {
        int32_t rank;
        uint64_t weight;
    };
    // The lowest int32_t gives 6 + 2147483648 = 2147483654, which no int32_t can hold, so the
    // subtraction needs a wider type.
    for (const Case& c :
         {Case{1, 5}, Case{2, 4}, Case{3, 3}, Case{4, 2}, Case{5, 1}, Case{0, 0}, Case{6, 0},
          Case{7, 0}, Case{2147483647, 0}, Case{-1, 7}, Case{-2147483647 - 1, 2147483654ULL}}) {
        EXPECT_EQ(RankDraw::weightOf(c.rank), c.weight) << c.rank;
    }
}

TEST(RankDraw, TheListLengthAndPositionsCountOnlyPositiveWeights) {
    RankDraw draw(catalogue({1, 0, 6, -1, 5}));
    EXPECT_EQ(draw.size(), 5u + 7u + 1u);
    EXPECT_EQ(draw.positionCount(), 3u);
    RankDraw huge(catalogue({-2147483647 - 1, -2147483647 - 1, -2147483647 - 1}));
    // The sum is 6442450962, so a 32-bit total would wrap.
    EXPECT_EQ(huge.size(), 3u * 2147483654ULL);
}

// The odds of a draw that leaves out some positions are those of drawing from the whole list
// again and again until the result is not left out: weight over the weights that remain.
TEST(RankDraw, DrawsByWeightAmongThePositionsNotExcluded) {
    // The weights are 5, 7, 1, 0 and 3, 16 in all; excluding position 1 leaves 9, and excluding
    // position 0 as well leaves 4.
    RankDraw draw(catalogue({1, -1, 5, 0, 3}));
    engine::Random random(99);
    constexpr int kDraws = 60000;
    struct Case {
        std::vector<int> excluded;
        std::map<int, double> odds;
    };
    for (const Case& c : {Case{{}, {{0, 5.0 / 16}, {1, 7.0 / 16}, {2, 1.0 / 16}, {4, 3.0 / 16}}},
                          Case{{1}, {{0, 5.0 / 9}, {2, 1.0 / 9}, {4, 3.0 / 9}}},
                          Case{{1, 0}, {{2, 1.0 / 4}, {4, 3.0 / 4}}}}) {
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            ++counts[draw.drawExcluding(random, c.excluded)];
        }
        for (const auto& [position, count] : counts) {
            ASSERT_TRUE(c.odds.count(position)) << "position " << position << " was drawn";
            // Over 60000 draws the standard error is about 0.002 at most, so the tolerance spans
            // roughly five of them.
            EXPECT_NEAR(static_cast<double>(count) / kDraws, c.odds.at(position), 0.01)
                << "position " << position;
        }
    }
}

TEST(RankDraw, NothingIsLeftToDrawOnceEveryWeightedPositionIsExcluded) {
    engine::Random random(1);
    RankDraw draw(catalogue({1, 0, 2}));
    const std::array<int, 2> both{0, 2};
    EXPECT_EQ(draw.drawExcluding(random, both), -1);
    EXPECT_EQ(RankDraw(catalogue({0, 6, 9})).drawExcluding(random, {}), -1);
    EXPECT_EQ(RankDraw().drawExcluding(random, {}), -1);
}

TEST(RankDraw, AHugeWeightNextToSmallOnesStillLeavesTheSmallOnesToTheLaterDraws) {
    // The weights are 1, 2147483654 and 1, so redrawing until the giant is missed would take about
    // a billion tries per draw.
    RankDraw draw(catalogue({5, -2147483647 - 1, 5}));
    engine::Random random(7);
    const std::array<int, 1> giant{1};
    for (int i = 0; i < 100; ++i) {
        int second = draw.drawExcluding(random, giant);
        EXPECT_TRUE(second == 0 || second == 2);
    }
}

} // namespace
