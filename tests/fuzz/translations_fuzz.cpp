// The translations resource is a file on disk that a user or a broken install can change: its
// parse must take any bytes, and keep its promise of at most one log line naming the resource.

#include "engine/log.h"
#include "shell/return_json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const std::string kSource = "Scripts/translations";

struct QuietLog {
    QuietLog() {
        log.setQuiet(true);
        log.addSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    engine::Log log;
    std::vector<std::string> lines;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* language : {"FR", "EN"}) {
        quiet.lines.clear();
        ReturnJSON::ProcessJSON(quiet.log, kSource, text, language, "trad");
        require(quiet.lines.size() <= 1);
        if (quiet.lines.empty()) {
            // Nothing to report means a usable list came out.
            require(!ReturnJSON::fiesta.empty());
        } else {
            require(quiet.lines.front().rfind(kSource + ": ", 0) == 0);
        }
    }
    return 0;
}
