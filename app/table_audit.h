#pragma once

#include <string>

class GameBoard;

// Checks that every tile of the set is in exactly one place (a hand, the board or the
// boneyard) and hangs under the element of that place. "" when all is well, otherwise what is
// wrong, naming the tile.
std::string auditTiles(const GameBoard& board);

// Checks that the laid tiles, once none slides, lie on one row through the opening tile, each
// line growing outwards (line 0 to the left, line 1 to the right) with every tile touching the
// one before it. "" when all is well, otherwise what is wrong.
std::string auditBoard(const GameBoard& board);
