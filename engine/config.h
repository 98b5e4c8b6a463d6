#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Configuration values: the defaults shipped in resources/config.json, overridden by the
// --config file. One JSON object per area ({"promotion": {"host": "..."}}). Keys are read
// with their dotted path ("promotion.host").
class Config {
  public:
    Config() = default;
    // Parses the defaults; returns an error message, or "" on success.
    std::string loadDefaults(const std::string& jsonText, const std::string& sourceName);
    // Applies overrides. Every key must exist in the defaults with the same JSON type;
    // returns an error message naming the source and the key, or "" on success.
    std::string applyOverrides(const std::string& jsonText, const std::string& sourceName);
    // Sets one value (tests); the key must exist with the same type.
    std::string set(const std::string& dottedKey, const nlohmann::json& value);

    std::string getString(const std::string& dottedKey) const;
    double getNumber(const std::string& dottedKey) const;
    bool getBool(const std::string& dottedKey) const;
    std::vector<std::string> getStringList(const std::string& dottedKey) const;
    // The raw value, or nullptr json when absent.
    const nlohmann::json& get(const std::string& dottedKey) const;

  private:
    nlohmann::json values_ = nlohmann::json::object();
};

} // namespace engine
