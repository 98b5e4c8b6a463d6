#pragma once

#include "engine/log.h"

#include <string>
#include <vector>

// Collects the lines of a log while it lives, without their level.
class LogCapture {
  public:
    explicit LogCapture(engine::Log& log) : log_(log) {
        log_.setQuiet(true);
        id_ = log_.addSink(
            [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { log_.removeSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

  private:
    engine::Log& log_;
    int id_ = 0;
};
