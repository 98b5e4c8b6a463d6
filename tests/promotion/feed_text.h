#pragma once

// Ranking feeds written for the tests.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// One entry with all fifteen keys; the rank is given as JSON so tests can write 2, "2" or "2.5".
inline nlohmann::json feedEntry(const std::string& name, nlohmann::json rank,
                                const std::string& package, const std::string& icon = "") {
    return {{"name", name},
            {"rank", std::move(rank)},
            {"description", "About " + name},
            {"bundleIdA", package},
            {"bundleIdI", "id100"},
            {"productId", "p-" + name},
            {"iconiOS", name + "-ios.png"},
            {"iconAndroid", icon.empty() ? name + ".png" : icon},
            {"downloadiOS", "https://example.invalid/ios"},
            {"mac", ""},
            {"windows", ""},
            {"steam", ""},
            {"playonline", ""},
            {"gamesroom", ""},
            {"points", "0"}};
}

// An app of a test catalogue: its name is also its package's last segment.
inline nlohmann::json app(const std::string& name, nlohmann::json rank) {
    return feedEntry(name, std::move(rank), "com.example." + name);
}

inline std::string feedOf(const std::vector<nlohmann::json>& english,
                          const std::string& language = "EN") {
    nlohmann::json document = nlohmann::json::object();
    document[language] = english;
    return document.dump();
}

inline std::string storePage(const std::string& package) {
    return "https://play.google.com/store/apps/details?id=" + package;
}
