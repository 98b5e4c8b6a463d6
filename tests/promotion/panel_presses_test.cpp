/*
 * Checks what the panel shows and which store pages its slots and free buttons open, from the
 * build through later refreshes. The slots begin with default apps; once a feed is in and the
 * icons have arrived, names and presses move to the drawn apps together. When icons fail, both
 * must stay as they were. The tests set feed, icons and limits on the loopback server or in the
 * configuration, then build, settle and compare names, taps and requested icon addresses.
 */
#include "tests/promotion/promotion_world.h"

namespace {

using nlohmann::json;

// In slot order, left to right as the slots are numbered: tapAll() results are compared with this
// list position by position.
const std::vector<std::string> kDefaultPages{storePage("com.tarnwick.solitaire"),
                                             storePage("com.tarnwick.sudoku"),
                                             storePage("com.tarnwick.mahjong")};

std::vector<json> fourApps() {
    return {app("app0", 1), app("app1", 2), app("app2", 3), app("app3", 4)};
}

// Every slot and its free button, each tapped once: what each tap opened.
std::vector<std::vector<std::string>> tapAll(PromotionWorld& promo) {
    // The order is slot 0, its free button, slot 1 and so on, six results in all, which
    // expectedTaps() has to match.
    std::vector<std::vector<std::string>> opened;
    for (int k = 0; k < 3; ++k) {
        opened.push_back(promo.tap(promo.slot(k)));
        opened.push_back(promo.tap(promo.freeButton(k)));
    }
    return opened;
}

// Doubles each page, once for the slot and once for its free button: pages p0, p1 give p0, p0, p1,
// p1. Each result is a list of one, so a tap that opens nothing or two pages fails the comparison.
std::vector<std::vector<std::string>> expectedTaps(const std::vector<std::string>& pages) {
    std::vector<std::vector<std::string>> expected;
    for (const std::string& page : pages) {
        expected.push_back({page});
        expected.push_back({page});
    }
    return expected;
}

TEST(PanelPresses, SlotsOpenTheDefaultAppsUntilTheFirstIconsAndTheDrawnAppsAfter) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(fourApps()));
    promo.build();
    EXPECT_EQ(tapAll(promo), expectedTaps(kDefaultPages)) << "the feed is still on its way";

    promo.settle();
    for (int refresh = 0; refresh < 5; ++refresh) {
        std::vector<std::string> drawn;
        for (int k = 0; k < 3; ++k) {
            // Works because app() uses the name as the last segment of the package: a slot showing
            // app2 must open the page of com.example.app2.
            drawn.push_back(storePage("com.example." + promo.slotName(k)));
        }
        EXPECT_EQ(tapAll(promo), expectedTaps(drawn)) << "refresh " << refresh;
        promo.refresh();
    }
}

TEST(PanelPresses, PanelTextsFollowTheSystemLanguage) {
    struct Case {
        const char* language;
        const char* header;
        const char* free;
    };
    // French has its own texts; German and an empty language both get the English ones.
    for (const Case& c :
         {Case{"fr", "LES APPS TARNWICK", "GRATUIT"}, Case{"en", "TARNWICK'S OTHER APPS", "FREE"},
          Case{"de", "TARNWICK'S OTHER APPS", "FREE"}, Case{"", "TARNWICK'S OTHER APPS", "FREE"}}) {
        testing_support::TestWorldOptions options;
        options.language = c.language;
        PromotionWorld promo(options);
        // No feed is set and no settle() is needed, since the texts are in place once the panel is
        // built.
        promo.build();
        EXPECT_EQ(promo.panel->findChild("txt_otherApps")->getComponent<engine::Label>()->text(),
                  c.header)
            << c.language;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(promo.freeButton(k).child(0).getComponent<engine::Label>()->text(), c.free)
                << c.language;
        }
    }
}

struct IconFailureCase {
    const char* what;
    std::function<void(PromotionWorld&)> breakIcons;
};

class IconFailure : public ::testing::TestWithParam<IconFailureCase> {};

