/*
 * Drives the promotion panel against a test server: a check fetches a feed, the feed is parsed
 * into a catalogue, and the slots are drawn from it. What is drawn and what the catalogue holds
 * can differ, because a press looks into the current catalogue while a failed parse leaves the
 * drawing alone. Tests prepare the server and settings before build(), then use settle() to let
 * responses be handled and refresh() to bring on another check. An offline check hides the panel
 * through its alpha, which can be undone; a list that is too short deactivates it for good.
 */
#include "tests/promotion/promotion_world.h"

namespace {

using nlohmann::json;
using Mode = engine::Reachability::Mode;

// Four is the smallest number of entries that keeps the panel. The digit ending each name is the
// entry's position in the feed, which FailingFeed reads back.
std::vector<json> fourApps(const std::string& prefix = "app") {
    return {app(prefix + "0", 1), app(prefix + "1", 2), app(prefix + "2", 3), app(prefix + "3", 4)};
}

// rfind from position 0 tests just the start of the name. An undrawn slot has an empty name and
// fails for the prefixes used here, so this also checks that the slots were drawn.
bool allShownStartWith(const PromotionWorld& promo, const std::string& prefix) {
    for (const std::string& name : promo.shownNames()) {
        if (name.rfind(prefix, 0) != 0) {
            return false;
        }
    }
    return true;
}

TEST(CatalogueCheck, OfflineAtCreationHidesThePanelUntilACheckFindsTheNetwork) {
    testing_support::TestWorldOptions offline;
    offline.reachability = Mode::Unreachable;
    PromotionWorld promo(offline);
    promo.server.setFeed(feedOf(fourApps()));
    promo.build();

    EXPECT_EQ(promo.group().alpha(), 0.0f);
    EXPECT_FALSE(promo.group().inputEnabled());
    EXPECT_TRUE(promo.tap(promo.slot(1)).empty()) << "a hidden panel takes no taps";
    promo.world.engine->stepFrames(150);
    // The network returns between two checks, and the panel must not react before the next one.
    // The steps around this line add 150 + 148 + 1 = 299 frames; the remaining one of the 300 has
    // passed before them.
    promo.world.services.reachability.setMode(Mode::Reachable);
    promo.world.engine->stepFrames(148);
    EXPECT_EQ(promo.http().requestsMade(), 0u) << "no request before the next check";
    EXPECT_EQ(promo.group().alpha(), 0.0f);

    promo.world.engine->stepFrames(1); // frame 300: the check 5 s after creation
    // The client counts the request in the frame of the check itself; the server's count is read
    // after settle().
    EXPECT_EQ(promo.http().requestsMade(), 1u);
    EXPECT_EQ(promo.group().alpha(), 1.0f);
    EXPECT_TRUE(promo.group().inputEnabled());
    promo.settle();
    EXPECT_EQ(promo.server.feedRequests(), 1);
    EXPECT_TRUE(allShownStartWith(promo, "app"));

    // Losing the network hides it again at the next check, without a request.
    promo.world.services.reachability.setMode(Mode::Unreachable);
    promo.refresh();
    EXPECT_EQ(promo.group().alpha(), 0.0f);
    EXPECT_FALSE(promo.group().inputEnabled());
    EXPECT_EQ(promo.server.feedRequests(), 1);
}

TEST(CatalogueCheck, EveryOnlineCheckFetchesTheFeedAgain) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(fourApps()));
    promo.build();
    promo.settle();
    // build() and settle() account for the first fetch, so the count goes on from 2.
    for (int check = 2; check <= 4; ++check) {
        promo.refresh();
        EXPECT_EQ(promo.server.feedRequests(), check);
    }
}

struct CatalogueSizeCase {
    const char* what;
    std::vector<json> entries;
    // False when fewer than four entries are left after the unusable ones are dropped.
    bool panelStays;
};

class CatalogueSize : public ::testing::TestWithParam<CatalogueSizeCase> {};

