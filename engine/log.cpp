/*
 * Formats each line once and hands it to stderr, the log file and the sinks while holding one
 * mutex, so lines from different threads do not mix. The text is built before the lock is taken,
 * which keeps the locked part short. Opening a file, muting stderr and changing the sinks take the
 * same mutex.
 */
#include "engine/log.h"

#include <cerrno>
#include <cstring>

namespace engine {

const char* Log::prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "[info] ";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    }
    return "";
}

std::string Log::printable(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (unsigned char c : line) {
        // A newline becomes \x0a, and a zero byte becomes \x00, so it cannot cut the line short in
        // fputs. Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
        if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Log::write(LogLevel level, std::string_view line) {
    std::string shown = prefix(level) + printable(line) + "\n";
    std::string bare(line);
    std::lock_guard lock(mutex_);
    if (!quiet_) {
        std::fputs(shown.c_str(), stderr);
    }
    if (file_) {
        std::fputs(shown.c_str(), file_);
        // A crash right after a line must not lose it.
        std::fflush(file_);
    }
    for (auto& [id, sink] : sinks_) {
        sink(level, bare);
    }
}

bool Log::openFile(const std::string& path) {
    // "e": close-on-exec, so programs we start (the URL handler) do not inherit the file.
    std::FILE* opened = std::fopen(path.c_str(), "ae");
    if (!opened) {
        // The reason is taken first, before another library call can change errno.
        std::string reason = std::strerror(errno);
        std::lock_guard lock(mutex_);
        std::fprintf(stderr, "[error] Cannot open the log file %s: %s\n", printable(path).c_str(),
                     reason.c_str());
        return false;
    }
    std::lock_guard lock(mutex_);
    // The old file is closed only once the new one is open, so a failed call leaves logging as it
    // was.
    if (file_) {
        std::fclose(file_);
    }
    file_ = opened;
    return true;
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(mutex_);
    quiet_ = quiet;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(mutex_);
    int id = nextSinkId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

Log::~Log() {
    if (file_) {
        std::fclose(file_);
    }
}

} // namespace engine
