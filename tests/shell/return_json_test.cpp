/*
 * Checks how ReturnJSON turns a translations document into a list of texts whose positions are the
 * text numbers. The ProcessJSON tests feed it JSON written in place, through process(), and read
 * the result from the shared list ReturnJSON::fiesta; the ReadingJSon tests load resources by name
 * and use the returned list. The last two tests parse the shipped file directly and compare it
 * with the texts compiled into the program. Entries without a usable text must keep their place,
 * or every later text would get the wrong number.
 */
#include "engine/log.h"
#include "engine/resources.h"
#include "shell/built_in_texts.h"
#include "shell/game_manager.h"
#include "shell/return_json.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using testing_support::TestWorld;

// ProcessJSON leaves its result in the static list fiesta, which the next call replaces. Returning
// by value gives each test a copy that later calls do not touch.
std::vector<std::string> process(TestWorld& world, const std::string& json,
                                 const std::string& key1 = "EN") {
    ReturnJSON::ProcessJSON(world.services.log, "Scripts/translations", json, key1, "trad");
    return ReturnJSON::fiesta;
}

TEST(ProcessJSON, TakesOnlyTheTextMemberAndKeepsEveryEntryInItsPlace) {
    TestWorld world;
    auto texts = process(world, R"({"EN": [{"trad": "zero", "note": "x"}, {"id": 7, "trad": "one"},
                                           {"trad": ""}, {"trad": "three"}]})");
    // The third entry has an empty text, which still counts as a text: it keeps position 2, so
    // "three" stays number 3, and nothing is logged for it.
    EXPECT_EQ(texts, (std::vector<std::string>{"zero", "one", "", "three"}));
    EXPECT_TRUE(world.logLines.empty());
}

TEST(ProcessJSON, ReadsEntriesGivenAsObjectMembersInDocumentOrder) {
    TestWorld world;
    // Sorted by key these would come out a, m, z.
    auto texts = process(world, R"({"EN": {"z": {"trad": "first"}, "a": {"trad": "second"},
                                  "m": {"trad": "third"}}})");
    // A plain nlohmann::json object sorts its members by key, so this order only comes out if the
    // reader keeps the order of the document.
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ProcessJSON, PicksTheRequestedLanguage) {
    TestWorld world;
    std::string doc = R"({"FR": [{"trad": "Jouer"}], "EN": [{"trad": "Play"}]})";
    EXPECT_EQ(process(world, doc, "FR"), std::vector<std::string>{"Jouer"});
    EXPECT_EQ(process(world, doc, "EN"), std::vector<std::string>{"Play"});
}

// Every broken document gives one log line naming the resource and what is wrong, never a throw.
struct BrokenDocument {
    // Label for the trace, shown when a case fails.
    const char* what;
    const char* json;
    // The list expected in spite of the fault; empty when no entry could be read.
    std::vector<std::string> texts;
    // A part of the expected log line, not the whole of it.
    const char* logPart;
};

TEST(ProcessJSON, ReportsEachBrokenDocumentOnceAndNamesTheResource) {
    // 200 nested arrays are well-formed JSON, but the reader is expected to limit the depth and to
    // report them like a syntax error.
    std::string deep = std::string(200, '[') + std::string(200, ']');
    // In the last case entry 1 lacks the member, entry 2 is not an object and entry 3 holds a
    // number. All three become empty texts, so "e" is still found at position 4. The pointer taken
    // from deep stays valid because that string outlives the table.
    const BrokenDocument cases[] = {
        {"not JSON", "{\"EN\": [", {}, "not valid JSON"},
        {"empty resource", "", {}, "not valid JSON"},
        {"too deep", deep.c_str(), {}, "not valid JSON"},
        {"root is an array", R"([{"trad": "x"}])", {}, "no member \"EN\""},
        {"language missing", R"({"FR": [{"trad": "x"}]})", {}, "no member \"EN\""},
        {"language is a string", R"({"EN": "Play"})", {}, "is not a list of entries"},
        {"language empty", R"({"EN": []})", {}, "has no entries"},
        {"entries without text",
         R"({"EN": [{"trad": "a"}, {"text": "b"}, "c", {"trad": 4}, {"trad": "e"}]})",
         {"a", "", "", "", "e"},
         "3 entries of \"EN\" have no \"trad\" text (numbers 1, 2, 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case starts with an empty log, so the count below belongs to this
        // document alone.
        TestWorld world;
        EXPECT_EQ(process(world, c.json), c.texts);
        ASSERT_EQ(world.logLines.size(), 1u);
        // rfind with position 0 tests for a prefix: the line must begin with the resource name.
        EXPECT_EQ(world.logLines[0].rfind("Scripts/translations: ", 0), 0u) << world.logLines[0];
        EXPECT_NE(world.logLines[0].find(c.logPart), std::string::npos) << world.logLines[0];
    }
}

TEST(ProcessJSON, ListsAtMostEightMissingNumbers) {
    TestWorld world;
    nlohmann::json entries = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
        // An explicit empty object, so each entry has the right type and lacks only its text.
        entries.push_back(nlohmann::json::object());
    }
    process(world, nlohmann::json{{"EN", entries}}.dump());
    ASSERT_EQ(world.logLines.size(), 1u);
    // 20 entries lack a text; the first eight are listed as 0 to 7, which leaves 20 - 8 = 12 for
    // the remainder.
    EXPECT_NE(world.logLines[0].find("(numbers 0, 1, 2, 3, 4, 5, 6, 7 and 12 more)"),
              std::string::npos)
        << world.logLines[0];
}

