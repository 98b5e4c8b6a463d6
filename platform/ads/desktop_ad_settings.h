#pragma once

#include <cstdint>

namespace platform::ads {

// How the desktop ad network behaves, so that a player or a test can reach every path.
struct DesktopAdSettings {
    // How long a load (and the start-up) takes before its result comes back.
    int latencyMs = 800;
    // Chance that a load is filled, from 0 (every load fails) to 1 (every load succeeds).
    double fillRate = 1.0;
    // Seeds the fill draws; 0 seeds from the system.
    uint64_t seed = 0;
    // How long a rewarded ad must stay on screen before it pays out.
    double rewardSeconds = 5.0;
};

} // namespace platform::ads
