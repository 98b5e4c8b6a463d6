/*
 * Turns the argument list into options or one error message. parseCommandLine cuts each argument
 * into a flag and perhaps an inline value, asks takesValue whether a value belongs to it, and
 * passes it to Parser's setValue or setSwitch, which fill the options. The first error stops the
 * loop. Rules that span several flags wait for checkTogether at the end, so the order of the flags
 * does not matter to them.
 */
#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

constexpr uint64_t kMaxFrames = uint64_t{1} << 53;
constexpr int kMaxRounds = 1'000'000;
// The messages for --seats and --computers and the help text spell these limits out as "2 to 4"
// and "0 to 3", so a change here has to be made there too. The window limits go into their message
// by themselves.
constexpr int kMinSeats = 2;
constexpr int kMaxSeats = 4;
constexpr int kMinWindowSide = 160;
constexpr int kMaxWindowSide = 8192;

// A whole number in [min, max] written in plain decimal digits.
bool parseUnsigned(const std::string& text, uint64_t min, uint64_t max, uint64_t& out) {
    // The largest uint64_t, 18446744073709551615, has 20 digits. Longer text is refused even if
    // only leading zeros make it long.
    if (text.empty() || text.size() > 20) {
        return false;
    }
    uint64_t value = 0;
    // For an unsigned type from_chars takes no sign and skips no blanks, so "-1", "+5" and " 7"
    // fail. Twenty digits can still overflow, which comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached as well, or "12abc" would pass as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    if (value < min || value > max) {
        return false;
    }
    // Written only after every check, so refused text leaves the caller's value alone.
    out = value;
    return true;
}

// min must not be negative: the cast to uint64_t would turn -1 into a huge lower limit. As max is
// an int, the cast back loses nothing.
bool parseInt(const std::string& text, int min, int max, int& out) {
    uint64_t value = 0;
    if (!parseUnsigned(text, static_cast<uint64_t>(min), static_cast<uint64_t>(max), value)) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Splits at the first small x: "1280x720" gives 1280 and 720. "x720" fails on its empty width and
// "1280x720x2" on the height "720x2". A refused height can leave width already written.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return parseInt(text.substr(0, x), kMinWindowSide, kMaxWindowSide, width) &&
           parseInt(text.substr(x + 1), kMinWindowSide, kMaxWindowSide, height);
}

// The state of one parse. An empty error means that all is well so far; the loop in
// parseCommandLine and checkTogether both go by it.
struct Parser {
    AppOptions options;
    std::string error;

    // Keeps the first error only, for example "--seats: expected a number of seats from 2 to 4,
    // got '5'".
    void fail(const std::string& flag, const std::string& expected, const std::string& got) {
        if (error.empty()) {
            error = flag + ": expected " + expected + ", got '" + got + "'";
        }
    }

    // Expects a flag that takesValue knows; another one would pass through all branches with no
    // effect and no error. A flag given twice keeps its last value.
    void setValue(const std::string& flag, const std::string& value) {
        AppOptions& o = options;
        int number = 0;
        uint64_t big = 0;
        if (flag == "--frames") {
            if (parseUnsigned(value, 1, kMaxFrames, big)) {
                o.frames = big;
            } else {
                fail(flag, "a whole number of frames from 1 to " + std::to_string(kMaxFrames),
                     value);
            }
        } else if (flag == "--seed") {
            // Zero is a seed like any other, since main looks at whether the option is set and not
            // at its value.
            if (parseUnsigned(value, 0, UINT64_MAX, big)) {
                o.seed = big;
            } else {
                fail(flag, "a whole number from 0 to " + std::to_string(UINT64_MAX), value);
            }
        } else if (flag == "--screenshot") {
            nonEmpty(flag, value, "a PNG file name", o.screenshotPath);
        } else if (flag == "--lang") {
            // Matched exactly, so "FR" and "en-GB" are refused. Without the flag the language
            // stays empty and main asks the system.
            if (value == "fr" || value == "en") {
                o.language = value;
            } else {
                fail(flag, "fr or en", value);
            }
        } else if (flag == "--data-dir") {
            nonEmpty(flag, value, "a folder", o.dataDir);
        } else if (flag == "--config") {
            nonEmpty(flag, value, "a JSON file", o.configPath);
        } else if (flag == "--rounds") {
            if (parseInt(value, 1, kMaxRounds, number)) {
                o.rounds = number;
            } else {
                fail(flag, "a whole number of rounds from 1 to " + std::to_string(kMaxRounds),
                     value);
            }
        } else if (flag == "--seats") {
            if (parseInt(value, kMinSeats, kMaxSeats, number)) {
                o.seats = number;
            } else {
                fail(flag, "a number of seats from 2 to 4", value);
            }
        } else if (flag == "--computers") {
            // Checked against the seats once every flag is read.
            if (parseInt(value, 0, kMaxSeats - 1, number)) {
                o.computers = number;
            } else {
                fail(flag, "a number of computer seats from 0 to 3", value);
            }
        } else if (flag == "--replay") {
            if (value == "0" || value == "1") {
                // A given 0 differs from no flag at all: setUpTableAlone writes the first to the
                // settings and leaves them untouched for the second.
                o.replay = value == "1";
            } else {
                fail(flag, "0 or 1", value);
            }
        } else if (flag == "--frame-times") {
            nonEmpty(flag, value, "a file name", o.frameTimesPath);
        } else if (flag == "--report") {
            nonEmpty(flag, value, "a file name, or - for standard output", o.reportPath);
        } else if (flag == "--screen") {
            static const char* const screens[] = {"menu",    "setup", "play",
                                                  "restart", "win",   "help"};
            for (const char* screen : screens) {
                if (value == screen) {
                    o.screen = value;
                    return;
                }
            }
            fail(flag, "one of menu, setup, play, restart, win, help", value);
        } else if (flag == "--window") {
            // Locals keep a half-read size out of the options: both sides are stored or neither.
            int width = 0, height = 0;
            if (parseWindowSize(value, width, height)) {
                o.windowWidth = width;
                o.windowHeight = height;
            } else {
                fail(flag,
                     "WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinWindowSide) +
                         " to " + std::to_string(kMaxWindowSide) + " (e.g. 1280x720)",
                     value);
            }
        }
    }