TEST(ReadingJSon, EachCallGivesItsOwnListAndLeavesEarlierOnesAlone) {
    TestWorld world;
    auto& resources = *world.services.resources;
    auto french = ReturnJSON::ReadingJSon(resources, world.services.log, "Scripts/translations",
                                          "FR", "trad");
    // Taken before the second call, so the comparison below shows whether reading English changed
    // the French list.
    auto frenchCopy = french;
    auto english = ReturnJSON::ReadingJSon(resources, world.services.log, "Scripts/translations",
                                           "EN", "trad");
    EXPECT_EQ(french, frenchCopy);
    EXPECT_NE(french, english);
    EXPECT_EQ(french[1], "Jouer");
    EXPECT_EQ(english[1], "Play");
    // The shared list follows the latest call, while the returned lists stay as they were.
    EXPECT_EQ(ReturnJSON::fiesta, english);
}

TEST(ReadingJSon, AMissingResourceGivesAnEmptyListAndOneLine) {
    TestWorld world;
    auto texts = ReturnJSON::ReadingJSon(*world.services.resources, world.services.log,
                                         "Scripts/nothing-here", "EN", "trad");
    EXPECT_TRUE(texts.empty());
    ASSERT_EQ(world.logLines.size(), 1u);
    EXPECT_NE(world.logLines[0].find("Scripts/nothing-here"), std::string::npos);
}

// The shipped resource: complete in both languages, and the compiled-in English matches it.
nlohmann::json shippedTranslations() {
    // Reads the file without going through ReturnJSON, so its handling of broken entries cannot
    // hide a fault in the resource. A missing file gives an empty text, on which parse throws and
    // the test fails.
    std::ifstream in(testing_support::resourceDir() + "/Scripts/translations.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(TranslationsResource, BothLanguagesHoldEveryTextTheGameShows) {
    nlohmann::json doc = shippedTranslations();
    for (const char* language : {"FR", "EN"}) {
        SCOPED_TRACE(language);
        const auto& entries = doc.at(language);
        ASSERT_TRUE(entries.is_array());
        // Asserted before the entries are looked up by number, since indexing a constant JSON
        // array past its end is undefined.
        ASSERT_GE(entries.size(), GameManager::kTextCount);
        for (const auto& entry : entries) {
            ASSERT_TRUE(entry.at("trad").is_string());
        }
        // Every entry must hold a string, but only the numbers in the built-in table must be
        // non-empty; other entries may be blank.
        for (const BuiltInText& used : builtInEnglishTexts()) {
            EXPECT_FALSE(entries[used.number]["trad"].get<std::string>().empty())
                << "text " << used.number;
        }
        // The turn banner puts the seat's name where "$p" stands.
        EXPECT_NE(entries[13]["trad"].get<std::string>().find("$p"), std::string::npos);
    }
    // Fixed samples from each language would show the two lists having been swapped, which the
    // checks above would not notice.
    EXPECT_EQ(doc["FR"][11]["trad"], "Joueur");
    EXPECT_EQ(doc["EN"][11]["trad"], "Player");
}

TEST(TranslationsResource, BuiltInEnglishIsTheShippedEnglish) {
    nlohmann::json english = shippedTranslations().at("EN");
    for (const BuiltInText& builtIn : builtInEnglishTexts()) {
        // The number is the position in the shipped list, so changing an English text or moving an
        // entry means changing the built-in table as well.
        EXPECT_EQ(english[builtIn.number]["trad"].get<std::string>(), builtIn.text)
            << "text " << builtIn.number;
    }
}

} // namespace
