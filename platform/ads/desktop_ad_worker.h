#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::ads {

// The desktop ad network's own thread: runs tasks after a delay, in the order they fall due.
// Destroying it drops the tasks that have not run and waits for the one running.
class DesktopAdWorker {
  public:
    DesktopAdWorker();
    ~DesktopAdWorker();
    DesktopAdWorker(const DesktopAdWorker&) = delete;
    DesktopAdWorker& operator=(const DesktopAdWorker&) = delete;

    void after(std::chrono::milliseconds delay, std::function<void()> task);

  private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> task;
    };
    static bool later(const Entry& a, const Entry& b);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> queue_; // a heap, soonest first
    uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace platform::ads
