/*
 * Gives JSON texts to the feed parser and checks the records and the error that come back, with no
 * engine or server involved. The entries of the requested language are read in order up to the
 * first bad one: the records before it are kept, complete() turns false and error says what was
 * wrong. Several tests therefore take a valid entry and spoil one thing in it, so that a failure
 * points at that thing.
 */
#include "promotion/feed_parser.h"

#include "tests/promotion/feed_text.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using promotion::FeedEntries;
using promotion::parseFeed;

TEST(FeedParser, ReadsEveryKeyIntoItsFieldAndIgnoresOthers) {
    // The values differ from key to key, so two swapped fields would show. The downloadAndroid key
    // is not read, which leaves DownloadAndroid() empty, and the number 12 in points comes back as
    // the text "12".
    json entry = {{"name", "Harbour"},    {"rank", 3},
                  {"description", "d"},   {"bundleIdA", "com.example.h"},
                  {"bundleIdI", "i"},     {"productId", "p"},
                  {"iconiOS", "io.png"},  {"iconAndroid", "an.png"},
                  {"downloadiOS", "dio"}, {"mac", "m"},
                  {"windows", "w"},       {"steam", "s"},
                  {"playonline", "po"},   {"gamesroom", "g"},
                  {"points", 12},         {"downloadAndroid", "ignored"},
                  {"extra", {1, 2}}};
    // FR is not even a list, yet the parse must succeed, because the language asked for is EN.
    FeedEntries read = parseFeed(json{{"EN", {entry}}, {"FR", 7}}.dump(), "EN");
    ASSERT_TRUE(read.complete()) << read.error;
    ASSERT_EQ(read.records.size(), 1u);
    const promotion::Link& link = read.records[0];
    EXPECT_EQ(link.Name(), "Harbour");
    EXPECT_EQ(link.Rank(), 3);
    EXPECT_EQ(link.Description(), "d");
    EXPECT_EQ(link.BundelIdA(), "com.example.h");
    EXPECT_EQ(link.BundleIdI(), "i");
    EXPECT_EQ(link.ProductId(), "p");
    EXPECT_EQ(link.IconiOS(), "io.png");
    EXPECT_EQ(link.IconAndroid(), "an.png");
    EXPECT_EQ(link.DownloadiOS(), "dio");
    EXPECT_EQ(link.DownloadAndroid(), "");
    EXPECT_EQ(link.DownloadMac(), "m");
    EXPECT_EQ(link.DownloadWindows(), "w");
    EXPECT_EQ(link.DownloadSteam(), "s");
    EXPECT_EQ(link.DownloadPlayOnline(), "po");
    EXPECT_EQ(link.DownloadGamesroom(), "g");
    EXPECT_EQ(link.Points(), "12");
}

struct RankCase {
    json rank;
    std::optional<int32_t> read; // nullopt: the parse fails at this entry
};

class RankValues : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankValues, RankIsA32BitWholeNumberGivenAsNumberOrDigits) {
    // The tested rank sits between two valid entries. A bad one must stop the parse at index 1,
    // counted from 0, with one record kept; a good one must let it go on to the third.
    std::vector<json> entries{app("first", 1), app("ranked", GetParam().rank), app("last", 1)};
    FeedEntries read = parseFeed(feedOf(entries), "EN");
    if (!GetParam().read) {
        EXPECT_FALSE(read.complete());
        EXPECT_NE(read.error.find("entry 1"), std::string::npos) << read.error;
        ASSERT_EQ(read.records.size(), 1u) << "the entries before the failing one are kept";
        EXPECT_EQ(read.records[0].Name(), "first");
        return;
    }
    ASSERT_TRUE(read.complete()) << read.error;
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[1].Rank(), *GetParam().read);
}

