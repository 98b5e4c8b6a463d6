#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log: every line goes to stderr (unless quiet), to the log file if one is open,
// and to every sink (tests read lines from a sink). Safe to call from any thread.
// stderr and the file get a level prefix ("[info] ") and control characters written as \xNN,
// so outside text cannot forge lines; sinks get the line exactly as it was logged.
// Sinks are called under the log's lock, in the order lines were written: a sink must not log
// or add/remove sinks itself.
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warning(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line);

    // Opens (appends to) a log file; returns false with a message on stderr if it cannot.
    bool openFile(const std::string& path);
    void setQuiet(bool quiet);
    int addSink(Sink sink);
    void removeSink(int id);

    // "[info] ", "[warning] " or "[error] ".
    static const char* prefix(LogLevel level);
    // The line as stderr and the file show it, without prefix or newline.
    static std::string printable(std::string_view line);

  private:
    std::mutex mutex_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
    bool quiet_ = false;
    std::FILE* file_ = nullptr;

  public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
};

} // namespace engine
