/*
 * Sets up what an ad test needs: an engine world holding one Advertisement component, a scripted
 * SDK in place of the real one, and loopback ports that answer, refuse or stay silent. AdsWorld
 * wires the component before the scene loads; startUp() then loads the scene, waits for the probe
 * and reports the SDK ready, in that order. The probe is a real HTTP request on the real clock,
 * while the rest moves only when frames are stepped. The manager's static fields are shared by all
 * worlds in the process, so AdsWorld resets them on both ends of its life.
 */
#pragma once

// A world with one ad manager driven by the scripted SDK, and a probe server on loopback.

#include "ads/advertisement.h"
#include "engine/http.h"
#include "platform/ads/scripted_ads_sdk.h"
#include "tests/support/test_world.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ads_test {

inline std::string loopbackUrl(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Answers "/ok" with 204 and "/error" with 500, holds "/held" until release(), and counts what
// it is asked.
class ProbeServer {
  public:
    ProbeServer() {
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the wait, so a held request is already visible in hits.
            ++hits;
            std::unique_lock lock(mutex_);
            // The condition covers a release() that came before the request as well as spurious
            // wake-ups.
            released_.wait(lock, [this] { return isReleased_; });
            response.status = 204;
        });
        server_.Get("/ok", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            response.status = 204;
        });
        server_.Get("/error", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            response.status = 500;
            response.set_content("down for maintenance", "text/plain");
        });
        // The system picks a free port. Binding comes before the thread starts, so port_ is set by
        // the time url() can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The constructor returns only once the server runs, so a test can send requests at once
        // and stop() has a running loop to end.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~ProbeServer() {
        // Must come first: a handler still waiting in "/held" would keep the server from
        // finishing, and join() would hang.
        release();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return loopbackUrl(port_, path); }
    void release() {
        {
            // Setting the flag under the lock means a handler cannot miss the wake-up between its
            // check and its wait.
            std::lock_guard lock(mutex_);
            isReleased_ = true;
        }
        released_.notify_all();
    }

    // Atomic because the handlers raise it on the server's threads.
    std::atomic<int> hits{0};

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool isReleased_ = false;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A loopback port that refuses connections (bound, not listening), or takes them into its
// backlog and never answers (listening, never accepting).
class SilentPort {
  public:
    explicit SilentPort(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in address is 0, so the system chooses one; getsockname() then reads back
        // which.
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listening) {
            listen(fd_, 16);
        }
    }
    ~SilentPort() { close(fd_); }
    // A copy would close the same descriptor twice.
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string url() const { return loopbackUrl(port_, "/"); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// One ready and one not, so that both forms of the adapter log line occur.
inline const std::vector<platform::ads::AdapterStatus> kAdapters{
    {.name = "AdMob", .state = platform::ads::AdapterState::Ready},
    {.name = "Mediation B", .state = platform::ads::AdapterState::NotReady},
};

struct AdsWorldOptions {
    std::string probeAddress;
    engine::Reachability::Mode reachability = engine::Reachability::Mode::Reachable;
    std::string settingsFile;
};

class AdsWorld {
  public:
    explicit AdsWorld(AdsWorldOptions options = {})
        : world(testing_support::TestWorldOptions{.settingsFile = options.settingsFile,
                                                  .reachability = options.reachability}) {
        // Left over from an earlier world, instance would keep this manager from registering and
        // isOnline would let loads start before the probe.
        Advertisement::instance = nullptr;
        Advertisement::isOnline = false;
        engine::Element& element = world.engine->root().createChild("Advertisement");
        ads = &element.addComponent<Advertisement>();
        // The component does not wake until load(), so the ids, the probe address and the SDK set
        // here are in place when it does.
        ads->admobAndroidIdBanner = "unit-banner";
        ads->admobAndroidIdInt = "unit-int";
        ads->admobAndroidVideo = "unit-video";
        ads->probeAddress = options.probeAddress;
        ads->probeTimeoutMs = 300;
        auto scripted = std::make_unique<platform::ads::ScriptedAdsSdk>();
        // Taken before the component becomes the owner. The pointer is good only as long as the
        // component keeps this SDK.
        sdk = scripted.get();
        ads->sdk = std::move(scripted);
    }
    ~AdsWorld() {
        // The destructor body runs before the members are destroyed, so instance is already null
        // while the world is taken down.
        Advertisement::instance = nullptr;
        Advertisement::isOnline = false;
    }

    void load() { world.engine->loadScene(); }
    void step(int frames = 1) { world.engine->stepFrames(frames); }

    // Steps frames until `done` holds; the probe's HTTP request takes real time.
    bool stepUntil(const std::function<bool()>& done, double seconds = 10.0) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // Tests the condition before the deadline, so one that already holds returns true without
        // stepping a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // False until the manager has created its first request.
    bool probeDone() const { return ads->adobeRequest && ads->adobeRequest->done(); }
    // Waits for the probe that is running now (or the first one) to complete.
    bool awaitProbe() {
        return stepUntil([this] { return probeDone(); });
    }
    // Loads the scene, waits for the first probe, then lets the SDK report its start-up.
    void startUp() {
        load();
        ASSERT_TRUE(awaitProbe());
        step();
        // Reported only after the probe has finished, because the first loads are skipped if the
        // manager handles this while isOnline is false. The step after it runs the callback on the
        // main loop.
        sdk->completeInitialization(kAdapters);
        step();
    }
    bool logged(const std::string& line) const { return world.logged(line); }
    size_t countLogged(const std::string& line) const {
        return static_cast<size_t>(std::count(world.logLines.begin(), world.logLines.end(), line));
    }

    testing_support::TestWorld world;
    // Both pointers refer to objects owned through world and dangle once the ad element is
    // destroyed.
    Advertisement* ads = nullptr;
    platform::ads::ScriptedAdsSdk* sdk = nullptr;
};

} // namespace ads_test
