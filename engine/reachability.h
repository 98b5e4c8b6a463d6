#pragma once

namespace engine {

// Network reachability as the system reports it: some connection, or none.
class Reachability {
  public:
    enum class Mode { Auto, Reachable, Unreachable };
    explicit Reachability(Mode mode = Mode::Auto) : mode_(mode) {}
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    // Auto: true when a network interface other than loopback is up.
    bool reachable() const;

  private:
    Mode mode_;
};

} // namespace engine
