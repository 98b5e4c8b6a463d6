#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Configuration values, one JSON object of keys per area. The defaults ship as one file per
// area, resources/config/<area>.json ({"reachable": "auto"} in platform.json); the --config
// file overrides them with one object per area ({"platform": {"reachable": false}}).
// Keys are read with their dotted path ("platform.reachable").
class Config {
  public:
    Config() = default;
    // Parses defaults for several areas ({"area": {"key": value}}); returns an error message,
    // or "" on success.
    std::string loadDefaults(const std::string& jsonText, const std::string& sourceName);
    // Parses the defaults of one area ({"key": value}); returns an error message or "".
    std::string loadAreaDefaults(const std::string& area, const std::string& jsonText,
                                 const std::string& sourceName);
    // Loads every <area>.json file of a folder as the defaults of that area; returns an error
    // message naming the file, or "" on success.
    std::string loadDefaultsFolder(const std::string& folder);
    // Applies overrides. Every key must exist in the defaults with the same JSON type;
    // returns an error message naming the source and the key, or "" on success. Nothing is
    // changed when there is an error.
    std::string applyOverrides(const std::string& jsonText, const std::string& sourceName);
    // Sets one value (tests); the key must exist with the same type.
    std::string set(const std::string& dottedKey, const nlohmann::json& value);

    // Absent or of another type: "", 0, false, an empty list.
    std::string getString(const std::string& dottedKey) const;
    double getNumber(const std::string& dottedKey) const;
    bool getBool(const std::string& dottedKey) const;
    std::vector<std::string> getStringList(const std::string& dottedKey) const;
    // The raw value, or nullptr json when absent.
    const nlohmann::json& get(const std::string& dottedKey) const;
    bool has(const std::string& dottedKey) const;

  private:
    std::string mergeArea(const std::string& area, const nlohmann::json& keys,
                          const std::string& sourceName);
    // "" when `value` may replace the default of `dottedKey`, otherwise what is wrong.
    std::string checkValue(const std::string& dottedKey, const nlohmann::json& value) const;

    nlohmann::json values_ = nlohmann::json::object();
    nlohmann::json absent_;
};

} // namespace engine