TEST_P(CatalogueSize, FourPromotableAppsAreShownAndThreeOrFewerHideThePanelForGood) {
    PromotionWorld promo;
    promo.setConfig("promotion.installedPackages", json::array({"com.example.installed"}));
    // Entries are dropped before they are counted: the second feed has seven, of which none1,
    // none2, self and installed go, leaving three, so the panel is hidden.
    promo.server.setFeed(feedOf(GetParam().entries));
    promo.build();
    promo.settle();

    if (GetParam().panelStays) {
        EXPECT_TRUE(promo.panel->activeSelf());
        EXPECT_TRUE(allShownStartWith(promo, "keep"));
        return;
    }
    EXPECT_FALSE(promo.panel->activeSelf());
    // Three whole check intervals pass online without a new fetch, so no later feed can bring the
    // panel back.
    promo.world.engine->stepFrames(3 * PromotionWorld::kFramesPerCheck);
    EXPECT_EQ(promo.server.feedRequests(), 1) << "a hidden panel never fetches again";
    EXPECT_FALSE(promo.panel->activeSelf());
}

// Cases are named by index because a gtest name takes only letters, digits and underscores, while
// the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Feeds, CatalogueSize,
    ::testing::Values(
        CatalogueSizeCase{"four apps",
                          {app("keep0", 1), app("keep1", 1), app("keep2", 1), app("keep3", 1)},
                          true},
        CatalogueSizeCase{"three left after dropping the apps without an Android package and "
                          "the installed ones, this game included",
                          {app("keep0", 1), feedEntry("none1", 1, "null"),
                           feedEntry("none2", 1, ""), feedEntry("self", 1, "com.tarnwick.dominoes"),
                           app("keep1", 1), feedEntry("installed", 1, "com.example.installed"),
                           app("keep2", 1)},
                          false},
        CatalogueSizeCase{
            "\"NULL\" is not the marker of a missing package and stays",
            {app("keep0", 1), app("keep1", 1), app("keep2", 1), feedEntry("keepNULL", 1, "NULL")},
            true},
        CatalogueSizeCase{"an empty list", {}, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct FailingFeedCase {
    const char* what;
    std::string body;
    size_t kept; // entries of the failing feed that stay in the catalogue
};

// Puts goodEntries valid entries first, then one that breakIt has spoiled, then a valid one. That
// last entry shows that parsing stops at the failure instead of skipping it: with goodEntries 2
// the catalogue holds new0 and new1, not "after".
std::string failingFeed(size_t goodEntries, const std::function<void(json&)>& breakIt) {
    std::vector<json> entries;
    for (size_t i = 0; i < goodEntries; ++i) {
        entries.push_back(app("new" + std::to_string(i), 1));
    }
    json bad = app("broken", 1);
    breakIt(bad);
    entries.push_back(bad);
    entries.push_back(app("after", 1));
    return feedOf(entries);
}

class FailingFeed : public ::testing::TestWithParam<FailingFeedCase> {};

// The panel is neither redrawn nor hidden; a press reads the catalogue as the failed parse
// left it: the entries before the failing one.
TEST_P(FailingFeed, KeepsTheEntriesBeforeTheFailureAndLeavesThePanelAsItWas) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(fourApps("old")));
    promo.build();
    promo.settle();
    std::vector<std::string> shown = promo.shownNames();
    // ASSERT, because the loop below reads the fourth character of each name, which the empty name
    // of an undrawn slot does not have.
    ASSERT_TRUE(allShownStartWith(promo, "old"));

    promo.server.setFeed(GetParam().body);
    promo.refresh();
    EXPECT_EQ(promo.shownNames(), shown) << GetParam().what;
    // Fewer than four entries remain, yet the panel stays: the minimum size hides it only after a
    // feed was read to its end.
    EXPECT_TRUE(promo.panel->activeSelf());
    EXPECT_EQ(promo.group().alpha(), 1.0f);
    EXPECT_TRUE(promo.world.loggedContaining("Promotion: the ranking feed from"));

    for (int k = 0; k < 3; ++k) {
        // The old name tells which position the slot stands for. With two entries kept, a press on
        // the slot showing old1 opens new1, and a press on old2 finds nothing.
        size_t position = static_cast<size_t>(shown[static_cast<size_t>(k)][3] - '0');
        std::vector<std::string> opened = promo.tap(promo.slot(k));
        if (position < GetParam().kept) {
            EXPECT_EQ(opened, std::vector<std::string>{
                                  storePage("com.example.new" + std::to_string(position))});
        } else {
            EXPECT_TRUE(opened.empty()) << "position " << position << " is gone";
        }
    }
}

