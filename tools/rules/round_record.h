#pragma once

#include "tools/rules/tile.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rules {

// One event of a round as the report lists it.
struct Move {
    enum class Kind { Play, Draw, Pass };

    Kind kind = Kind::Pass;
    int seat = 0;
    Tile tile;               // the tile laid or drawn
    std::optional<Tile> on;  // the laid tile it was put against; none for the opening
    std::optional<int> line; // the line it joined; none for the opening
};

struct SeatRecord {
    std::string name;
    bool ai = false;
    std::vector<Tile> hand; // at the end of the round, in hand order
    double points = 0.0;
};

// One finished round, one line of the report.
struct RoundRecord {
    long long round = 0;
    std::string seed; // kept as written: it only identifies the round in messages
    int replay = 0;
    int startNum = 0;
    std::vector<SeatRecord> seats;
    std::vector<std::vector<Tile>> deal; // per seat, hand order right after the deal
    std::vector<Move> moves;             // the opening first
    Tile opening;
    std::array<std::vector<Tile>, 4> roads;
    std::array<int, 4> end{};
    std::vector<Tile> boneyard; // front first
    std::string result;         // "domino" or "blocked"
    std::optional<std::string> winner;
    std::string label;
    long long frames = 0;
};

} // namespace rules
