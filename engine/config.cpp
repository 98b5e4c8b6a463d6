/*
 * Keeps settings as JSON values in named areas, addressed by keys such as "platform.reachable".
 * Defaults are loaded first and decide which areas and keys exist and what kind of value each
 * takes; overrides and set() can then only replace values that pass checkValue(). Loading and
 * setting report failure as a message and success as an empty string. Reading goes through get(),
 * and the typed getters fall back to an empty value, zero or false instead of failing.
 */
#include "engine/config.h"

#include "engine/json_util.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;

constexpr int kMaxConfigDepth = 16;

// Keys whose value is not of one fixed type.
bool isReachableKey(const std::string& dottedKey) {
    // This key takes "auto" as well as true and false, so the kind of its default cannot serve as
    // the check.
    return dottedKey == "platform.reachable";
}

bool isReachableValue(const json& value) {
    return value.is_boolean() || (value.is_string() && value.get<std::string>() == "auto");
}

std::string typeName(const json& value) {
    if (value.is_number()) {
        return "a number";
    }
    if (value.is_string()) {
        return "a string";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_array()) {
        return "an array";
    }
    if (value.is_object()) {
        return "an object";
    }
    return "null";
}

// An empty array counts as a list of strings, so a default of [] accepts ["a"] but refuses [1].
bool isStringList(const json& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_string(); });
}

// Whole and fractional numbers are one kind: a default of 1 accepts 2.5. An array default that is
// not a list of strings accepts any array, whatever its items.
bool sameKind(const json& defaultValue, const json& value) {
    if (defaultValue.is_number()) {
        return value.is_number();
    }
    if (isStringList(defaultValue)) {
        return isStringList(value);
    }
    return defaultValue.type() == value.type();
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// Splits at the first dot: "a.b.c" gives "a" and "b.c", and the latter matches no stored key
// because mergeArea() refuses dots in keys. No dot, or nothing on one side of the first, gives no
// result.
std::optional<std::pair<std::string, std::string>> splitKey(const std::string& dottedKey) {
    auto dot = dottedKey.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == dottedKey.size()) {
        return std::nullopt;
    }
    return std::pair{dottedKey.substr(0, dot), dottedKey.substr(dot + 1)};
}

std::optional<json> parseObject(const std::string& text, const std::string& sourceName,
                                std::string& error) {
    std::string parseError;
    auto document = parseJsonLimited(text, kMaxConfigDepth, &parseError);
    if (!document) {
        error = sourceName + ": not valid JSON: " + parseError;
        return std::nullopt;
    }
    if (!document->is_object()) {
        error = sourceName + ": must be a JSON object";
        return std::nullopt;
    }
    return document;
}

} // namespace

// The document holds one object per area. The shape of all areas is checked before the first is
// merged, but their keys only as each one's turn comes, so areas ahead of a refused one stay
// merged.
std::string Config::loadDefaults(const std::string& jsonText, const std::string& sourceName) {
    std::string error;
    auto document = parseObject(jsonText, sourceName, error);
    if (!document) {
        return error;
    }
    for (const auto& [area, keys] : document->items()) {
        if (!keys.is_object()) {
            return sourceName + ": area " + inQuotes(area) + " must be a JSON object";
        }
    }
    for (const auto& [area, keys] : document->items()) {
        if (auto failure = mergeArea(area, keys, sourceName); !failure.empty()) {
            return failure;
        }
    }
    return "";
}

std::string Config::loadAreaDefaults(const std::string& area, const std::string& jsonText,
                                     const std::string& sourceName) {
    std::string error;
    auto document = parseObject(jsonText, sourceName, error);
    if (!document) {
        return error;
    }
    return mergeArea(area, *document, sourceName);
}

std::string Config::loadDefaultsFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // Errors go to ec instead of being thrown; one ends the loop and is reported below. The type
    // query has its own error code, so an entry that cannot be examined is skipped without
    // stopping the scan.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() == ".json" && it->is_regular_file(typeError)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        return folder + ": cannot read the configuration folder: " + ec.message();
    }
    // Sorted, so an error always names the same file first.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Catches a file that could not be opened. An empty file passes here with empty text and
        // is left to the parser.
        if (!in) {
            return file.string() + ": cannot be read";
        }
        // The file name without its extension is the area: "platform.json" holding {"reachable":
        // "auto"} sets platform.reachable. A name like "a.b.json" is refused for the dot in "a.b".
        std::string failure = loadAreaDefaults(file.stem().string(), text.str(), file.string());
        if (!failure.empty()) {
            return failure;
        }
    }
    return "";
}