// An icon that does not arrive as an image ends the icon sequence at its slot: that slot and
// the ones after it keep their icon and name, and the presses keep their targets.
TEST_P(IconFailure, KeepsThePanelAsItWasAndItsPressesAsTheyWere) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(fourApps()));
    // Has to come before build(), which starts the first check with whatever the server and the
    // configuration hold by then.
    GetParam().breakIcons(promo);
    promo.build();
    promo.settle();

    EXPECT_EQ(promo.shownNames(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(promo.icon(0).texture, nullptr);
    EXPECT_EQ(tapAll(promo), expectedTaps(kDefaultPages));
    EXPECT_TRUE(promo.panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconFailure,
    ::testing::Values(IconFailureCase{"an error page instead of a picture",
                                      [](PromotionWorld& promo) {
                                          // All four icons are replaced because any three of the
                                          // apps can be drawn. The first slot then fails in every
                                          // draw, and the whole panel keeps its starting state.
                                          for (int i = 0; i < 4; ++i) {
                                              promo.server.setIconBody("app" + std::to_string(i) +
                                                                           ".png",
                                                                       "<html>404</html>");
                                          }
                                      }},
                      IconFailureCase{"a picture larger than the limit",
                                      [](PromotionWorld& promo) {
                                          promo.setConfig("promotion.maxIconBytes", 64);
                                      }},
                      IconFailureCase{"a truncated picture",
                                      [](PromotionWorld& promo) {
                                          // A PNG starts with an 8-byte signature and a 25-byte
                                          // header chunk, so 60 bytes still look like a picture at
                                          // the start but lack the complete image data.
                                          for (int i = 0; i < 4; ++i) {
                                              promo.server.setIconBody(
                                                  "app" + std::to_string(i) + ".png",
                                                  FeedTestServer::iconPng().substr(0, 60));
                                          }
                                      }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PanelIcons, AnAppWhoseIconIsBrokenIsNeverShown) {
    PromotionWorld promo;
    promo.server.setFeed(feedOf(fourApps()));
    promo.server.setIconBody("app3.png", "not a picture");
    promo.build();
    promo.settle();
    // An arrangement is the three names in slot order, so the same apps in other slots count as a
    // new one.
    std::set<std::vector<std::string>> arrangements;
    for (int refresh = 0; refresh < 20; ++refresh) {
        std::vector<std::string> names = promo.shownNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "app3"), 0);
        arrangements.insert(names);
        promo.refresh();
    }
    EXPECT_GT(arrangements.size(), 2u) << "the other apps still rotate";
    EXPECT_TRUE(promo.world.loggedContaining("app3.png is not an image"));
}

TEST(PanelIcons, IconNamesAreSentPercentEncodedAndUnsafeOnesAreNeverRequested) {
    PromotionWorld promo;
    // Equal ranks give the seven apps equal odds. The first three names need encoding: a space and
    // #, a literal % that must become %25 so that %2F is not read as a slash, and a two-byte UTF-8
    // letter. The last three contain a slash or a colon and must be refused.
    promo.server.setFeed(feedOf({feedEntry("a", 1, "com.example.a", "my icon#1.png"),
                                 feedEntry("b", 1, "com.example.b", "b%2F.png"),
                                 feedEntry("c", 1, "com.example.c", "\u00e7a.png"),
                                 feedEntry("d", 1, "com.example.d", "d.png"),
                                 feedEntry("up", 1, "com.example.up", "../secret.png"),
                                 feedEntry("sub", 1, "com.example.sub", "sub/x.png"),
                                 feedEntry("far", 1, "com.example.far", "http:x.png")}));
    promo.build();
    promo.settle();
    // Three apps are drawn at a time, so it takes repeated refreshes for all four usable icons to
    // be requested.
    for (int refresh = 0; refresh < 15; ++refresh) {
        promo.refresh();
    }
    std::set<std::string> targets;
    for (const std::string& target : promo.server.iconTargets()) {
        targets.insert(target);
    }
    // Comparing the whole set also proves that no address was requested for the refused names.
    EXPECT_EQ(targets, (std::set<std::string>{
                           "/Carousel/icons/my%20icon%231.png", "/Carousel/icons/b%252F.png",
                           "/Carousel/icons/%C3%A7a.png", "/Carousel/icons/d.png"}));
    EXPECT_TRUE(promo.world.loggedContaining("is not a plain file name"));
}

} // namespace

namespace {

TEST(PanelNames, NamesAreShownAsTheyAreUpToTwoLinesWorth) {
    std::string accented = "Caf\u00e9 " + std::string(60, 'x');
    PromotionWorld promo;
    promo.server.setFeed(feedOf({feedEntry("Short \u00e9t\u00e9", 1, "com.example.a", "a.png"),
                                 feedEntry(accented, 1, "com.example.b", "b.png"),
                                 feedEntry(std::string(100000, 'y'), 1, "com.example.c", "c.png"),
                                 feedEntry("<b>plain</b>\n%s", 1, "com.example.d", "d.png")}));
    promo.build();
    promo.settle();
    // Long names are cut to 48 characters plus an ellipsis, counted in characters and not bytes.
    // The accented name keeps 49 bytes because its é takes two: 6 bytes for "Café " and 43 x.
    // Markup, the line break and %s stay as literal text.
    std::set<std::string> expected{"Short \u00e9t\u00e9", accented.substr(0, 49) + "\u2026",
                                   std::string(48, 'y') + "\u2026", "<b>plain</b>\n%s"};
    for (int refresh = 0; refresh < 6; ++refresh) {
        for (const std::string& name : promo.shownNames()) {
            // The message is cut to 80 bytes because an uncut name could be 100000 bytes long.
            EXPECT_TRUE(expected.count(name)) << name.substr(0, 80);
        }
        promo.refresh();
    }
}

} // namespace
