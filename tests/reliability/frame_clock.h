#pragma once

// Wall-clock timing of calls that must never block a frame. The budget is generous on purpose:
// it does not measure speed, it catches a call that waits on the network.

#include <algorithm>
#include <chrono>

namespace reliability {

inline constexpr std::chrono::milliseconds kFrameBudget{250};

class SlowestCall {
  public:
    template <class Call> void time(Call&& call) {
        auto start = std::chrono::steady_clock::now();
        call();
        slowest_ = std::max(slowest_, std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start));
        ++calls_;
    }
    std::chrono::milliseconds slowest() const { return slowest_; }
    long calls() const { return calls_; }

  private:
    std::chrono::milliseconds slowest_{0};
    long calls_ = 0;
};

} // namespace reliability
