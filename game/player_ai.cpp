/*
 * Runs a computer seat's turn, and the draw of a seat that has no legal move, as coroutines that
 * wait for tiles to stop sliding. A turn draws at most one tile before its first play, then picks
 * a tile, chooses a laid tile at random as its target, moves the board and plays. Setting
 * havePlayed ends the turn, and the observers are told of a pass when the seat cannot go on.
 */
#include "game/player.h"

#include "engine/element.h"
#include "engine/services.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/table_observer.h"

namespace {

void tellPassed(const GameBoard& board, const Player& seat) {
    for (TableObserver* observer : board.observers) {
        observer->seatPassed(seat);
    }
}

} // namespace

// The first double in hand order goes before other tiles, and without one the choice is random.
// Returns null when nothing fits.
Domino* Player::_PickForComputer() const {
    const GameBoard& board = *GameBoard::instance;
    std::vector<Domino*> playable;
    for (Domino* tile : hand) {
        if (board.FitsAnEnd(*tile)) {
            playable.push_back(tile);
        }
    }
    if (playable.empty()) {
        return nullptr;
    }
    for (Domino* tile : playable) {
        if (tile->isDouble) {
            return tile;
        }
    }
    return playable[services().random.range(0, static_cast<int>(playable.size()))];
}

engine::Sequence Player::IATurn() {
    GameBoard& board = *GameBoard::instance;
    auto sliding = [&board] { return board.DominoMove(); };
    // HandArranging stays up for the whole layout, including moments when no tile is sliding yet.
    auto settling = [this, &board] { return board.DominoMove() || HandArranging; };

    co_await engine::WaitWhile(sliding);
    if (!_CanPlay()) {
        if (!board.pile->Pile().empty()) {
            board.pile->_GiveFirstInTheList(*this);
            co_await engine::WaitWhile(sliding);
            ArrangeHand();
            co_await engine::WaitWhile(sliding);
        }
        if (!_CanPlay()) {
            havePlayed = true;
            tellPassed(board, *this);
        }
        // A drawn tile that fits leaves havePlayed false, and the turn goes on to the loop.
        if (havePlayed) {
            co_return;
        }
    }
    while (true) {
        co_await engine::WaitWhile(settling);
        Domino* pick = _PickForComputer();
        if (pick == nullptr) {
            havePlayed = true;
            tellPassed(board, *this);
            co_await engine::NextFrame{};
            co_return;
        }
        activDomino = pick;
        board._HighlightDomino(pick);
        std::vector<Domino*> targets;
        for (Domino* laid : board.playedDomino) {
            if (laid->Interactable()) {
                targets.push_back(laid);
            }
        }
        if (targets.empty()) {
            // Nowhere to lay the pick: the turn still ends, as a pass.
            activDomino = nullptr;
            board._StopHighlight();
            havePlayed = true;
            tellPassed(board, *this);
            co_return;
        }
        target = targets[services().random.range(0, static_cast<int>(targets.size()))];
        startSequence(board.MoveBoard(-target->destination()));
        co_await engine::WaitWhile([&board] { return board.isMoving; });
        pick->Hide(true);
        _PlayDomino(pick, target);
        // The play may have started a new layout or, after a double, drawn a tile; both must
        // settle before the next pick.
        co_await engine::WaitWhile(settling);
        co_await engine::NextFrame{};
        target = nullptr;
        co_await engine::NextFrame{};
        // Still false when a double earned a replay, so the loop picks again.
        if (havePlayed) {
            co_return;
        }
    }
}

engine::Sequence Player::_Draw() {
    GameBoard& board = *GameBoard::instance;
    int turn = board.turnCount;
    if (!board.pile->Pile().empty()) {
        board.pile->_GiveFirstInTheList(*this);
    }
    co_await engine::WaitWhile([&board] { return board.DominoMove(); });
    if (hand.empty()) {
        co_return;
    }
    // Relies on a drawn tile being last in the hand, where _GetDomino puts it. If the pile was
    // empty, this is a tile the seat already held.
    hand.back()->Hide(true);
    ArrangeHand();
    // The turn stays open here so that the seat can play.
    if (_CanPlay()) {
        co_return;
    }
    hand.back()->Interactable(false);
    co_await engine::WaitSeconds{0.5};
    // The opener's draw after a double runs while the next seats play: it has no turn to end,
    // and must not end the opener's next one.
    if (board.turnCount != turn) {
        co_return;
    }
    havePlayed = true;
    tellPassed(board, *this);
}
