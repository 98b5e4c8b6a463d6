/*
 * Loads the whole scene under different system languages and translation files, then reads the
 * labels back to see which text landed where. kPlacements ties a label position on a screen to a
 * text number, and textsOf() gives the labels in the order those positions count. The first tests
 * compare the screens with the shipped JSON, read separately by shippedTexts(). BrokenTranslations
 * starts the same scene on a temporary folder with absent or damaged data, where unusable texts
 * must come from the built-in English list and the log must hold one line about it.
 */
#include "engine/resources.h"
#include "shell/built_in_texts.h"
#include "tests/shell/shell_world.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using shell_testing::ShellWorld;
using shell_testing::TestWorld;

// Reads the JSON directly rather than through the game, so the expected values do not depend on
// the code under test. An entry's index in the list is its text number. A missing file, language
// or "trad" member throws and so fails the test.
std::vector<std::string> shippedTexts(const std::string& language) {
    std::ifstream in(testing_support::resourceDir() + "/Scripts/translations.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> texts;
    nlohmann::json doc = nlohmann::json::parse(text.str());
    for (const auto& entry : doc.at(language)) {
        texts.push_back(entry.at("trad").get<std::string>());
    }
    return texts;
}

// Where each text number must land: a screen, a label position inside it, a text number.
struct Placement {
    const char* screen;
    // Index into the depth-first list of shown labels, so adding, removing or reordering labels in
    // a screen shifts the positions after them.
    size_t position;
    size_t number;
};

// {"menu", 1, 54} means that the second label of the menu reads text 54. Set-up positions 1 and 3
// are left out because they hold the seat and computer counts, not translations.
const Placement kPlacements[] = {
    {"menu", 0, 1},   {"menu", 1, 54},   {"setup", 0, 9},   {"setup", 2, 10},  {"setup", 4, 4},
    {"setup", 5, 18}, {"restart", 0, 7}, {"restart", 1, 5}, {"restart", 2, 6}, {"restart", 3, 15},
    {"win", 0, 16},   {"win", 2, 17},    {"win", 3, 15},    {"help", 0, 8},    {"help", 1, 14},
};

// Any name other than the four tested here gives the help screen, so a misspelt name in the table
// would check the wrong labels instead of failing.
engine::Element* screenOf(GameManager& manager, const std::string& name) {
    if (name == "menu") {
        return manager.panelMenu->findChild("Content")->findChild("Menu");
    }
    if (name == "setup") {
        return manager.popUpPlay->findChild("Image");
    }
    if (name == "restart") {
        return manager.popUpRestart;
    }
    if (name == "win") {
        return manager.panelWin;
    }
    return manager.HelpScreen;
}

// The labels as ChangeLangage saw them: the screens shown, as at creation.
std::vector<std::string> textsOf(GameManager& manager, const std::string& screen) {
    engine::Element* element = screenOf(manager, screen);
    // Hidden labels are not counted, so the screen has to be active before its positions mean
    // anything. It stays active afterwards.
    element->setActive(true);
    return ShellWorld::labelTexts(*element);
}

class ScreenTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenTexts, EveryScreenGetsItsTextsByPositionInTheSystemLanguage) {
    std::string code = GetParam();
    ShellWorld shell({.language = code});
    std::string language = code == "fr" ? "FR" : "EN";
    std::vector<std::string> expected = shippedTexts(language);
    GameManager& manager = shell.manager();
    EXPECT_EQ(manager.language, language);
    EXPECT_EQ(manager.data, expected);
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(std::string(p.screen) + " label " + std::to_string(p.position));
        std::vector<std::string> texts = textsOf(manager, p.screen);
        // Stops the test before the index below could run past the labels found.
        ASSERT_LT(p.position, texts.size());
        EXPECT_EQ(texts[p.position], expected[p.number]);
    }
    // Positions the table leaves alone keep what the scene and the set-up pop-up put there.
    std::vector<std::string> setUp = textsOf(manager, "setup");
    EXPECT_EQ(setUp[1], "2");
    EXPECT_EQ(setUp[3], "1");
    EXPECT_EQ(manager.tapToContinue->text(), expected[103]);
    EXPECT_EQ(manager.playersTurn->text(), expected[13]);
    // The seats of the scene are named with text 11 and their number.
    EXPECT_EQ(shell.board().players[0]->playerName, expected[11] + " 1");
    EXPECT_EQ(shell.board().players[1]->playerName, expected[11] + " 2");
    // Falling back to English for an unsupported system language is normal and must not be logged
    // as a translation problem.
    EXPECT_FALSE(shell.world.loggedContaining("Scripts/translations"));
}

// French only for French; German, an unknown code and none at all read English.
INSTANTIATE_TEST_SUITE_P(SystemLanguages, ScreenTexts,
                         ::testing::Values("fr", "en", "de", "xx", ""));

TEST(ScreenTexts, TheSameCloseTextGoesIntoTheRestartPopUpAndTheWinPanel) {
    ShellWorld shell({.language = "fr"});
    EXPECT_EQ(textsOf(shell.manager(), "restart")[3], "Fermer");
    EXPECT_EQ(textsOf(shell.manager(), "win")[3], "Fermer");
}

