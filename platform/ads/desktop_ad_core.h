#pragma once

#include "platform/ads/desktop_ad_settings.h"
#include "platform/ads/desktop_ad_worker.h"

#include <functional>
#include <mutex>
#include <random>

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace platform::ads {

class DesktopAdLayer;

// What the desktop network, its ads and the layer that shows them share. The ads hold it
// weakly; the network and the layer own it, so it outlives both, and its worker stops first.
class DesktopAdCore {
  public:
    DesktopAdCore(engine::Engine& engine, DesktopAdSettings settings);
    DesktopAdCore(const DesktopAdCore&) = delete;
    DesktopAdCore& operator=(const DesktopAdCore&) = delete;

    const DesktopAdSettings& settings() const { return settings_; }
    engine::Log& log() const;

    // On the worker thread, after the network's latency or at once.
    void afterLatency(std::function<void()> task);
    void soon(std::function<void()> task);
    // Any thread: whether the next load is filled.
    bool drawFill();
    // Any thread: runs the task on the game's main loop.
    void onMainLoop(std::function<void()> task);

    // Main loop only.
    DesktopAdLayer* layer() const { return layer_; }
    void setLayer(DesktopAdLayer* layer) { layer_ = layer; }

  private:
    engine::Engine& engine_;
    DesktopAdSettings settings_;
    std::mutex randomMutex_;
    std::mt19937_64 random_;
    DesktopAdLayer* layer_ = nullptr;
    // Last, so that it is destroyed first: no task runs once the rest is gone.
    DesktopAdWorker worker_;
};

} // namespace platform::ads
