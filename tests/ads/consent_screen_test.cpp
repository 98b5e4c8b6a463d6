/*
 * Checks the consent screen through whole launches of the game: what creation stores, what the
 * first showing sets up, how taps change the stored answer, and which privacy links may be opened.
 * A Launch builds the screen, create() loads the scene, and each show() activates the screen and
 * runs a frame. Creation stores a refusal, so the first showing fills in the link and texts and
 * then hides itself; the second one stays up. Tests that tap a button therefore call show() twice
 * first.
 */
#include "ads/ads_privacy_policy.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "scene/ads_screens.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using engine::Reachability;
using testing_support::TestWorld;
using testing_support::TestWorldOptions;

// Settings key of the answer: 1 after yes, 0 after no.
constexpr const char* kKey = "ShowPersonalizedAds";

// Read in binary so the comparison is byte for byte. A file that cannot be opened gives an empty
// text.
std::string resourceText(const std::string& name) {
    std::ifstream in(testing_support::resourceDir() + "/" + name + ".txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A launch of the game with the consent screen in its scene.
struct Launch {
    explicit Launch(TestWorldOptions options = {}) : world(options) {
        // Built before the scene loads, so a test can still change settings, the link or the
        // resources before create().
        consent = &scene::buildConsentScreen(*world.engine, world.engine->root());
    }
    void create() { world.engine->loadScene(); }
    // Shows the screen as something in the game might, and runs a frame.
    void show() {
        consent->element().setActive(true);
        world.engine->stepFrames(1);
    }
    bool visible() const { return consent->element().activeInHierarchy(); }
    engine::Element& button(const char* name) const {
        return *consent->element().findChild("Panel")->findChild(name);
    }
    // The default of -1 tells a missing answer apart from a stored 0 or 1.
    int answer() const { return world.services.settings->getInt(kKey, -1); }

    TestWorld world;
    adsPrivacyPolicy* consent = nullptr;
};

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "consent-XXXXXX").string();
        // mkdtemp() writes the final name over the X characters, so it needs the writable buffer
        // of pattern. On failure the path stays empty.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // With an error code remove_all() reports failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST(ConsentScreen, CreationStoresARefusalAndHidesTheScreen) {
    Launch launch;
    EXPECT_FALSE(launch.world.services.settings->hasKey(kKey));
    launch.create();
    EXPECT_EQ(launch.answer(), 0);
    EXPECT_FALSE(launch.visible());
    // Frames alone do not trigger the set-up: the notice stays empty because the screen was never
    // activated.
    launch.world.engine->stepFrames(2);
    EXPECT_EQ(launch.consent->txt_notice->text(), "") << "no set-up until it is first shown";
}

TEST(ConsentScreen, AnEarlierAcceptanceIsRefusedAgainAtTheNextLaunch) {
    TempDir folder;
    const std::string file = folder.path() + "/settings.json";
    {
        // The braces end the first launch before the second one opens the same settings file.
        Launch first({.settingsFile = file});
        first.create();
        first.show();
        first.show();
        first.world.tap(first.button("btn_yes"));
        ASSERT_EQ(first.answer(), 1);
        EXPECT_FALSE(first.visible());
    }
    Launch second({.settingsFile = file});
    // Checked before create(), as creation overwrites the stored 1 with 0.
    EXPECT_EQ(second.answer(), 1) << "the answer was stored on disk";
    second.create();
    EXPECT_EQ(second.answer(), 0);
}

// One suffix serves both the link and the names of the text files. German has no texts of its own
// here and gets the English ones.
struct LanguageCase {
    const char* name;
    const char* language;
    const char* suffix;
    const char* yes;
    const char* no;
};

class ConsentLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ConsentLanguage, FirstShowingSetsUpLinkTextsAndLabelsThenHidesAgain) {
    const LanguageCase& c = GetParam();
    Launch launch({.language = c.language});
    // Saved before the first showing, because set-up appends the suffix and ".pdf" to this same
    // field.
    const std::string base = launch.consent->privacyPolicyLink;
    launch.create();
    launch.show();

