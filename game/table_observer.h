#pragma once

#include <optional>

class Domino;
class Player;

// Watches what happens at the table, for the round report and for tests. Every call comes on
// the main loop, at the moment the board's state has just changed.
class TableObserver {
  public:
    virtual ~TableObserver() = default;
    // A restart was accepted; the tiles are back in the boneyard and the deal starts.
    virtual void roundRestarted() {}
    // The deal is over and the opening is about to be looked for.
    virtual void handsDealt() {}
    // `on` is none for the opening tile; `line` is none when the tile joins no line.
    virtual void tilePlayed(const Player& /*seat*/, const Domino& /*tile*/, const Domino* /*on*/,
                            std::optional<int> /*line*/) {}
    virtual void tileDrawn(const Player& /*seat*/, const Domino& /*tile*/) {}
    // The seat ends its turn without laying a tile.
    virtual void seatPassed(const Player& /*seat*/) {}
    // `winner` is the seat that emptied its hand, none for a blocked game.
    virtual void roundOver(const Player* /*winner*/) {}
};
