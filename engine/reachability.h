#pragma once

struct ifaddrs;

namespace engine {

class Config;

// Network reachability as the system reports it: some connection, or none.
class Reachability {
  public:
    enum class Mode { Auto, Reachable, Unreachable };
    explicit Reachability(Mode mode = Mode::Auto) : mode_(mode) {}
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    // Auto: true when a network interface other than loopback is up.
    bool reachable() const;

    // The mode that "platform.reachable" asks for: "auto", true or false.
    static Mode modeFromConfig(const Config& config);
    // True when the list holds an interface that is up and running, is not loopback, and has
    // an IPv4 address or an IPv6 address beyond link-local.
    static bool hasUsableInterface(const ifaddrs* interfaces);

  private:
    Mode mode_;
};

} // namespace engine
