#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asks of a run. Absent optionals mean "the game's own default".
struct AppOptions {
    bool help = false;
    bool headless = false;
    bool realtime = false;
    std::optional<uint64_t> frames;
    std::string screenshotPath;
    std::optional<uint64_t> seed;
    std::string language; // "fr", "en", or "" for the system's
    std::string dataDir;  // "" for the per-user data folder
    std::string configPath;
    bool testScene = false;

    // Robot play.
    bool autoplay = false;
    std::optional<int> rounds;
    std::optional<int> seats;
    std::optional<int> computers;
    std::optional<bool> replay;
    std::string reportPath; // "-" for standard output

    // Opens a screen straight away: "menu", "setup", "play", "restart", "win" or "help".
    std::string screen;

    std::optional<int> windowWidth;
    std::optional<int> windowHeight;

    // Benchmarks: each frame's update and drawing costs, written at the end ("" for none).
    std::string frameTimesPath;
};

// Without --seats a game has this many seats; --computers is checked against it.
inline constexpr int kDefaultSeats = 2;
