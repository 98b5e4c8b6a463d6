#include "engine/config.h"
#include "engine/log.h"
#include "scene/ads_screens.h"

#include <string>

namespace scene {

namespace {

using nlohmann::json;

// One member of the "ads.network" object, or nullptr json when it is absent.
const json& networkValue(const engine::Config& config, const char* key) {
    static const json absent;
    const json& network = config.get("ads.network");
    if (!network.is_object() || !network.contains(key)) {
        return absent;
    }
    return network.at(key);
}

// Reads a number in [low, high]; anything else is logged and leaves `value` as it was.
template <class T>
void readNumber(const engine::Config& config, engine::Log& log, const char* key, double low,
                double high, T& value) {
    const json& raw = networkValue(config, key);
    if (raw.is_null()) {
        return;
    }
    if (!raw.is_number() || raw.get<double>() < low || raw.get<double>() > high) {
        log.warning("Configuration: ads.network." + std::string(key) + " must be a number from " +
                    json(low).dump() + " to " + json(high).dump() + ", not " + raw.dump() +
                    "; using " + json(value).dump());
        return;
    }
    value = static_cast<T>(raw.get<double>());
}

} // namespace

platform::ads::DesktopAdSettings desktopAdSettings(const engine::Config& config, engine::Log& log) {
    platform::ads::DesktopAdSettings settings;
    readNumber(config, log, "fillRate", 0.0, 1.0, settings.fillRate);
    readNumber(config, log, "latencyMs", 0.0, 60000.0, settings.latencyMs);
    readNumber(config, log, "seed", 0.0, 9007199254740992.0, settings.seed);
    readNumber(config, log, "rewardSeconds", 0.0, 600.0, settings.rewardSeconds);
    return settings;
}

} // namespace scene
