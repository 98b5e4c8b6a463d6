#pragma once

#include "promotion/link.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promotion {

// The entries of one language of the ranking feed, read in feed order.
struct FeedEntries {
    // Every entry on success; on failure the entries before the one that failed.
    std::vector<Link> records;
    // What is wrong with the feed, "" when every entry was read.
    std::string error;
    bool complete() const { return error.empty(); }
};

// The feed text as a JSON document. An empty text is an empty document (a null value).
// nullopt, with the reason in `error`, when the text is not JSON.
std::optional<nlohmann::json> parseFeedDocument(std::string_view text, std::string* error);

// Reads the array under the member `language`: each entry must carry the fifteen keys, none of
// them null; every value is taken as text and "rank" must be a 32-bit whole number.
FeedEntries readFeedEntries(const nlohmann::json& document, const std::string& language);

// parseFeedDocument then readFeedEntries.
FeedEntries parseFeed(std::string_view text, const std::string& language);

// A signed 32-bit decimal whole number ("2", "-1"); nullopt for anything else ("2.5", "").
std::optional<int32_t> parseRank(const std::string& text);

} // namespace promotion