// A scene whose translations come from a folder of the test's own making.
class BrokenTranslations {
  public:
    // The process id keeps parallel test runs apart and the counter keeps the cases of one run
    // apart, so no case reads another's file.
    explicit BrokenTranslations(const std::string& json, const std::string& language = "fr")
        : folder_(std::filesystem::temp_directory_path() /
                  ("shell-translations-" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter_++))) {
        std::filesystem::create_directories(folder_ / "Scripts");
        // Empty text means no file at all, which is how the "missing" case is made; the folder
        // itself still exists.
        if (!json.empty()) {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the scene below reads it.
            std::ofstream(folder_ / "Scripts/translations.json") << json;
        }
        shell_ = std::make_unique<ShellWorld>(
            shell_testing::TestWorldOptions{.language = language}, [this](TestWorld& world) {
                // Replaced in the hook that runs before the scene is loaded; any later and the
                // texts would already have come from the shipped folder.
                world.services.resources = std::make_unique<engine::Resources>(
                    world.services.log, *world.services.images, folder_.string());
            });
    }
    ~BrokenTranslations() {
        // Members are destroyed only after this body, so without the reset the scene would outlive
        // the folder it reads from.
        shell_.reset();
        std::error_code ec;
        // The overload with an error code does not throw, which matters in a destructor; a folder
        // that cannot be removed is simply left behind.
        std::filesystem::remove_all(folder_, ec);
    }
    ShellWorld& shell() { return *shell_; }
    std::vector<std::string> linesAboutTranslations() const {
        std::vector<std::string> lines;
        for (const auto& line : shell_->world.logLines) {
            if (line.find("Scripts/translations") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path folder_;
    std::unique_ptr<ShellWorld> shell_;
};

// Every entry spells its own number, so a text read from the wrong index shows at once:
// frenchWith(20) holds "fr0" to "fr19".
std::string frenchWith(size_t count, const std::string& extraMember = "") {
    nlohmann::json entries = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) {
        entries.push_back({{"trad", "fr" + std::to_string(i)}});
    }
    nlohmann::json doc{{"FR", entries}};
    if (!extraMember.empty()) {
        doc[extraMember] = entries;
    }
    return doc.dump();
}

// Searches by the stored number, not by position in the list, and gives an empty string when no
// entry has that number.
std::string builtIn(size_t number) {
    for (const BuiltInText& text : builtInEnglishTexts()) {
        if (text.number == number) {
            return std::string(text.text);
        }
    }
    return "";
}

struct BrokenCase {
    const char* what;
    std::string json;
    // A part of the log line that must be present, not the whole line.
    const char* problem;
    // What texts 1, 9, 11 and 103 read afterwards.
    std::string text1, text9, text11, text103;
};

TEST(BrokenTranslations, OneLineNamesTheProblemAndEveryScreenStaysReadable) {
    nlohmann::json noTrad = nlohmann::json::parse(frenchWith(104));
    // Only entry 9 loses its "trad", so texts 1, 11 and 103 must stay French while 9 alone turns
    // English.
    noTrad["FR"][9] = {{"text", "Joueurs"}};
    const std::string english1 = builtIn(1), english9 = builtIn(9), english11 = builtIn(11),
                      english103 = builtIn(103);
    const BrokenCase cases[] = {
        {"missing", "", "Resource not found: Scripts/translations", english1, english9, english11,
         english103},
        {"malformed", "{\"FR\": [", "not valid JSON", english1, english9, english11, english103},
        {"no French member", R"({"EN": [{"trad": "Play"}]})", "no member \"FR\"", english1,
         english9, english11, english103},
        {"French is not a list", R"({"FR": 3})", "is not a list of entries", english1, english9,
         english11, english103},
        {"a text without \"trad\"", noTrad.dump(), "have no \"trad\" text (numbers 9)", "fr1",
         english9, "fr11", "fr103"},
        {"too few entries", frenchWith(20), "\"FR\" has 20 entries, 104 needed", "fr1", "fr9",
         "fr11", english103},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenTranslations broken(c.json);
        ShellWorld& shell = broken.shell();
        auto lines = broken.linesAboutTranslations();
        // Exactly one line is wanted, however many texts had to be replaced; the check is fatal
        // because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];

        GameManager& manager = shell.manager();
        // The list must be filled up to its full length even when the file is shorter: with 20
        // entries, text 11 is "fr11" but text 103 comes from the built-in list.
        ASSERT_GE(manager.data.size(), GameManager::kTextCount);
        EXPECT_EQ(manager.text(1), c.text1);
        EXPECT_EQ(manager.text(9), c.text9);
        EXPECT_EQ(manager.text(103), c.text103);
        EXPECT_EQ(shell.board().players[1]->playerName, c.text11 + " 2");
        // Every label that the screens' texts go to reads something.
        for (const Placement& p : kPlacements) {
            EXPECT_FALSE(textsOf(manager, p.screen)[p.position].empty())
                << p.screen << " label " << p.position;
        }
    }
}

} // namespace
