#pragma once

#include <string>
#include <vector>

namespace engine {

class Log;

// Opens an address with the system's handler. Never through a shell.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Returns false when the address was refused or the handler could not be started.
    virtual bool open(const std::string& url) = 0;
};

// The desktop handler: runs xdg-open (or the configured command) with the address as a single
// argument, through fork/exec, after checking the address with isSafeUrl. The handler runs
// detached (double fork), so nothing is left to reap and the main loop never waits for it.
class SystemUrlOpener : public UrlOpener {
  public:
    static constexpr size_t kMaxUrlBytes = 2048;

    explicit SystemUrlOpener(Log& log, std::string command = "xdg-open");
    bool open(const std::string& url) override;
    // An absolute http/https URL with a host, or an app address (market://, fb://,
    // twitter://), of at most kMaxUrlBytes, made only of the characters a URL may hold
    // (no whitespace, control or non-ASCII characters, no quotes).
    static bool isSafeUrl(const std::string& url);

  private:
    Log& log_;
    std::string command_;
};

// Records addresses instead of opening them (tests, --headless runs).
class RecordingUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

} // namespace engine
