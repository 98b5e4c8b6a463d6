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

TEST(PanelRotation, FourUsableAppsShowThreeDifferentOnesAtEveryRefresh) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(catalogueOfRanks({1, 2, 3, 4})));
    promo.build();
    promo.settle();

    std::set<std::string> everShown;
    for (int refresh = 0; refresh < 12; ++refresh) {
        std::vector<std::string> names = promo.shownNames();
        std::set<std::string> distinct(names.begin(), names.end());
        ASSERT_EQ(distinct.size(), 3u) << "refresh " << refresh;
        for (const std::string& name : names) {
            ASSERT_TRUE(name.size() == 4 && name.rfind("app", 0) == 0) << name;
        }
        for (int k = 0; k < 3; ++k) {
            const engine::Sprite& sprite = promo.icon(k);
            ASSERT_NE(sprite.texture, nullptr);
            EXPECT_EQ(sprite.source,
                      (engine::Rect{0, 0, FeedTestServer::kIconSide, FeedTestServer::kIconSide}));
            EXPECT_EQ(sprite.pivot, (engine::Vec2{0.0f, 0.0f}));
        }
        everShown.insert(names.begin(), names.end());
        promo.refresh();
    }
    EXPECT_EQ(everShown.size(), 4u) << "the panel should rotate through the whole catalogue";
    EXPECT_GE(promo.server.feedRequests(), 12);
}

} // namespace
