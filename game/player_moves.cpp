#include "game/player.h"

#include "engine/element.h"
#include "engine/services.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/table_observer.h"

#include <algorithm>
#include <optional>

namespace {

// Half the tile's length along the line, as a negative offset (the bottom or left edge).
float alongLine(const Domino& tile) {
    engine::Rect r = tile.thisRectTransorm->localRect();
    return tile.isDouble ? r.x : r.y;
}

struct Placement {
    float x = 0.0f;
    Direction turn = Direction::Up;
    int newEnd = 7;
};

// Where a tile laid at the far end of line 0 (leftwards) or 1 (rightwards) lands, how it turns
// so that the matching face meets the tile before it, and which face it leaves open.
Placement placeOnLine(int line, const Domino& tile, const Domino& cible, float cibleX,
                      int openEnd) {
    engine::Rect tileRect = tile.thisRectTransorm->localRect();
    float gap = tile.isDouble ? tileRect.y + cible.thisRectTransorm->localRect().x
                              : tileRect.y + alongLine(cible);
    Placement p;
    p.x = line == 0 ? cibleX + gap : cibleX - gap;
    if (tile.isDouble) {
        p.turn = Direction::Up;
        p.newEnd = tile.face1;
        return p;
    }
    bool firstMeets = tile.face1 == openEnd;
    if (line == 0) {
        p.turn = firstMeets ? Direction::Left : Direction::Right;
    } else {
        p.turn = firstMeets ? Direction::Right : Direction::Left;
    }
    p.newEnd = firstMeets ? tile.face2 : tile.face1;
    return p;
}

// The line a tile laid against the opening tile joins: the first empty one whose end it fits
// (lines 0 and 1 continue from the opening tile's face on their side), else the first empty one.
int lineFromOpening(const GameBoard& board, const Domino& tile) {
    if (board.gameMode == GameMode::Classique) {
        for (int line = 0; line < 2; ++line) {
            bool fits = tile.face1 == board.end[line] || tile.face2 == board.end[line];
            if (board.roads[line].empty() && fits) {
                return line;
            }
        }
    }
    for (int line = 0; line < static_cast<int>(board.roads.size()); ++line) {
        if (board.roads[line].empty()) {
            return line;
        }
    }
    return 4;
}

} // namespace

bool Player::_CanPlay() const {
    const GameBoard& board = *GameBoard::instance;
    return std::any_of(hand.begin(), hand.end(),
                       [&board](const Domino* tile) { return board.FitsAnEnd(*tile); });
}

void Player::_PlayablesDominos() {
    const GameBoard& board = *GameBoard::instance;
    bool any = false;
    for (Domino* tile : hand) {
        bool fits = board.FitsAnEnd(*tile);
        tile->Interactable(fits);
        any = any || fits;
    }
    if (!any) {
        startSequence(_Draw());
    }
}

void Player::_changeActive(Domino* domino) {
    GameBoard& board = *GameBoard::instance;
    ArrangeHand();
    board.dominoToPlayOn = nullptr;
    if (domino == activDomino) {
        activDomino = nullptr;
        board._StopHighlight();
        return;
    }
    domino->_MoveTo({domino->thisRectTransorm->anchoredPosition().x, 50.0f});
    board._HighlightDomino(domino);
    activDomino = domino;
    std::vector<Domino*> targets;
    for (Domino* laid : board.playedDomino) {
        if (laid->Interactable()) {
            targets.push_back(laid);
        }
    }
    if (targets.size() == 1) {
        startSequence(board.MoveBoard(-targets.front()->destination()));
    }
}

void Player::_PlayDomino(Domino* domino, Domino* cible) {
    if (domino == nullptr || std::find(hand.begin(), hand.end(), domino) == hand.end()) {
        return;
    }
    GameBoard& board = *GameBoard::instance;
    if (board.playedDomino.empty()) {
        _PlayOpening(*domino);
    } else {
        _PlayOnLine(*domino, cible);
    }
    board.playedDomino.push_back(domino);
    hand.erase(std::find(hand.begin(), hand.end(), domino));
    activDomino = nullptr;
    board.dominoToPlayOn = nullptr;
    ArrangeHand();
    if (_ReplayAfterDouble()) {
        return;
    }
    havePlayed = true;
}

void Player::_PlayOpening(Domino& domino) {
    GameBoard& board = *GameBoard::instance;
    if (domino.isDouble) {
        domino.Rotate(Direction::Up);
    } else if (board.gameMode == GameMode::Classique) {
        // Along the line, face1 towards line 0 on the left: a quarter turn counter-clockwise
        // brings the upper half (face1) to the left.
        domino.Rotate(Direction::Right);
    }
    if (board.gameMode == GameMode::Classique) {
        board.end[0] = domino.face1;
        board.end[1] = domino.face2;
    }
    domino._SetParent(*board.thisTransform);
    domino._MoveTo({0.0f, 0.0f});
    for (TableObserver* observer : board.observers) {
        observer->tilePlayed(*this, domino, nullptr, std::nullopt);
    }
}

void Player::_PlayOnLine(Domino& domino, Domino* cible) {
    GameBoard& board = *GameBoard::instance;
    int line = board.Road(cible);
    bool fromOpening = line == 4;
    if (fromOpening) {
        line = lineFromOpening(board, domino);
    }
    engine::Vec2 target{0.0f, 0.0f};
    if ((line == 0 || line == 1) && cible != nullptr) {
        // The opening tile's place is the origin even while it is still sliding there.
        float cibleX = fromOpening ? 0.0f : cible->destination().x;
        Placement p = placeOnLine(line, domino, *cible, cibleX, board.end[line]);
        domino.Rotate(p.turn);
        board.end[line] = p.newEnd;
        target = {p.x, 0.0f};
    }
    if (line < 4) {
        board.roads[line].push_back(&domino);
    }
    // Under the board first: a slide started in the hand's space would end at once when the
    // tile's place in the row happens to have the same coordinates as its place on the line.
    domino._SetParent(*board.thisTransform);
    domino._MoveTo(target);
    std::optional<int> joined = line < 4 ? std::optional<int>(line) : std::nullopt;
    for (TableObserver* observer : board.observers) {
        observer->tilePlayed(*this, domino, cible, joined);
    }
}

bool Player::_ReplayAfterDouble() {
    GameBoard& board = *GameBoard::instance;
    bool replayOn = services().settings && services().settings->getInt("Replay", 0) == 1;
    if (!replayOn || hand.empty() || !board.LastPlayedIsDouble()) {
        return false;
    }
    if (_CanPlay()) {
        return true;
    }
    if (board.pile->Pile().empty()) {
        return false;
    }
    if (isAi) {
        board.pile->_GiveFirstInTheList(*this);
        ArrangeHand();
    } else {
        startSequence(_Draw());
    }
    return true;
}