// A rank of 2.5 fails both as text and as a number. A JSON null fails the parse, whereas the text
// "null" given as a package in the size cases merely drops that entry. The last three bodies fail
// before an entry is read, so nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Feeds, FailingFeed,
    ::testing::Values(FailingFeedCase{"rank 2.5",
                                      failingFeed(2, [](json& e) { e["rank"] = "2.5"; }), 2},
                      FailingFeedCase{"rank as a fraction number",
                                      failingFeed(3, [](json& e) { e["rank"] = 2.5; }), 3},
                      FailingFeedCase{"null under points",
                                      failingFeed(3, [](json& e) { e["points"] = nullptr; }), 3},
                      FailingFeedCase{"null under bundleIdA",
                                      failingFeed(1, [](json& e) { e["bundleIdA"] = nullptr; }), 1},
                      FailingFeedCase{"no iconAndroid",
                                      failingFeed(2, [](json& e) { e.erase("iconAndroid"); }), 2},
                      FailingFeedCase{"not JSON", "<html>503 Service Unavailable</html>", 0},
                      FailingFeedCase{"no EN member", feedOf(fourApps("new"), "FR"), 0},
                      FailingFeedCase{"EN is not a list", R"({"EN": {"name": "x"}})", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CatalogueParse, AFailedParseStopsThePressesUntilTheNextGoodFeed) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(fourApps()));
    promo.build();
    promo.settle();
    // Proves that a press works before the bad feed, so the empty results below come from the lost
    // catalogue.
    ASSERT_EQ(promo.tap(promo.slot(0)).size(), 1u);

    promo.server.setFeed("not json at all");
    promo.refresh();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(promo.tap(promo.slot(k)).empty());
        EXPECT_TRUE(promo.tap(promo.freeButton(k)).empty());
    }
    EXPECT_TRUE(promo.world.loggedContaining("is not in the catalogue of 0 apps"));

    promo.server.setFeed(feedOf(fourApps()));
    promo.refresh();
    for (int k = 0; k < 3; ++k) {
        // The expected page is built from the name the slot shows now, so the test does not depend
        // on which three of the four apps were drawn.
        EXPECT_EQ(promo.tap(promo.slot(k)),
                  std::vector<std::string>{storePage("com.example." + promo.slotName(k))});
    }
}

TEST(CatalogueParse, AFrenchDeviceReadsOnlyTheFrenchMember) {
    testing_support::TestWorldOptions french;
    french.language = "fr";
    PromotionWorld promo(french);
    // With only EN served there is no falling back to another language, so neither of the two
    // fetches draws anything. The slots were never filled, which is why a press still opens a
    // default app here.
    json document = {{"EN", fourApps("en")}};
    promo.server.setFeed(document.dump());
    promo.build();
    promo.settle();
    promo.refresh();

    EXPECT_TRUE(promo.world.loggedContaining("the feed has no \"FR\" member"));
    EXPECT_EQ(promo.shownNames(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(promo.tap(promo.slot(2)), std::vector<std::string>{storePage("com.tarnwick.mahjong")})
        << "the slots keep their default apps";

    document["FR"] = fourApps("fr");
    // EN stays in the document, so the fr names prove which member was read.
    promo.server.setFeed(document.dump());
    promo.refresh();
    EXPECT_TRUE(allShownStartWith(promo, "fr"));
}

TEST(CatalogueParse, TheNetworkLostBeforeTheResponseIsReadHidesTheLeftSlotForGood) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(fourApps()));
    promo.build();
    promo.settle();
    ASSERT_EQ(promo.tap(promo.slot(1)).size(), 1u);

    // The order matters: the second fetch has to reach the server while online, since an offline
    // check makes no request. Only then is the network cut, so that the held answer arrives
    // offline.
    promo.server.holdFeeds(true);
    promo.runToNextCheck();
    ASSERT_TRUE(promo.pollUntil([&] { return promo.server.feedRequests() == 2; }));
    promo.world.services.reachability.setMode(Mode::Unreachable);
    promo.server.answer(2, feedOf(fourApps()));
    promo.settle();

    EXPECT_FALSE(promo.slot(0).activeSelf());
    EXPECT_TRUE(promo.slot(1).activeSelf());
    EXPECT_TRUE(promo.panel->activeSelf());
    EXPECT_TRUE(promo.tap(promo.slot(1)).empty()) << "the catalogue is empty";

    // Back online, the catalogue fills again; the left slot stays hidden.
    promo.world.services.reachability.setMode(Mode::Reachable);
    // Released before refresh(), whose fetch would otherwise be held as well.
    promo.server.holdFeeds(false);
    promo.refresh();
    EXPECT_EQ(promo.tap(promo.slot(1)).size(), 1u);
    EXPECT_FALSE(promo.slot(0).activeSelf());
}

