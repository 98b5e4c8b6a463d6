#pragma once

#include <string>

class GameBoard;

// Checks that every tile of the set is in exactly one place (a hand, the board or the
// boneyard) and hangs under the element of that place. "" when all is well, otherwise what is
// wrong, naming the tile.
std::string auditTiles(const GameBoard& board);
