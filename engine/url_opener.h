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
// argument, through fork/exec, after checking the address is an absolute URL without control
// characters.
class SystemUrlOpener : public UrlOpener {
  public:
    explicit SystemUrlOpener(Log& log, std::string command = "xdg-open");
    bool open(const std::string& url) override;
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
