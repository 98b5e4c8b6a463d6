/*
 * Reads a JSON resource and collects one text from each entry of the list named key1, taking the
 * string stored under key2. ReadingJSon() loads the resource and ProcessJSON() parses it and fills
 * the static list `fiesta`, which the caller gets as a copy. A text's place in the list is its
 * number, so entries without a usable text stay in as empty strings. On failure the list is left
 * empty.
 */
#include "shell/return_json.h"

#include "engine/json_util.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <nlohmann/json.hpp>

namespace {

// Entry numbers named in a log line before it says "and N more".
constexpr size_t kListedNumbers = 8;

// A template because it is used with both the plain and the ordered JSON type.
template <class Json>
void appendTexts(const Json& entries, const std::string& key2, std::vector<std::string>& texts,
                 std::vector<size_t>& missing) {
    for (const auto& entry : entries) {
        if (entry.is_object() && entry.contains(key2) && entry[key2].is_string()) {
            texts.push_back(entry[key2].template get<std::string>());
        } else {
            // The entry keeps its number: later texts must not shift down.
            missing.push_back(texts.size());
            // Added after the number is noted, so texts.size() was still this entry's own index.
            texts.emplace_back();
        }
    }
}

// Lists the first eight numbers and counts the others: ten numbers end in "and 2 more".
std::string listNumbers(const std::vector<size_t>& numbers) {
    std::string list;
    for (size_t i = 0; i < numbers.size() && i < kListedNumbers; ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
    }
    if (numbers.size() > kListedNumbers) {
        list += " and " + std::to_string(numbers.size() - kListedNumbers) + " more";
    }
    return list;
}

} // namespace

// Shared by all calls: each one replaces the previous list.
std::vector<std::string> ReturnJSON::fiesta;

std::vector<std::string> ReturnJSON::ReadingJSon(engine::Resources& resources, engine::Log& log,
                                                 const std::string& locationOfFile,
                                                 const std::string& key1, const std::string& key2) {
    // A missing or unreadable resource is logged by loadText itself.
    std::optional<std::string> text = resources.loadText(locationOfFile);
    if (!text) {
        fiesta = {};
        return fiesta;
    }
    ProcessJSON(log, locationOfFile, *text, key1, key2);
    return fiesta;
}

void ReturnJSON::ProcessJSON(engine::Log& log, const std::string& sourceName,
                             const std::string& jsonString, const std::string& key1,
                             const std::string& key2) {
    // Cleared first, so an early return below leaves an empty list and not the one from an earlier
    // call.
    fiesta = {};
    std::string error;
    std::optional<nlohmann::json> document = engine::parseJsonLimited(jsonString, 64, &error);
    if (!document) {
        log.error(sourceName + ": not valid JSON (" + error + ")");
        return;
    }
    if (!document->is_object() || !document->contains(key1)) {
        log.error(sourceName + ": no member \"" + key1 + "\"");
        return;
    }
    const nlohmann::json& entries = (*document)[key1];
    std::vector<std::string> texts;
    std::vector<size_t> missing;
    if (entries.is_array()) {
        appendTexts(entries, key2, texts, missing);
    } else if (entries.is_object()) {
        // Entries given as object members count in document order, which only the ordered
        // parser keeps; the depth was already checked above.
        auto ordered = nlohmann::ordered_json::parse(jsonString, nullptr, false);
        // The plain parser sorts members by key: for "b" followed by "a" it would give number 0 to
        // "a". The ordered one keeps "b" as 0.
        appendTexts(ordered[key1], key2, texts, missing);
    } else {
        log.error(sourceName + ": member \"" + key1 + "\" is not a list of entries");
        return;
    }
    // Empty means there were no entries at all. A list whose entries all lack key2 is not empty
    // and is reported by the other branch.
    if (texts.empty()) {
        log.error(sourceName + ": member \"" + key1 + "\" has no entries");
    } else if (!missing.empty()) {
        log.error(sourceName + ": " + std::to_string(missing.size()) + " entries of \"" + key1 +
                  "\" have no \"" + key2 + "\" text (numbers " + listNumbers(missing) +
                  "); they are left empty");
    }
    fiesta = std::move(texts);
}
