#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses text that comes from outside (files, the network). Never throws. Documents nested
// deeper than maxDepth containers are refused: copying or dumping them would recurse once per
// level. On failure returns nullopt and, when error is given, a message saying what is wrong.
std::optional<nlohmann::json> parseJsonLimited(std::string_view text, int maxDepth = 64,
                                               std::string* error = nullptr);

} // namespace engine
