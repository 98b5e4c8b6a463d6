/*
 * Two read-only checks of the table, each giving the first problem it meets as text. One counts
 * tile pointers over the hands, the board and the boneyard and compares them with the set; the
 * other measures distances between neighbouring laid tiles. The tile check needs the board's pile
 * to exist.
 */
#include "app/table_audit.h"

#include "engine/element.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/player.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

std::string nameOf(const Domino& tile) {
    return std::to_string(tile.face1) + "-" + std::to_string(tile.face2);
}

} // namespace

std::string auditTiles(const GameBoard& board) {
    if (board.allDominos.size() != 28) {
        return "the set holds " + std::to_string(board.allDominos.size()) + " tiles, not 28";
    }
    std::map<const Domino*, int> seen;
    std::string problem;
    auto count = [&](const std::vector<Domino*>& tiles, const engine::Element& home,
                     const std::string& place) {
        for (const Domino* tile : tiles) {
            // The increment stands first so that tiles are still counted after a problem is found;
            // only the first problem is kept.
            if (++seen[tile] > 1 && problem.empty()) {
                problem =
                    "tile " + nameOf(*tile) + " is in more than one place (again in " + place + ")";
            }
            if (tile->element().parent() != &home && problem.empty()) {
                problem =
                    "tile " + nameOf(*tile) + " is listed in " + place + " but hangs elsewhere";
            }
        }
    };
    for (const Player* seat : board.players) {
        count(seat->hand, seat->element(), "the hand of " + seat->playerName);
    }
    count(board.playedDomino, board.element(), "the board");
    count(board.pile->Pile(), board.pile->element(), "the boneyard");
    if (!problem.empty()) {
        return problem;
    }
    for (const Domino* tile : board.allDominos) {
        if (seen.count(tile) == 0) {
            return "tile " + nameOf(*tile) + " is nowhere";
        }
    }
    // Every tile of the set has been seen by now, so a stray tile from outside it shows up here as
    // a count of 29.
    if (seen.size() != 28) {
        return std::to_string(seen.size()) + " different tiles are in play, not 28";
    }
    return "";
}

namespace {

// Length along the row: a tile turned a quarter lies along it.
float lengthAlongRow(const Domino& tile) {
    engine::Vec2 size = tile.element().rectSize();
    // Turns of 90 and 270 degrees both leave 90, so the height is used; 0 and 180 leave 0 and use
    // the width.
    float turn = std::fmod(tile.element().worldRotation(), 180.0f);
    return std::fabs(turn - 90.0f) < 1.0f ? size.y : size.x;
}

} // namespace

std::string auditBoard(const GameBoard& board) {
    // Sliding tiles are between places and would fail the distance test, so nothing is judged
    // until they rest.
    if (board.DominoMove() || board.playedDomino.empty()) {
        return "";
    }
    const Domino& opening = *board.playedDomino.front();
    for (const Domino* tile : board.playedDomino) {
        if (std::fabs(tile->element().anchoredPosition().y) > 0.5f) {
            return "tile " + nameOf(*tile) + " is off the row";
        }
    }
    for (int line = 0; line < 2; ++line) {
        // Both lines start again from the opening tile, which is the first neighbour of each.
        const Domino* before = &opening;
        for (const Domino* tile : board.roads[line]) {
            float step =
                tile->element().anchoredPosition().x - before->element().anchoredPosition().x;
            // Touching tiles lie half of each length apart: lengths 100 and 60 give 80.
            float touching = (lengthAlongRow(*tile) + lengthAlongRow(*before)) / 2.0f;
            float outwards = line == 0 ? -step : step;
            if (std::fabs(outwards - touching) > 0.5f) {
                return "tile " + nameOf(*tile) + " of line " + std::to_string(line) +
                       " does not lie against " + nameOf(*before);
            }
            before = tile;
        }
    }
    return "";
}
