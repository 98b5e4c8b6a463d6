#include "tests/promotion/promotion_world.h"

#include <algorithm>
#include <map>

namespace {

using nlohmann::json;

std::vector<json> catalogueOfRanks(const std::vector<json>& ranks) {
    std::vector<json> entries;
    for (size_t i = 0; i < ranks.size(); ++i) {
        entries.push_back(app("app" + std::to_string(i), ranks[i]));
    }
    return entries;
}

// How often each app was shown in each slot over a number of refreshes.
struct Tally {
    std::map<std::string, int> anySlot;
    std::map<std::string, int> leftSlot;
};

Tally tallyRefreshes(PromotionWorld& promo, int refreshes) {
    Tally tally;
    for (int i = 0; i < refreshes; ++i) {
        std::vector<std::string> names = promo.shownNames();
        std::set<std::string> distinct(names.begin(), names.end());
        EXPECT_EQ(distinct.size(), 3u) << "refresh " << i << " shows one app twice";
        for (const std::string& name : names) {
            ++tally.anySlot[name];
        }
        ++tally.leftSlot[names[0]];
        promo.refresh();
    }
    return tally;
}

TEST(PanelRotation, FourUsableAppsShowThreeDifferentOnesWithTheirIconsAtEveryRefresh) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(catalogueOfRanks({1, 2, 3, 4})));
    promo.build();
    promo.settle();
    for (int k = 0; k < 3; ++k) {
        const engine::Sprite& sprite = promo.icon(k);
        ASSERT_NE(sprite.texture, nullptr);
        EXPECT_EQ(sprite.source,
                  (engine::Rect{0, 0, FeedTestServer::kIconSide, FeedTestServer::kIconSide}));
        EXPECT_EQ(sprite.pivot, (engine::Vec2{0.0f, 0.0f}));
    }

    Tally tally = tallyRefreshes(promo, 30);
    EXPECT_EQ(tally.anySlot.size(), 4u) << "the panel rotates through the whole catalogue";
}

struct NeverShownCase {
    std::vector<json> ranks;
    std::set<std::string> allowed;
};

class RankWeights : public ::testing::TestWithParam<NeverShownCase> {};

TEST_P(RankWeights, AppsOfWeightZeroAreNeverShown) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(catalogueOfRanks(GetParam().ranks)));
    promo.build();
    promo.settle();
    Tally tally = tallyRefreshes(promo, 25);
    for (const auto& [name, count] : tally.anySlot) {
        EXPECT_TRUE(GetParam().allowed.count(name)) << name << " was shown " << count << " times";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, RankWeights,
    ::testing::Values(NeverShownCase{{1, 2, 3, 0}, {"app0", "app1", "app2"}},
                      NeverShownCase{{6, 1, 2, 3, 7, 100}, {"app1", "app2", "app3"}},
                      NeverShownCase{{"2", 0, "-3", 6, 5}, {"app0", "app2", "app4"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Left slot: the first draw, with odds proportional to the weights 7 (rank -1), 5 (rank 1) and
// 1 for the three apps of rank 5: 7/15 against 5/15. Seeded, so the counts are always the same.
TEST(PanelRotation, RankMinusOneIsDrawnMoreOftenThanRankOne) {
    testing_support::TestWorldOptions seeded;
    seeded.seed = 20240611;
    PromotionWorld promo(seeded);
    promo.server.setFeed(feedOf(catalogueOfRanks({1, -1, 5, 5, 5})));
    promo.build();
    promo.settle();
    Tally tally = tallyRefreshes(promo, 300);
    int minusOne = tally.leftSlot["app1"];
    int one = tally.leftSlot["app0"];
    EXPECT_GT(minusOne, one);
    // Far from the expected 140 and 100 only if the odds are wrong.
    EXPECT_NEAR(minusOne, 140, 30);
    EXPECT_NEAR(one, 100, 30);
}

// With fewer than three positions of positive weight the three draws cannot give three
// different apps: the refresh ends with a log line and the panel keeps what it shows and does.
TEST(PanelRotation, ACatalogueWithTwoDrawableAppsLeavesThePanelAsItIs) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(catalogueOfRanks({1, 2, 3, 4})));
    promo.build();
    promo.settle();
    std::vector<std::string> shown = promo.shownNames();
    std::vector<std::string> pages;
    for (int k = 0; k < 3; ++k) {
        pages.push_back(promo.tap(promo.slot(k)).at(0));
    }

    // Same positions, so presses open the same pages; only two of them have a weight now.
    promo.server.setFeed(feedOf({app("app0", 0), app("app1", 2), app("app2", 0), app("app3", 4)}));
    promo.refresh();
    EXPECT_TRUE(promo.world.loggedContaining("have a rank that can be drawn"));
    EXPECT_EQ(promo.shownNames(), shown);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(promo.tap(promo.slot(k)),
                  std::vector<std::string>{pages[static_cast<size_t>(k)]});
    }
    EXPECT_TRUE(promo.panel->activeSelf());

    promo.server.setFeed(feedOf(catalogueOfRanks({0, 0, 0, 0, 0})));
    promo.refresh();
    EXPECT_EQ(promo.shownNames(), shown);
}

// A rank of -2^31 weighs 2^31 + 6: drawn as runs, not as a list of two billion entries, and the
// second and third draws do not spin until they miss it.
TEST(PanelRotation, HugeWeightsAreDrawnAtOnce) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(catalogueOfRanks({5, -2147483647 - 1, 5, "-2147483648", 5})));
    promo.build();
    promo.settle();
    Tally tally = tallyRefreshes(promo, 5);
    EXPECT_EQ(tally.anySlot["app1"], 5);
    EXPECT_EQ(tally.anySlot["app3"], 5);
}

} // namespace
