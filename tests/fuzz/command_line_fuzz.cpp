// The command line is outside input: any arguments must give either options inside the ranges
// the program relies on, or an error that names what is wrong. The input is split into
// arguments on NUL bytes.

#include "app/command_line.h"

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

std::vector<std::string> splitOnNul(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0) {
        args.push_back(std::move(current));
    }
    return args;
}

bool isOneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* item : allowed) {
        if (value == item) {
            return true;
        }
    }
    return false;
}

void checkOptions(const AppOptions& o) {
    require(!o.frames || *o.frames >= 1);
    require(!o.rounds || *o.rounds >= 1);
    int seats = o.seats.value_or(kDefaultSeats);
    require(seats >= 2 && seats <= 4);
    if (!o.help) {
        require(!o.computers || (*o.computers >= 0 && *o.computers <= seats - 1));
    }
    require(isOneOf(o.language, {"", "fr", "en"}));
    require(isOneOf(o.screen, {"", "menu", "setup", "play", "restart", "win", "help"}));
    require(o.windowWidth.has_value() == o.windowHeight.has_value());
    for (const auto& side : {o.windowWidth, o.windowHeight}) {
        require(!side || (*side >= 160 && *side <= 8192));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CommandLineResult result = parseCommandLine(splitOnNul(data, size));
    if (result.ok()) {
        checkOptions(result.options);
        return 0;
    }
    // Every refusal names a flag or the argument it could not read.
    const std::string& error = result.error;
    require(error.rfind("--", 0) == 0 || error.rfind("-h", 0) == 0 ||
            error.rfind("unknown option '", 0) == 0);
    return 0;
}
