/*
 * Turns the feed text into Link records in two steps: text to JSON document, then one language's
 * list to records. The steps can be called separately, which lets dataFromJSon check the network
 * between them, or together through parseFeed. Reading is strict and stops at the first bad entry,
 * returning the earlier records along with a message that names the entry and key. Nothing here
 * logs; the caller decides what to do with the message.
 */
#include "promotion/feed_parser.h"

#include "engine/json_util.h"

#include <array>
#include <charconv>
#include <functional>

namespace promotion {

namespace {

using nlohmann::json;

// A feed is three levels deep; anything much deeper is not a feed.
constexpr int kMaxFeedDepth = 8;

// Ties a feed key to the Link setter that takes its text. An empty store marks a value that needs
// converting first, which is the case for "rank".
struct FeedKey {
    const char* key;
    std::function<void(Link&, std::string)> store;
};

// The keys in the order they are read.
const std::array<FeedKey, 15>& feedKeys() {
    // Built on the first call and reused. The order decides which problem is reported when an
    // entry has several: a missing "name" hides a bad "rank".
    static const std::array<FeedKey, 15> keys{{
        {"name", [](Link& l, std::string v) { l.Name(std::move(v)); }},
        {"rank", nullptr},
        {"description", [](Link& l, std::string v) { l.Description(std::move(v)); }},
        {"bundleIdA", [](Link& l, std::string v) { l.BundelIdA(std::move(v)); }},
        {"bundleIdI", [](Link& l, std::string v) { l.BundleIdI(std::move(v)); }},
        {"productId", [](Link& l, std::string v) { l.ProductId(std::move(v)); }},
        {"iconiOS", [](Link& l, std::string v) { l.IconiOS(std::move(v)); }},
        {"iconAndroid", [](Link& l, std::string v) { l.IconAndroid(std::move(v)); }},
        {"downloadiOS", [](Link& l, std::string v) { l.DownloadiOS(std::move(v)); }},
        {"mac", [](Link& l, std::string v) { l.DownloadMac(std::move(v)); }},
        {"windows", [](Link& l, std::string v) { l.DownloadWindows(std::move(v)); }},
        {"steam", [](Link& l, std::string v) { l.DownloadSteam(std::move(v)); }},
        {"playonline", [](Link& l, std::string v) { l.DownloadPlayOnline(std::move(v)); }},
        {"gamesroom", [](Link& l, std::string v) { l.DownloadGamesroom(std::move(v)); }},
        {"points", [](Link& l, std::string v) { l.Points(std::move(v)); }},
    }};
    return keys;
}

// A value as text: a string's characters, a number's decimal form. "" in `problem` on success.
std::string valueAsText(const json& value, std::string& problem) {
    switch (value.type()) {
    case json::value_t::string:
        return value.get<std::string>();
    case json::value_t::number_integer:
        return std::to_string(value.get<int64_t>());
    case json::value_t::number_unsigned:
        return std::to_string(value.get<uint64_t>());
    case json::value_t::number_float:
    case json::value_t::boolean:
        // Gives the JSON spelling, so true becomes "true" and 2.5 becomes "2.5". As a rank, both
        // are then refused by parseRank.
        return value.dump();
    case json::value_t::null:
        problem = "is null";
        return "";
    default:
        problem = "is a list or an object, not a text or a number";
        return "";
    }
}

// Fills `link` from one entry; returns "" or what is wrong.
std::string readEntry(const json& entry, Link& link) {
    if (!entry.is_object()) {
        return "is not an object";
    }
    for (const FeedKey& key : feedKeys()) {
        auto found = entry.find(key.key);
        // A missing key is an error even for platforms this game does not use; a feed with no
        // value for one has to send "".
        if (found == entry.end()) {
            return std::string("has no \"") + key.key + "\"";
        }
        std::string problem;
        std::string text = valueAsText(*found, problem);
        if (!problem.empty()) {
            return std::string("\"") + key.key + "\" " + problem;
        }
        // Tests whether a setter is present; only "rank" falls through to the conversion below.
        if (key.store) {
            key.store(link, std::move(text));
            continue;
        }
        auto rank = parseRank(text);
        if (!rank) {
            return "\"rank\" is \"" + text + "\", not a 32-bit whole number";
        }
        link.Rank(*rank);
    }
    return "";
}

} // namespace

// An empty text is not treated as a syntax error. It becomes a null document, which
// readFeedEntries reports as an empty feed, and dataFromJSon can then give the request's failure
// as the cause.
std::optional<json> parseFeedDocument(std::string_view text, std::string* error) {
    if (text.empty()) {
        return json();
    }
    return engine::parseJsonLimited(text, kMaxFeedDepth, error);
}

FeedEntries readFeedEntries(const json& document, const std::string& language) {
    FeedEntries result;
    if (!document.is_object()) {
        result.error = document.is_null() ? "the feed is empty" : "the feed is not a JSON object";
        return result;
    }
    auto member = document.find(language);
    if (member == document.end()) {
        result.error = "the feed has no \"" + language + "\" member";
        return result;
    }
    if (!member->is_array()) {
        result.error = "\"" + language + "\" is not a list";
        return result;
    }
    // An empty list counts as complete with no records; the panel then finds too few apps and
    // hides itself.
    size_t count = member->size();
    for (size_t i = 0; i < count; ++i) {
        Link link;
        std::string problem = readEntry((*member)[i], link);
        if (!problem.empty()) {
            // Entries are numbered from 0, so a fault in the third one reads "entry 2" and records
            // holds the two before it.
            result.error = "entry " + std::to_string(i) + " of \"" + language + "\" " + problem;
            return result;
        }
        result.records.push_back(std::move(link));
    }
    return result;
}

// A syntax error and a content error both arrive in the result's error, so checking complete() is
// enough.
FeedEntries parseFeed(std::string_view text, const std::string& language) {
    std::string error;
    auto document = parseFeedDocument(text, &error);
    if (!document) {
        FeedEntries failed;
        failed.error = "the feed is not JSON: " + error;
        return failed;
    }
    return readFeedEntries(*document, language);
}

std::optional<int32_t> parseRank(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a minus sign but no plus sign and no spaces: only "-?[0-9]+" gets in.
    int32_t value = 0;
    auto [stop, failure] = std::from_chars(begin, end, value);
    // Both tests are needed. "2147483648" fails as out of range and "" as no number, while "2.5"
    // converts to 2 but stops at the dot, short of the end.
    if (failure != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace promotion
