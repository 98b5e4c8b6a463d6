/*
 * Checks how the promotion panel copes when its feed is refused, too large, stalled or badly
 * addressed. A test sets its limits and faults before build(), because the first check runs inside
 * build(); settle() then carries the responses through to the panel. Results are read from the
 * outside: request counts on the loopback server, slot names, log lines and a panel that stays
 * active.
 */
#include "tests/promotion/promotion_world.h"

namespace {

using nlohmann::json;

std::vector<json> fourApps() {
    return {app("app0", 1), app("app1", 2), app("app2", 3), app("app3", 4)};
}

TEST(FeedLimits, ARedirectToAnotherHostIsNotFollowed) {
    FeedTestServer elsewhere;
    elsewhere.setFeed(feedOf(fourApps()));
    PromotionWorld promo;
    // The other server has a usable feed at the same path, so a followed redirect would raise its
    // count and fill the slot names.
    promo.server.redirectFeedTo(elsewhere.origin() + "/Carousel/ranking.json");
    promo.build();
    promo.settle();
    EXPECT_EQ(elsewhere.feedRequests(), 0);
    EXPECT_EQ(promo.shownNames(), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(promo.panel->activeSelf());
}

TEST(FeedLimits, AFeedLargerThanTheLimitIsNotRead) {
    PromotionWorld promo;
    std::string feed = feedOf(fourApps());
    // One byte less than the body is refused, while the second world sets the limit to the exact
    // size and gets its names: the limit is inclusive.
    promo.setConfig("promotion.maxFeedBytes", static_cast<double>(feed.size() - 1));
    promo.server.setFeed(feed);
    promo.build();
    promo.settle();
    EXPECT_EQ(promo.shownNames(), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(promo.world.loggedContaining("body larger than"));

    PromotionWorld roomy;
    roomy.setConfig("promotion.maxFeedBytes", static_cast<double>(feed.size()));
    roomy.server.setFeed(feed);
    roomy.build();
    roomy.settle();
    EXPECT_NE(roomy.slotName(0), "");
}

// A server that never answers: the request gives up after its time-out instead of staying in
// flight for good, and the check cycle goes on.
TEST(FeedLimits, AStalledFeedRequestEndsAtItsTimeOut) {
    PromotionWorld promo;
    promo.setConfig("promotion.requestTimeoutMs", 300);
    promo.server.holdFeeds(true);
    promo.build();
    ASSERT_TRUE(promo.waitForNetwork()) << "the stalled request never timed out";
    promo.settle();
    EXPECT_TRUE(promo.world.loggedContaining("is not usable: the request failed"));
    EXPECT_TRUE(promo.panel->activeSelf());

    // The request travels in real time after the frame that starts it, so the test polls for the
    // second one instead of reading the count at once.
    promo.runToNextCheck();
    EXPECT_TRUE(promo.pollUntil([&] { return promo.server.feedRequests() == 2; }));
}

TEST(FeedLimits, AHostThatIsNotASchemeHostAndPortFetchesNothing) {
    PromotionWorld promo;
    promo.setConfig("promotion.host", promo.server.origin() + "/elsewhere?x=1");
    promo.server.setFeed(feedOf(fourApps()));
    promo.build();
    promo.settle();
    EXPECT_EQ(promo.server.feedRequests(), 0);
    EXPECT_TRUE(promo.world.loggedContaining("promotion.host"));
    EXPECT_TRUE(promo.panel->activeSelf());
}

// Package ids that are not Android package names stay in the catalogue, as the feed asks, but
// never reach the bridge (which fails at every call here) nor the store.
TEST(FeedLimits, PackageIdsThatAreNotPackageNamesReachNeitherTheBridgeNorTheStore) {
    PromotionWorld promo;
    promo.setConfig("promotion.bridgeFault", "currentActivity");
    // All six have rank 1, and whichever three are drawn must open nothing. They lack a dot, have
    // an empty segment or a leading digit, or hold characters such as / and & that would alter the
    // store address.
    promo.server.setFeed(
        feedOf({feedEntry("n1", 1, "NULL"), feedEntry("n2", 1, "x"), feedEntry("n3", 1, "com..y"),
                feedEntry("n4", 1, "9com.a"), feedEntry("n5", 1, "com.a/../b"),
                feedEntry("n6", 1, "com.a&id=evil")}));
    promo.build();
    promo.settle();
    ASSERT_NE(promo.slotName(0), "") << "the parse never called the failing bridge";
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(promo.tap(promo.slot(k)).empty()) << promo.slotName(k);
    }
    EXPECT_TRUE(promo.world.loggedContaining("is not an Android package name"));
}

} // namespace