// The edges are those of int32_t. 4294967298 is 2^32 + 2 and would turn into 2 if it were narrowed
// unchecked, and 2.0 fails because JSON holds it as a floating-point number. The minimum is
// written as -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Ranks, RankValues,
    ::testing::Values(RankCase{2, 2}, RankCase{"2", 2}, RankCase{-1, -1}, RankCase{"-1", -1},
                      RankCase{"0", 0}, RankCase{2147483647, 2147483647},
                      RankCase{"-2147483648", -2147483647 - 1}, RankCase{"2.5", std::nullopt},
                      RankCase{2.5, std::nullopt}, RankCase{2.0, std::nullopt},
                      RankCase{"2147483648", std::nullopt}, RankCase{4294967298LL, std::nullopt},
                      RankCase{"", std::nullopt}, RankCase{" 2", std::nullopt},
                      RankCase{"+2", std::nullopt}, RankCase{"2a", std::nullopt},
                      RankCase{true, std::nullopt}, RankCase{nullptr, std::nullopt}));

TEST(FeedParser, ValuesAreTakenAsTextAndNullOrContainersFailTheEntry) {
    struct Case {
        json value;
        std::optional<std::string> text;
    };
    // The string "null" is ordinary text while a JSON null fails the entry, and an empty string is
    // a valid value.
    for (const Case& c :
         {Case{"plain", "plain"}, Case{17, "17"}, Case{-3, "-3"}, Case{1.5, "1.5"},
          Case{false, "false"}, Case{"", ""}, Case{"null", "null"}, Case{nullptr, std::nullopt},
          Case{json::array(), std::nullopt}, Case{json::object(), std::nullopt}}) {
        json entry = app("x", 1);
        entry["description"] = c.value;
        FeedEntries read = parseFeed(feedOf({app("before", 1), entry}), "EN");
        if (c.text) {
            ASSERT_TRUE(read.complete()) << c.value.dump() << ": " << read.error;
            EXPECT_EQ(read.records[1].Description(), *c.text);
        } else {
            EXPECT_FALSE(read.complete()) << c.value.dump();
            EXPECT_EQ(read.records.size(), 1u);
        }
    }
}

TEST(FeedParser, EveryKeyIsRequired) {
    for (const char* key : {"name", "rank", "description", "bundleIdA", "bundleIdI", "productId",
                            "iconiOS", "iconAndroid", "downloadiOS", "mac", "windows", "steam",
                            "playonline", "gamesroom", "points"}) {
        // A fresh entry for each key, so exactly one key is missing and the error has to name it.
        json entry = app("x", 1);
        entry.erase(key);
        FeedEntries read = parseFeed(feedOf({entry}), "EN");
        EXPECT_FALSE(read.complete()) << key;
        EXPECT_NE(read.error.find(key), std::string::npos) << read.error;
    }
}

TEST(FeedParser, DocumentsThatAreNotAFeedFailBeforeAnyEntry) {
    // In turn: blank text, a top level that is no object, a missing language, a language value
    // that is no list, a list element that is no object, and text that is cut short or not JSON.
    for (const char* text :
         {"", "   ", "[]", "\"EN\"", "{}", R"({"FR": []})", R"({"EN": null})",
          R"({"EN": {"a": 1}})", R"({"EN": [1]})", "{\"EN\": [", "<html>", "\xff\xfe"}) {
        FeedEntries read = parseFeed(text, "EN");
        EXPECT_FALSE(read.complete()) << text;
        EXPECT_TRUE(read.records.empty()) << text;
    }
    // An empty list is a complete feed without records, unlike a missing list.
    EXPECT_TRUE(parseFeed(R"({"EN": []})", "EN").complete());
}

// Callers have to expect a null document: empty text gives a value that holds JSON null, whereas
// "{" gives no value and fills the error.
TEST(FeedParser, AnEmptyTextIsAnEmptyDocumentNotAJsonError) {
    std::string error;
    auto document = promotion::parseFeedDocument("", &error);
    ASSERT_TRUE(document.has_value());
    EXPECT_TRUE(document->is_null());
    EXPECT_FALSE(promotion::parseFeedDocument("{", &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(FeedParser, DeepNestingIsRefusedWithoutRecursion) {
    // The brackets are balanced, so the text is well-formed JSON. Checking the message tells a
    // refusal for depth from a refusal of a name that is not text.
    std::string deep =
        R"({"EN": [{"name": )" + std::string(200000, '[') + std::string(200000, ']') + "}]}";
    FeedEntries read = parseFeed(deep, "EN");
    EXPECT_FALSE(read.complete());
    EXPECT_NE(read.error.find("nested deeper"), std::string::npos) << read.error;
}

} // namespace