// Dots are refused in area and key names because splitKey() could not find such entries again. All
// keys are checked before the first is written, so a refused area changes nothing.
std::string Config::mergeArea(const std::string& area, const json& keys,
                              const std::string& sourceName) {
    if (area.empty() || area.find('.') != std::string::npos) {
        return sourceName + ": area name " + inQuotes(area) + " must be non-empty without dots";
    }
    for (const auto& [key, value] : keys.items()) {
        std::string dottedKey = area + "." + key;
        if (key.empty() || key.find('.') != std::string::npos) {
            return sourceName + ": key " + inQuotes(dottedKey) + " must be non-empty without dots";
        }
        if (isReachableKey(dottedKey) && !isReachableValue(value)) {
            return sourceName + ": " + inQuotes(dottedKey) + " must be \"auto\", true or false";
        }
    }
    // Indexing creates a missing area as null, which then becomes an object. An area without keys
    // therefore still becomes known.
    json& target = values_[area];
    if (!target.is_object()) {
        target = json::object();
    }
    for (const auto& [key, value] : keys.items()) {
        // A later default replaces an earlier one without a comparison of kinds; keys not named
        // here keep their values.
        target[key] = value;
    }
    return "";
}

// Returns an empty string when the value may be stored. A key that cannot be split is reported
// whole as an unknown area.
std::string Config::checkValue(const std::string& dottedKey, const json& value) const {
    auto parts = splitKey(dottedKey);
    if (!parts || !values_.contains(parts->first)) {
        return "unknown area " + inQuotes(parts ? parts->first : dottedKey);
    }
    const json& area = values_.at(parts->first);
    if (!area.contains(parts->second)) {
        return "unknown key " + inQuotes(dottedKey);
    }
    // Must come before the comparison of kinds: with a default of "auto", true would be refused
    // there as not a string.
    if (isReachableKey(dottedKey)) {
        return isReachableValue(value)
                   ? ""
                   : inQuotes(dottedKey) + " must be \"auto\", true or false, not " +
                         typeName(value);
    }
    // This is the value now stored, which may itself be an override that passed this same check.
    const json& defaultValue = area.at(parts->second);
    if (!sameKind(defaultValue, value)) {
        std::string expected =
            isStringList(defaultValue) ? "an array of strings" : typeName(defaultValue);
        return inQuotes(dottedKey) + " must be " + expected + ", not " + typeName(value);
    }
    return "";
}

std::string Config::applyOverrides(const std::string& jsonText, const std::string& sourceName) {
    std::string error;
    auto document = parseObject(jsonText, sourceName, error);
    if (!document) {
        return error;
    }
    // Check everything first, so a bad file changes nothing.
    for (const auto& [area, keys] : document->items()) {
        // Tested apart from the keys, so that an unknown area is refused even when it is empty.
        if (!values_.contains(area)) {
            return sourceName + ": unknown area " + inQuotes(area);
        }
        if (!keys.is_object()) {
            return sourceName + ": area " + inQuotes(area) + " must be a JSON object, not " +
                   typeName(keys);
        }
        for (const auto& [key, value] : keys.items()) {
            if (auto failure = checkValue(area + "." + key, value); !failure.empty()) {
                return sourceName + ": " + failure;
            }
        }
    }
    for (const auto& [area, keys] : document->items()) {
        for (const auto& [key, value] : keys.items()) {
            values_[area][key] = value;
        }
    }
    return "";
}

std::string Config::set(const std::string& dottedKey, const json& value) {
    if (auto failure = checkValue(dottedKey, value); !failure.empty()) {
        return failure;
    }
    auto parts = splitKey(dottedKey);
    // The parts can be used without a test, since checkValue() has already refused keys that do
    // not split.
    values_[parts->first][parts->second] = value;
    return "";
}

// Returns a reference to the stored value, or to absent_ for a malformed or unknown key, so a
// lookup never adds an entry.
const json& Config::get(const std::string& dottedKey) const {
    auto parts = splitKey(dottedKey);
    if (!parts) {
        return absent_;
    }
    auto area = values_.find(parts->first);
    if (area == values_.end()) {
        return absent_;
    }
    auto value = area->find(parts->second);
    return value == area->end() ? absent_ : *value;
}

bool Config::has(const std::string& dottedKey) const {
    // A key stored with the value null also counts as missing.
    return !get(dottedKey).is_null();
}

std::string Config::getString(const std::string& dottedKey) const {
    const json& value = get(dottedKey);
    return value.is_string() ? value.get<std::string>() : std::string();
}

double Config::getNumber(const std::string& dottedKey) const {
    const json& value = get(dottedKey);
    return value.is_number() ? value.get<double>() : 0.0;
}

bool Config::getBool(const std::string& dottedKey) const {
    const json& value = get(dottedKey);
    // A string is not converted: platform.reachable set to "auto" reads as false here, so a caller
    // must look at the string to tell the two apart.
    return value.is_boolean() && value.get<bool>();
}

std::vector<std::string> Config::getStringList(const std::string& dottedKey) const {
    const json& value = get(dottedKey);
    std::vector<std::string> list;
    // One item that is not a string makes the whole result empty: ["a", 1] gives no items, not "a"
    // alone.
    if (isStringList(value)) {
        for (const auto& item : value) {
            list.push_back(item.get<std::string>());
        }
    }
    return list;
}

} // namespace engine