    EXPECT_EQ(launch.consent->privacyPolicyLink, base + c.suffix + ".pdf");
    EXPECT_EQ(launch.consent->txt_notice->text(),
              resourceText(std::string("txt_notice") + c.suffix));
    EXPECT_EQ(launch.consent->txt_textNotice->text(),
              resourceText(std::string("txt_text") + c.suffix));
    EXPECT_EQ(launch.consent->btn_yes->text(), c.yes);
    EXPECT_EQ(launch.consent->btn_no->text(), c.no);
    EXPECT_FALSE(launch.visible()) << "an answer is stored, so it hides itself at once";
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsentLanguage,
                         ::testing::Values(LanguageCase{"French", "fr", "Fr", "CONTINUER", "NON"},
                                           LanguageCase{"German", "de", "En", "CONTINUE", "NO"},
                                           LanguageCase{"English", "en", "En", "CONTINUE", "NO"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return info.param.name;
                         });

TEST(ConsentScreen, TheSuffixIsAppendedOncePerRun) {
    Launch launch({.language = "fr"});
    const std::string base = launch.consent->privacyPolicyLink;
    launch.create();
    for (int showing = 0; showing < 3; ++showing) {
        launch.show();
        // From the second showing on the screen stays up, so it is hidden by hand to make the next
        // show() a fresh activation. Appending on each showing would give "Fr.pdfFr.pdf".
        launch.consent->element().setActive(false);
        launch.world.engine->stepFrames(1);
    }
    EXPECT_EQ(launch.consent->privacyPolicyLink, base + "Fr.pdf");
}

TEST(ConsentScreen, LaterShowingsWaitForTheUsersAnswer) {
    Launch launch;
    launch.create();
    launch.show();
    launch.show();
    EXPECT_TRUE(launch.visible());
    launch.world.tap(launch.button("btn_no"));
    EXPECT_EQ(launch.answer(), 0);
    EXPECT_FALSE(launch.visible());

    // The set-up is already done and a new showing waits for an answer again, so the earlier
    // refusal can be changed to 1.
    launch.show();
    launch.world.tap(launch.button("btn_yes"));
    EXPECT_EQ(launch.answer(), 1);
    EXPECT_FALSE(launch.visible());
}

TEST(ConsentScreen, WithNoStoredAnswerTheFirstShowingStaysUp) {
    Launch launch;
    launch.create();
    // Removes the refusal that creation has just stored. It is the stored answer that makes a
    // first showing hide itself, so without one the screen stays.
    launch.world.services.settings->deleteKey(kKey);
    launch.show();
    EXPECT_TRUE(launch.visible());
}

TEST(ConsentScreen, PrivacyPolicyOpensOnlyWhenReachable) {
    Launch launch;
    launch.create();
    // The first showing completes the link and hides the screen; the second keeps it up so its
    // button can be tapped.
    launch.show();
    launch.show();
    launch.world.services.reachability.setMode(Reachability::Mode::Unreachable);
    launch.world.tap(launch.button("btn_privacyPolicy"));
    EXPECT_TRUE(launch.world.urls->opened.empty());

    launch.world.services.reachability.setMode(Reachability::Mode::Reachable);
    launch.world.tap(launch.button("btn_privacyPolicy"));
    ASSERT_EQ(launch.world.urls->opened.size(), 1u);
    EXPECT_EQ(launch.world.urls->opened[0], launch.consent->privacyPolicyLink);
    EXPECT_TRUE(adsPrivacyPolicy::isAllowedLink(launch.consent->privacyPolicyLink,
                                                launch.consent->privacyPolicyHost))
        << "the shipped configuration must give an address that can be opened";
}

TEST(ConsentScreen, AnAddressOffTheConfiguredHostIsNotOpened) {
    Launch launch;
    // The host is the configured one, so it is the plain http scheme that gets this link refused.
    launch.consent->privacyPolicyLink = "http://" + launch.consent->privacyPolicyHost + "/legal/";
    launch.create();
    // Called directly, without a showing, so the link is still the one set above with no suffix
    // added.
    launch.consent->_showPrivacyPolicy();
    EXPECT_TRUE(launch.world.urls->opened.empty());
    EXPECT_TRUE(launch.world.loggedContaining("not opened"));
}

TEST(ConsentScreen, AllowedLinksAreHttpsOnTheConfiguredHostOnly) {
    const std::string host = "games.example.com";
    struct Case {
        std::string url;
        bool allowed;
    };
    // Scheme and host are compared without regard to case, and the host must match as a whole: as
    // a prefix, inside the path or before an @ it does not count. User names, ports, a missing
    // path, spaces and line breaks are refused even on the right host.
    const std::vector<Case> cases{
        {"https://games.example.com/legal/new/policyEn.pdf", true},
        {"HTTPS://Games.Example.com/legal/new/policyFr.pdf", true},
        {"http://games.example.com/legal/new/policyEn.pdf", false},
        {"https://games.example.com.evil.test/legal/policyEn.pdf", false},
        {"https://evil.test/games.example.com/policyEn.pdf", false},
        {"https://games.example.com@evil.test/policyEn.pdf", false},
        {"https://user@games.example.com/policyEn.pdf", false},
        {"https://games.example.com:8443/policyEn.pdf", false},
        {"https://games.example.com", false},
        {"https://games.example.com/legal/new/policy En.pdf", false},
        {"https://games.example.com/legal\n/policyEn.pdf", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(adsPrivacyPolicy::isAllowedLink(c.url, host), c.allowed) << c.url;
    }
    // With no host configured, no link matches, not even one that is well formed.
    EXPECT_FALSE(adsPrivacyPolicy::isAllowedLink("https://games.example.com/x.pdf", ""));
}

TEST(ConsentScreen, AMissingTextResourceIsLoggedAndLeavesItsLabelEmpty) {
    TempDir empty;
    std::filesystem::create_directories(empty.path() + "/config");
    Launch launch({.language = "fr"});
    // Swapped in before create(), so the set-up looks for its texts in a folder that has none.
    launch.world.services.resources = std::make_unique<engine::Resources>(
        launch.world.services.log, *launch.world.services.images, empty.path());
    launch.create();
    launch.show();
    EXPECT_EQ(launch.consent->txt_notice->text(), "");
    EXPECT_EQ(launch.consent->txt_textNotice->text(), "");
    EXPECT_TRUE(launch.world.loggedContaining("txt_noticeFr"));
    EXPECT_TRUE(launch.world.loggedContaining("txt_textFr"));
    // The button labels do not depend on the missing text files, so they are still set in French.
    EXPECT_EQ(launch.consent->btn_yes->text(), "CONTINUER");
}

} // namespace
