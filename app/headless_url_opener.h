#pragma once

#include "engine/url_opener.h"

namespace engine {
class Log;
}

// Headless runs open nothing: the address is recorded and logged instead.
class HeadlessUrlOpener : public engine::RecordingUrlOpener {
  public:
    explicit HeadlessUrlOpener(engine::Log& log) : log_(log) {}
    bool open(const std::string& url) override;

  private:
    engine::Log& log_;
};
