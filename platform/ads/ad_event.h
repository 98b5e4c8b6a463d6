#pragma once

#include "platform/ads/ad_types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::ads {

class AdObject;
using AdSender = std::shared_ptr<AdObject>;

// An event of an ad object. Handlers may be added from any thread and are called on the
// thread that fires the event (an SDK's own thread, for most SDKs).
class AdEvent {
  public:
    using Handler = std::function<void(const AdSender& sender, const AdEventArgs& args)>;

    void add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    // Called outside the lock, so a handler may add handlers or fire other events.
    void fire(const AdSender& sender, const AdEventArgs& args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (auto& handler : handlers) {
            handler(sender, args);
        }
    }
    size_t handlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

} // namespace platform::ads
