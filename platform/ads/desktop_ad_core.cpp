/*
 * Gives the desktop ads their timing, their threads and their luck: delayed tasks go to a worker,
 * tasks for the game are posted to the main loop, and a random draw decides whether a load is
 * filled.
 */
#include "platform/ads/desktop_ad_core.h"

#include "engine/engine.h"
#include "engine/services.h"

#include <algorithm>

namespace platform::ads {

namespace {

// A nonzero seed repeats the same sequence of draws; zero takes a fresh one.
uint64_t seedFor(uint64_t configured) {
    return configured != 0 ? configured : std::random_device{}();
}

} // namespace

DesktopAdCore::DesktopAdCore(engine::Engine& engine, DesktopAdSettings settings)
    : engine_(engine), settings_(settings), random_(seedFor(settings.seed)) {
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    settings_.latencyMs = std::max(settings_.latencyMs, 0);
}

engine::Log& DesktopAdCore::log() const {
    return engine_.services().log;
}

void DesktopAdCore::afterLatency(std::function<void()> task) {
    worker_.after(std::chrono::milliseconds(settings_.latencyMs), std::move(task));
}

void DesktopAdCore::soon(std::function<void()> task) {
    worker_.after(std::chrono::milliseconds(0), std::move(task));
}

bool DesktopAdCore::drawFill() {
    // Rates of 0 and 1 need no draw. At 0.3, a draw of 0.25 fills the load and 0.3 does not.
    if (settings_.fillRate >= 1.0 || settings_.fillRate <= 0.0) {
        return settings_.fillRate >= 1.0;
    }
    std::lock_guard lock(randomMutex_);
    return std::generate_canonical<double, 53>(random_) < settings_.fillRate;
}

void DesktopAdCore::onMainLoop(std::function<void()> task) {
    engine_.post(std::move(task));
}

} // namespace platform::ads
