/*
 * Presses the promotion panel's two social buttons and compares the addresses that open. Each test
 * puts its settings into a PromotionWorld before build(), then finds a button by name on the built
 * panel. tap() returns the addresses opened by that one press, so a repeated press must give the
 * same list again, not a longer one.
 */
#include "tests/promotion/promotion_world.h"

namespace {

using nlohmann::json;

struct LikeCase {
    json installed;
    std::vector<std::string> opened;
};

class LikeButton : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeButton, OpensThePageInTheFacebookAppWhenItIsInstalledAndOnTheWebOtherwise) {
    PromotionWorld promo;
    promo.setConfig("promotion.installedPackages", GetParam().installed);
    promo.build();
    engine::Element& like = *promo.panel->findChild("Facebook");
    EXPECT_EQ(promo.tap(like), GetParam().opened);
    EXPECT_EQ(promo.tap(like), GetParam().opened);
}

// The app counts as installed wherever it stands in the list, but only under its whole package
// name: "com.facebook.katana.lite" merely begins with it and still leads to the web page.
INSTANTIATE_TEST_SUITE_P(
    Devices, LikeButton,
    ::testing::Values(LikeCase{json::array(), {"https://www.facebook.com/TarnwickApps"}},
                      LikeCase{json::array({"org.example.other", "com.facebook.katana"}),
                               {"fb://page/1234567890"}},
                      LikeCase{json::array({"com.facebook.katana.lite"}),
                               {"https://www.facebook.com/TarnwickApps"}}));

TEST(LikeButton, AFailingBridgeEndsThePressWithALogLineAndOpensNothing) {
    PromotionWorld promo;
    promo.setConfig("promotion.bridgeFault", "installedPackages");
    promo.build();
    EXPECT_TRUE(promo.tap(*promo.panel->findChild("Facebook")).empty());
    EXPECT_TRUE(promo.world.loggedContaining("getInstalledPackages failed"));
    // The rest of the panel goes on.
    EXPECT_EQ(promo.tap(promo.slot(0)).size(), 1u);
}

TEST(TweetButton, OpensTheAccountInTheTwitterAppThenOnTheWebAtEveryPress) {
    PromotionWorld promo;
    promo.build();
    engine::Element& tweet = *promo.panel->findChild("Twitter");
    // The vectors compare in order, so the app address must come before the web one.
    std::vector<std::string> both{"twitter://user?user_id=1234567890",
                                  "https://twitter.com/TarnwickApps"};
    EXPECT_EQ(promo.tap(tweet), both);
    EXPECT_EQ(promo.tap(tweet), both);
}

TEST(SocialButtons, ConfiguredNamesAreEncodedIntoTheAddresses) {
    PromotionWorld promo;
    promo.setConfig("promotion.twitterUserName", "a/b?c");
    promo.setConfig("promotion.facebookPageName", "Page Name");
    promo.build();
    EXPECT_EQ(promo.tap(*promo.panel->findChild("Facebook")),
              std::vector<std::string>{"https://www.facebook.com/Page%20Name"});
    // Index 1 is the web address, opened second. Left unencoded, the slash would split the name
    // into two path segments and the question mark would start a query.
    EXPECT_EQ(promo.tap(*promo.panel->findChild("Twitter")).at(1), "https://twitter.com/a%2Fb%3Fc");
}

} // namespace
