#pragma once

#include <string>
#include <vector>

namespace platform::ads {

enum class AdapterState { NotReady, Ready };

// One mediation adapter as the SDK reports it when its start-up completes.
struct AdapterStatus {
    std::string name;
    AdapterState state = AdapterState::NotReady;
};

// What an ad request carries. An empty request asks for personalised ads.
struct AdRequest {
    bool nonPersonalized = false;

    static AdRequest empty() { return {}; }
    static AdRequest withNonPersonalizedAds() { return {.nonPersonalized = true}; }
    friend bool operator==(const AdRequest&, const AdRequest&) = default;
};

// Smart: the full screen width, the height chosen by the SDK.
enum class BannerSize { Smart };
enum class BannerPosition { Top, Bottom };

struct Reward {
    std::string type;
    double amount = 0.0;
};

// The arguments of an ad event: the failure's reason, or the reward earned.
struct AdEventArgs {
    std::string message;
    Reward reward;
};

} // namespace platform::ads
