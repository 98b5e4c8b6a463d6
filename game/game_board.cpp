/*
 * Keeps the state of the table and answers what the turn cycle asks of it: which tiles fit, where
 * a tile lies and whether anything still moves. It also scrolls and sizes the playing surface.
 * roads and end share their index, so end[i] is the number asked for at the tip of roads[i].
 * awake() publishes the instance before the boneyard builds its tiles, because that building
 * writes into the instance's allDominos.
 */
#include "game/game_board.h"

#include "engine/element.h"
#include "engine/ui/button.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/player.h"

#include <algorithm>

GameBoard* GameBoard::instance = nullptr;

GameBoard::~GameBoard() {
    // Another board may have taken over the pointer in its awake(); that one must stay registered.
    if (instance == this) {
        instance = nullptr;
    }
}

void GameBoard::awake() {
    instance = this;
    thisTransform = &element();
    thisRectTransform = &element();
    for (auto& road : roads) {
        road.clear();
    }
    if (pile != nullptr) {
        pile->_createDominos();
    }
}

void GameBoard::start() {
    for (size_t i = 0; i < players.size(); ++i) {
        players[i]->playerName = _SeatName(static_cast<int>(i) + 1);
    }
}

void GameBoard::onHidden() {
    isMoving = false;
}

bool GameBoard::DominoMove() const {
    return std::any_of(allDominos.begin(), allDominos.end(),
                       [](const Domino* tile) { return tile->isMoving; });
}

// True while at least one hand is smaller or larger than StartNum, so the deal goes on; false when
// there are no seats.
bool GameBoard::_PlayersHaveStart() const {
    return std::any_of(players.begin(), players.end(), [this](const Player* seat) {
        return static_cast<int>(seat->hand.size()) != StartNum;
    });
}

int GameBoard::Road(const Domino* domino) const {
    for (int i = 0; i < static_cast<int>(roads.size()); ++i) {
        if (!roads[i].empty() &&
            std::find(roads[i].begin(), roads[i].end(), domino) != roads[i].end()) {
            return i;
        }
    }
    // One past the last road index: the tile lies in no road. Callers must check for it before
    // indexing roads or end.
    return 4;
}

bool GameBoard::FitsAnEnd(const Domino& domino) const {
    // A closed end holds 7, which no face from 0 to 6 equals, so it needs no separate test.
    return std::any_of(end.begin(), end.end(), [&domino](int pips) {
        return domino.face1 == pips || domino.face2 == pips;
    });
}

void GameBoard::_HighlightDomino(Domino* domino) {
    for (Domino* laid : playedDomino) {
        laid->Interactable(false);
    }
    if (gameMode == GameMode::Classique && !playedDomino.empty()) {
        // The opening tile takes a tile for each still empty line whose end (the opening
        // tile's face on that side) the tile fits; after a double both ends are the same.
        for (int line = 0; line < 2; ++line) {
            bool fits = domino->face1 == end[line] || domino->face2 == end[line];
            if (roads[line].empty() && fits) {
                playedDomino.front()->Interactable(true);
            }
        }
    }
    for (size_t i = 0; i < end.size(); ++i) {
        bool fits = end[i] == domino->face1 || end[i] == domino->face2;
        if (fits && !roads[i].empty()) {
            roads[i].back()->Interactable(true);
        }
    }
}

void GameBoard::_StopHighlight() {
    for (Domino* laid : playedDomino) {
        laid->Interactable(true);
    }
}

engine::Sequence GameBoard::MoveBoard(engine::Vec2 pos) {
    // Remembered so that a scroll during a turn with the arrows off does not switch them on at its
    // end.
    bool arrowsWereOn = !arrows.empty() && arrows.front()->interactable();
    if (arrowsWereOn) {
        _ArrowActiv(false);
    }
    isMoving = true;
    // Steps of 40 per frame: a scroll of 100 units takes three steps, 40, 40 and 20. The turn
    // cycle waits on isMoving, so it drops only after the final position is set.
    while (engine::distance(thisRectTransform->anchoredPosition(), pos) >= 1.0f) {
        thisRectTransform->setAnchoredPosition(
            engine::moveTowards(thisRectTransform->anchoredPosition(), pos, 40.0f));
        co_await engine::NextFrame{};
    }
    if (arrowsWereOn) {
        _ArrowActiv(true);
    }
    thisRectTransform->setAnchoredPosition(pos);
    isMoving = false;
}

void GameBoard::_MoveToEndRoad(int i) {
    if (i < 0 || i >= static_cast<int>(roads.size())) {
        return;
    }
    engine::Vec2 pos{0.0f, 0.0f};
    if (!roads[i].empty()) {
        // Negated because the board moves, not the tile: a tile at (120, 0) is centred by putting
        // the board at (-120, 0). An empty road scrolls back to the origin.
        pos = -roads[i].back()->destination();
    }
    startSequence(MoveBoard(pos));
}

// Adds up all laid tiles as if they formed one line, counting a double by its width and other
// tiles by their height. The opening tile counts twice: with tiles of 50 by 100, an opening double
// and two plain tiles give 50 + 200 + 50 = 300.
float GameBoard::longestRoadSize() const {
    auto length = [](const Domino* tile) {
        engine::Vec2 size = tile->thisRectTransorm->rectSize();
        return tile->isDouble ? size.x : size.y;
    };
    float total = 0.0f;
    for (const Domino* tile : playedDomino) {
        total += length(tile);
    }
    if (!playedDomino.empty()) {
        total += length(playedDomino.front());
    }
    return total;
}

void GameBoard::_ExtendBoard() {
    float size = longestRoadSize();
    // Zero means nothing is laid yet; the board then keeps its current size.
    if (size != 0.0f) {
        thisRectTransform->setSizeDelta({size, size});
    }
}

void GameBoard::_ArrowActiv(bool v) {
    for (engine::Button* arrow : arrows) {
        arrow->setInteractable(v);
    }
}

bool GameBoard::LastPlayedIsDouble() const {
    return !playedDomino.empty() && playedDomino.back()->isDouble;
}

bool GameBoard::_havePlayableTiles() const {
    return pile != nullptr && std::any_of(pile->pile.begin(), pile->pile.end(),
                                          [this](const Domino* tile) { return FitsAnEnd(*tile); });
}

int GameBoard::IndexOf(const Player& player) const {
    auto it = std::find(players.begin(), players.end(), &player);
    // -1 means the player has no seat here.
    return it == players.end() ? -1 : static_cast<int>(it - players.begin());
}