    // Refuses an empty value such as "--data-dir=", because main reads an empty dataDir as an
    // option that was not given.
    void nonEmpty(const std::string& flag, const std::string& value, const std::string& expected,
                  std::string& out) {
        if (value.empty()) {
            fail(flag, expected, value);
        } else {
            out = value;
        }
    }

    // Returns false for an unknown name without setting an error; the caller words the message.
    // Both spellings of help lead to the same field.
    bool setSwitch(const std::string& flag) {
        static const std::map<std::string, bool AppOptions::*> switches = {
            {"--help", &AppOptions::help},         {"-h", &AppOptions::help},
            {"--headless", &AppOptions::headless}, {"--realtime", &AppOptions::realtime},
            {"--autoplay", &AppOptions::autoplay}, {"--test-scene", &AppOptions::testScene},
        };
        auto found = switches.find(flag);
        if (found == switches.end()) {
            return false;
        }
        options.*(found->second) = true;
        return true;
    }

    void checkTogether() {
        // Help wins over these rules: "--help --test-scene --autoplay" shows the help text.
        if (!error.empty() || options.help) {
            return;
        }
        int seats = options.seats.value_or(kDefaultSeats);
        // One seat has to stay human: with 3 seats 2 computers pass and 3 are refused, though
        // setValue let 3 through.
        if (options.computers && *options.computers > seats - 1) {
            error = "--computers: expected a number from 0 to " + std::to_string(seats - 1) +
                    " with " + std::to_string(seats) +
                    " seats (at least one seat stays human), got '" +
                    std::to_string(*options.computers) + "'";
        } else if (options.testScene && (options.autoplay || !options.screen.empty())) {
            error = "--test-scene: cannot be combined with --autoplay or --screen";
        }
    }
};

// Must name the same flags as the branches of setValue. One missing here would be reported as
// unknown, and one listed only here would have its value dropped silently.
bool takesValue(const std::string& flag) {
    static const char* const flags[] = {"--frames",    "--seed",       "--screenshot", "--lang",
                                        "--data-dir",  "--config",     "--rounds",     "--seats",
                                        "--computers", "--replay",     "--report",     "--screen",
                                        "--window",    "--frame-times"};
    for (const char* known : flags) {
        if (flag == known) {
            return true;
        }
    }
    return false;
}

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    Parser parser;
    for (size_t i = 0; i < args.size() && parser.error.empty(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Cuts at the first equals sign, so "--config=a=b.json" keeps "a=b.json" as its value.
        // Arguments without two leading dashes stay whole: "-h=1" ends as an unknown option.
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (takesValue(flag)) {
            if (inlineValue) {
                parser.setValue(flag, *inlineValue);
            } else if (i + 1 < args.size()) {
                // The next argument is the value whatever it looks like, which lets "--report -"
                // work. Moving i on keeps it from being read as a flag.
                parser.setValue(flag, args[++i]);
            } else {
                parser.error = flag + ": needs a value (see --help)";
            }
        } else if (!inlineValue && parser.setSwitch(flag)) {
            continue;
        } else if (inlineValue && parser.setSwitch(flag)) {
            // A known switch with a value, such as "--headless=1". setSwitch has already turned it
            // on, but the error makes the result invalid.
            parser.error = flag + ": takes no value";
        } else {
            // Quotes the argument as typed, because flag may have lost its value by now.
            parser.error = "unknown option '" + args[i] + "' (see --help)";
        }
    }
    parser.checkTogether();
    // The options come back even with an error, filled up to that point, so callers must test ok()
    // first.
    return {parser.options, parser.error};
}

// Written by hand: flags, ranges and defaults have to be kept in step with the parser, and the
// exit codes with the constants in main.cpp.
std::string commandLineHelp() {
    return R"(Usage: dominoes [OPTIONS]

A game of dominoes for two to four seats, passed around one device.

Window and run:
  --help                 show this text and exit
  --headless             no window: frames run as fast as possible at a fixed 60 Hz step
  --realtime             with --headless: pace the frames at real time
  --frames N             stop after N frames (N >= 1)
  --screenshot FILE      write the last frame as PNG (works with --headless)
  --window WxH           window (or headless frame) size in pixels, e.g. 1280x720
  --test-scene           show the engine's test scene instead of the game
  --frame-times FILE     write each frame's update and drawing CPU time to FILE (benchmarks)

Game:
  --seed N               seed of the random generator (default: from the system)
  --lang fr|en           language of the texts (default: the system's)
  --data-dir DIR         folder for settings.json and dominoes.log
                         (default: $XDG_DATA_HOME/dominoes or ~/.local/share/dominoes)
  --config FILE          JSON file overriding configuration values,
                         e.g. {"platform": {"reachable": false}}
  --screen NAME          open a screen at start: menu, setup, play, restart, win, help

Robot play:
  --autoplay             let the program play the game by itself
  --rounds N             rounds to play (N >= 1)
  --seats S              seats at the table (2 to 4, default 2)
  --computers K          computer seats (0 to S-1)
  --replay 0|1           the "play again after a double" option
  --report FILE          write a report of the rounds to FILE (- for standard output)

Exit codes: 0 success, 1 run-time failure, 2 bad command line or configuration.
)";
}
