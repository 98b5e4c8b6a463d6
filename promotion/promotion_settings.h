#pragma once

#include "engine/http.h"

#include <array>
#include <string>

namespace engine {
class Config;
}

namespace promotion {

// The configuration area "promotion": the publisher's server and the limits of its requests,
// the default apps of the three slots and the publisher's social pages.
struct PromotionSettings {
    std::string host;
    std::array<std::string, 3> defaultPackages; // left, center, right
    std::string facebookPageId;
    std::string facebookPageName;
    std::string twitterUserId;
    std::string twitterUserName;
    engine::HttpOptions feedRequest;
    engine::HttpOptions iconRequest;

    static PromotionSettings fromConfig(const engine::Config& config);
};

} // namespace promotion
