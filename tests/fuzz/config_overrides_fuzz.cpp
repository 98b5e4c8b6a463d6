// The --config file is written by hand: any bytes must either change nothing, with an error that
// names the file, or leave every key with a value of its default's kind that the parts reading
// the configuration turn into settings inside their ranges.

#include "engine/config.h"
#include "engine/log.h"
#include "engine/reachability.h"
#include "promotion/promotion_settings.h"
#include "promotion/publisher_server.h"
#include "scene/ads_screens.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef DOMINOES_SOURCE_DIR
#error "needs DOMINOES_SOURCE_DIR"
#endif

namespace {

using nlohmann::json;

// Passed to applyOverrides as the name of the text and expected back at the start of its error, so
// both sides of that check share one string.
const std::string kSource = "fuzz-config.json";

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The shipped defaults, and the dotted name of every key in them.
struct Defaults {
    // Reads the folder twice: once through Config for the values, once as plain JSON for the key
    // names, which are the file's stem, a dot and the top-level key. A key "reachable" in
    // platform.json becomes "platform.reachable".
    Defaults() {
        namespace fs = std::filesystem;
        const fs::path folder = DOMINOES_SOURCE_DIR "/resources/config";
        require(config.loadDefaultsFolder(folder.string()).empty());
        for (const auto& file : fs::directory_iterator(folder)) {
            std::ifstream in(file.path());
            json keys = json::parse(in);
            for (const auto& [key, value] : keys.items()) {
                dottedKeys.push_back(file.path().stem().string() + "." + key);
            }
        }
        // With no names, both loops over the keys would pass without checking a single one.
        require(!dottedKeys.empty());
    }
    engine::Config config;
    std::vector<std::string> dottedKeys;
};

struct QuietLog {
    QuietLog() { log.setQuiet(true); }
    engine::Log log;
};

// JSON numbers come as signed, unsigned or floating point, so numbers match whatever their
// storage: a shipped 1 may become 0.5. Other values must have exactly the same type.
bool sameKind(const json& a, const json& b) {
    if (a.is_number()) {
        return b.is_number();
    }
    return a.type() == b.type();
}

void checkRequest(const engine::HttpOptions& options) {
    require(options.connectTimeoutMs >= 1 && options.connectTimeoutMs <= 600000);
    require(options.totalTimeoutMs >= 1 && options.totalTimeoutMs <= 600000);
    require(options.maxBodyBytes >= 1 && options.maxBodyBytes <= 64u * 1024 * 1024);
}

// Runs each reader of the configuration on the merged values. Where a result is dropped, as with
// the host, the reachability mode and the package list, the call only has to return.
void checkReaders(const engine::Config& config, engine::Log& log) {
    promotion::PromotionSettings promotionSettings =
        promotion::PromotionSettings::fromConfig(config);
    checkRequest(promotionSettings.feedRequest);
    checkRequest(promotionSettings.iconRequest);
    promotion::PublisherServer::parse(promotionSettings.host, nullptr);
    platform::ads::DesktopAdSettings ads = scene::desktopAdSettings(config, log);
    require(ads.fillRate >= 0.0 && ads.fillRate <= 1.0);
    require(ads.latencyMs >= 0 && ads.latencyMs <= 60000);
    require(ads.rewardSeconds >= 0.0 && ads.rewardSeconds <= 600.0);
    engine::Reachability::modeFromConfig(config);
    config.getStringList("promotion.installedPackages");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the folder is read on the first input only; const, so no input can change what
    // later ones are compared with.
    static const Defaults defaults;
    static QuietLog quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Each input works on its own copy. Overrides kept from an earlier input would make a failure
    // depend on the whole run instead of one input.
    engine::Config config = defaults.config;
    std::string error = config.applyOverrides(text, kSource);
    if (!error.empty()) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        require(error.rfind(kSource + ": ", 0) == 0);
        // A refusal is all or nothing: keys read before the error was found must not keep their
        // new values.
        for (const std::string& key : defaults.dottedKeys) {
            require(config.get(key) == defaults.config.get(key));
        }
        return 0;
    }
    for (const std::string& key : defaults.dottedKeys) {
        const json& value = config.get(key);
        const json& shipped = defaults.config.get(key);
        // This key takes a boolean or the word "auto", two different JSON types, so comparing it
        // with the shipped kind would reject a valid override.
        if (key == "platform.reachable") {
            require(value.is_boolean() || value == "auto");
        } else {
            require(sameKind(shipped, value));
        }
    }
    checkReaders(config, quiet.log);
    return 0;
}
