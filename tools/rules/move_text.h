/*
 * Words tiles and moves for use inside violation messages: tilesText brackets a whole list, and
 * moveText describes one move according to its kind.
 */
#pragma once

#include "tools/rules/round_record.h"

#include <string>
#include <vector>

namespace rules {

inline std::string tilesText(const std::vector<Tile>& tiles) {
    std::string text;
    for (Tile tile : tiles) {
        text += (text.empty() ? "" : " ") + tile.text();
    }
    return "[" + text + "]";
}

// A move as a person would read it in a message.
inline std::string moveText(const Move& move) {
    const std::string seat = "seat " + std::to_string(move.seat);
    switch (move.kind) {
    case Move::Kind::Draw:
        return seat + " draws " + move.tile.text();
    case Move::Kind::Pass:
        return seat + " passes";
    case Move::Kind::Play:
        break;
    }
    std::string text = seat + " plays " + move.tile.text();
    // Target and line are added separately and only when present, so an opening, which has
    // neither, ends after the tile.
    if (move.on) {
        text += " on " + move.on->text();
    }
    if (move.line) {
        text += " in line " + std::to_string(*move.line);
    }
    return text;
}

} // namespace rules