TEST(CatalogueParse, OverlappingFetchesAreParsedInTheOrderTheyArrive) {
    PromotionWorld promo;
    // Held before build(), so the first fetch is still open when the next check starts the second.
    promo.server.holdFeeds(true);
    promo.build();
    promo.runToNextCheck();
    ASSERT_TRUE(promo.pollUntil([&] { return promo.server.feedRequests() == 2; }))
        << "the second check does not wait for the first";

    promo.server.answer(2, feedOf(fourApps("second")));
    // Fetch 1 is still unanswered here; the settle() without an argument comes after both have
    // their answers.
    promo.settle(1);
    EXPECT_TRUE(allShownStartWith(promo, "second"));

    promo.server.answer(1, feedOf(fourApps("first")));
    promo.settle();
    EXPECT_TRUE(allShownStartWith(promo, "first")) << "the later arrival replaced the catalogue";
    // The press follows the replaced catalogue too, so drawing and catalogue agree again.
    EXPECT_EQ(promo.tap(promo.slot(0)),
              std::vector<std::string>{storePage("com.example." + promo.slotName(0))});
}

struct BridgeFaultCase {
    const char* fault;
    bool panelShown; // a feed of three apps and this game itself
};

class ParseWithFailingBridge : public ::testing::TestWithParam<BridgeFaultCase> {};

// When the launch intent query fails, this game counts as not installed and stays in the list,
// making 3 + 1 = 4 entries, enough to draw. A fault in the activity or the package manager ends
// the parse instead, and nothing is drawn.
TEST_P(ParseWithFailingBridge, OnlyAFailingLaunchIntentQueryCountsAsNotInstalled) {
    PromotionWorld promo;
    promo.setConfig("promotion.bridgeFault", GetParam().fault);
    promo.server.setFeed(feedOf(
        {app("a", 1), app("b", 1), app("c", 1), feedEntry("self", 1, "com.tarnwick.dominoes")}));
    promo.build();
    promo.settle();

    EXPECT_TRUE(promo.panel->activeSelf()) << "a failed parse never hides the panel";
    // The panel is active in all three cases, so only a filled slot name tells a finished parse
    // from a failed one.
    bool drawn = promo.slotName(0) != "";
    EXPECT_EQ(drawn, GetParam().panelShown);
    if (!GetParam().panelShown) {
        EXPECT_TRUE(promo.world.loggedContaining("was not read to the end"));
    }
}

// The fault strings consist of letters alone, so they can serve as test names directly.
INSTANTIATE_TEST_SUITE_P(Faults, ParseWithFailingBridge,
                         ::testing::Values(BridgeFaultCase{"launchIntent", true},
                                           BridgeFaultCase{"currentActivity", false},
                                           BridgeFaultCase{"packageManager", false}),
                         [](const auto& info) { return std::string(info.param.fault); });

// The same feed with a working bridge: the game is found to be installed and dropped, and three
// entries are too few. The panel drawn under the launchIntent fault is therefore due to that fault
// alone.
TEST(CatalogueParse, NoBridgeFaultDropsThisGameAndHidesAPanelOfThree) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(
        {app("a", 1), app("b", 1), app("c", 1), feedEntry("self", 1, "com.tarnwick.dominoes")}));
    promo.build();
    promo.settle();
    EXPECT_FALSE(promo.panel->activeSelf());
}

} // namespace
