/*
 * Chooses one tap at a time from the current state of GameBoard. nextTap first rules out the
 * states in which a tap makes no sense, then picks a hand tile, and on a later call a target for
 * it. Every point except the banner's goes through tapIfHit, so a covered element yields no tap.
 * An empty result means to ask again later.
 */
#include "app/autoplay_robot.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "game/domino.h"
#include "game/game_board.h"
#include "game/pchange.h"
#include "game/player.h"

#include <algorithm>
#include <vector>

AutoplayRobot::AutoplayRobot(engine::Engine& engine, uint64_t seed)
    : engine_(engine), random_(seed) {}

template <class T> T* AutoplayRobot::pick(const std::vector<T*>& choices) {
    if (choices.empty()) {
        return nullptr;
    }
    // Both bounds are inclusive, hence size - 1; the empty case must return first, or the
    // subtraction would wrap around.
    std::uniform_int_distribution<size_t> index(0, choices.size() - 1);
    return choices[index(random_)];
}

std::optional<engine::Vec2> AutoplayRobot::tapIfHit(const engine::Element& element) {
    engine::Vec2 point = engine_.tapPointOf(element);
    engine::Element* hit = engine_.hitTest(point);
    // A hit on a child counts too, as when a picture inside the element lies on top.
    if (hit != &element && (hit == nullptr || !hit->isDescendantOf(element))) {
        return std::nullopt;
    }
    return point;
}

std::optional<engine::Vec2> AutoplayRobot::nextTap() {
    GameBoard* board = GameBoard::instance;
    if (board == nullptr || !board->element().activeInHierarchy()) {
        return std::nullopt;
    }
    if (board->transition != nullptr && board->transition->Activ()) {
        return engine_.tapPointOf(board->transition->element());
    }
    // activPlayer is checked against the size of players before it is used as an index below.
    if (board->DominoMove() || board->isMoving || board->activPlayer < 0 ||
        board->activPlayer >= static_cast<int>(board->players.size())) {
        return std::nullopt;
    }
    Player& seat = *board->players[board->activPlayer];
    if (seat.isAi || seat.havePlayed || !seat.isActiv || seat.hand.empty() ||
        seat.hand.front()->hide || seat.handArranging()) {
        return std::nullopt;
    }
    if (seat.activDomino == nullptr) {
        std::vector<Domino*> selectable;
        std::copy_if(seat.hand.begin(), seat.hand.end(), std::back_inserter(selectable),
                     [](const Domino* tile) { return tile->Interactable(); });
        Domino* tile = pick(selectable);
        return tile != nullptr ? tapTile(*tile) : std::nullopt;
    }
    std::vector<Domino*> targets;
    std::copy_if(board->playedDomino.begin(), board->playedDomino.end(),
                 std::back_inserter(targets),
                 [](const Domino* tile) { return tile->Interactable(); });
    if (targets.empty()) {
        // Nowhere to go: put the tile back and choose again.
        return tapTile(*seat.activDomino);
    }
    // The chosen target is kept while it stays selectable for the same tile. A new random pick on
    // each call could send the scrolling back and forth. target_ is only compared here, so an old
    // pointer is never followed.
    if (targetFor_ != seat.activDomino ||
        std::find(targets.begin(), targets.end(), target_) == targets.end()) {
        targetFor_ = seat.activDomino;
        target_ = pick(targets);
    }
    return tapTarget(*target_);
}

std::optional<engine::Vec2> AutoplayRobot::tapTile(Domino& tile) {
    return tapIfHit(tile.element());
}

std::optional<engine::Vec2> AutoplayRobot::tapTarget(Domino& target) {
    if (auto point = tapIfHit(target.element())) {
        return point;
    }
    // Out of view: the arrows bring the far end of line 0 (left) or 1 (right), or the opening
    // tile while that line is empty, to the middle of the view.
    GameBoard& board = *GameBoard::instance;
    int line = board.Road(&target);
    if (line == 4) {
        line = board.roads[0].empty() ? 0 : 1;
    }
    // The cast turns a negative line into a huge number, so it is refused here too.
    if (line > 1 || static_cast<size_t>(line) >= board.arrows.size()) {
        return std::nullopt;
    }
    engine::Button* arrow = board.arrows[line];
    if (!arrow->interactable()) {
        return std::nullopt;
    }
    return tapIfHit(arrow->element());
}
