/*
 * Fills PromotionSettings from the engine's configuration. Text values are taken over as they are
 * read, while the numeric limits pass through helpers that cap large values and replace anything
 * below 1 by a default. The feed and icon requests share both timeouts and differ only in the size
 * limit of the body.
 */
#include "promotion/promotion_settings.h"

#include "engine/config.h"

#include <algorithm>

namespace promotion {

namespace {

// A value below 1, or NaN, fails the comparison and gives the fallback. The cap comes before the
// cast, so a huge double cannot overflow the long: 2500.7 gives 2500 and 1e12 gives 600000.
long millisecondsOf(const engine::Config& config, const std::string& key, long fallback) {
    double value = config.getNumber(key);
    return value >= 1.0 ? static_cast<long>(std::min(value, 600000.0)) : fallback;
}

// Follows the same rule in bytes, with a cap of 64 MiB.
size_t bytesOf(const engine::Config& config, const std::string& key, size_t fallback) {
    double value = config.getNumber(key);
    return value >= 1.0 ? static_cast<size_t>(std::min(value, 64.0 * 1024 * 1024)) : fallback;
}

engine::HttpOptions requestOptions(const engine::Config& config, const std::string& maxBytesKey) {
    engine::HttpOptions options;
    options.connectTimeoutMs = millisecondsOf(config, "promotion.connectTimeoutMs", 5000);
    options.totalTimeoutMs = millisecondsOf(config, "promotion.requestTimeoutMs", 10000);
    options.maxBodyBytes = bytesOf(config, maxBytesKey, 1 << 20);
    // Http follows a redirect only to the same scheme, host and port.
    options.followRedirects = true;
    return options;
}

} // namespace

PromotionSettings PromotionSettings::fromConfig(const engine::Config& config) {
    PromotionSettings settings;
    settings.host = config.getString("promotion.host");
    settings.defaultPackages = {config.getString("promotion.defaultPackageLeft"),
                                config.getString("promotion.defaultPackageCenter"),
                                config.getString("promotion.defaultPackageRight")};
    settings.facebookPageId = config.getString("promotion.facebookPageId");
    settings.facebookPageName = config.getString("promotion.facebookPageName");
    settings.twitterUserId = config.getString("promotion.twitterUserId");
    settings.twitterUserName = config.getString("promotion.twitterUserName");
    settings.feedRequest = requestOptions(config, "promotion.maxFeedBytes");
    settings.iconRequest = requestOptions(config, "promotion.maxIconBytes");
    return settings;
}

} // namespace promotion
