/*
 * Runs delayed tasks one at a time on a single thread: after() pushes an entry onto a heap under
 * the mutex and wakes run(), which sleeps until the front entry is due.
 */
#include "platform/ads/desktop_ad_worker.h"

#include <algorithm>

namespace platform::ads {

DesktopAdWorker::DesktopAdWorker() : thread_([this] { run(); }) {}

DesktopAdWorker::~DesktopAdWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool DesktopAdWorker::later(const Entry& a, const Entry& b) {
    // The standard heap keeps its greatest element in front, so ordering by "later" puts the
    // soonest there. Equal due times fall back to insertion order: of orders 3 and 4, 3 runs
    // first.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void DesktopAdWorker::after(std::chrono::milliseconds delay, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({Clock::now() + delay, nextOrder_++, std::move(task)});
        std::push_heap(queue_.begin(), queue_.end(), later);
    }
    wake_.notify_all();
}

void DesktopAdWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (Clock::now() < queue_.front().due) {
            // A copy: while we wait, another thread may grow the queue and move its elements.
            auto due = queue_.front().due;
            // Wakes early when after() adds a task; the loop then looks at the front again, which
            // may now be sooner.
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(queue_.begin(), queue_.end(), later);
        std::function<void()> task = std::move(queue_.back().task);
        queue_.pop_back();
        // Unlocked so that the task can itself call after() without deadlocking on the mutex.
        lock.unlock();
        task();
        // Whatever the task held goes now, outside the lock.
        task = nullptr;
        lock.lock();
    }
}

} // namespace platform::ads
