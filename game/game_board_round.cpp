/*
 * Runs a round from restart to result. _Restart gathers all tiles and starts the shuffle, whose
 * deal ends by calling _FindFirst; that plays the opening tile and hands the turn on. Each
 * _PlayerTurn sequence then waits for its seat's havePlayed, lets the table settle and either
 * reports the end of the round or starts the next turn through _ChangePlayerTurn. The turns thus
 * form a chain of sequences, which _Restart has to stop before it touches the lists they read.
 */
#include "game/game_board.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/pchange.h"
#include "game/player.h"
#include "game/table_observer.h"
#include "shell/game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Goes by the element tree rather than the hand lists: a tile is in a hand when a Player sits on
// its parent or above. A true result also guarantees that the parent is not null.
bool inAHand(const Domino& tile) {
    const engine::Element* parent = tile.element().parent();
    return parent != nullptr && parent->getComponentInParent<Player>() != nullptr;
}

// A total as a plain decimal number without trailing zeros: 12.5, 7.
std::string pointsText(float points) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(points));
    std::string text = buffer;
    // Two decimals are always printed, so the trimming stops at the point at the latest: 10.00
    // becomes "10." and then "10", not "1".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    // A tiny negative total such as -0.001 prints as -0.00 and would otherwise show as "-0".
    return text == "-0" ? "0" : text;
}

engine::Label* resultLabel() {
    if (GameManager::instance == nullptr || GameManager::instance->panelWin == nullptr) {
        return nullptr;
    }
    engine::Element* bg = GameManager::instance->panelWin->findChild("panelBg");
    engine::Element* name = bg != nullptr ? bg->findChild("WinnerName") : nullptr;
    return name != nullptr ? name->getComponent<engine::Label>() : nullptr;
}

} // namespace

void GameBoard::_Restart() {
    // A running slide or deal is still changing tiles and hands, so the request is dropped, not
    // queued.
    if (DominoMove() || pile->givingDominonos) {
        return;
    }
    if (GameManager::instance != nullptr && GameManager::instance->popUpRestart != nullptr &&
        GameManager::instance->popUpRestart->activeSelf()) {
        GameManager::instance->_PopUpRestart(false);
    }
    stopAllSequences();
    // The seats' turns and scrolls too: a computer turn still settling after the last play
    // would otherwise play on, or pass, in the new round.
    for (Player* seat : players) {
        seat->StopSequences();
    }
    // A scroll stopped halfway cannot lower its own flag, and the next turn would wait on it
    // forever.
    isMoving = false;
    thisRectTransform->setSizeDelta({100.0f, 100.0f});
    _ArrowActiv(false);
    // Must come before _ReturnToPile, which appends: with 7 tiles left in the boneyard, the list
    // would otherwise grow to 35 entries with duplicates.
    pile->pile.clear();
    playedDomino.clear();
    for (Domino* tile : allDominos) {
        _ReturnToPile(*tile);
    }
    for (Player* seat : players) {
        seat->hand.clear();
        seat->Points(0.0f);
        seat->havePlayed = false;
    }
    for (auto& road : roads) {
        road.clear();
    }
    end.fill(7);
    if (board != nullptr && board->content != nullptr) {
        board->content->setAnchoredPosition({0.0f, 0.0f});
    }
    pile->element().setAnchoredPosition({0.0f, 0.0f});
    for (TableObserver* observer : observers) {
        observer->roundRestarted();
    }
    pile->_Shuffle(pile->pile);
}

void GameBoard::_ReturnToPile(Domino& tile) {
    tile._SetParent(pile->element());
    pile->pile.push_back(&tile);
    tile.Rotate(Direction::Up);
    tile.Interactable(true);
    tile.Hide(false);
    // Has to follow the change of parent, which keeps the tile's place on screen; only now does
    // (0, 0) mean the boneyard's own origin.
    tile.thisRectTransorm->setAnchoredPosition({0.0f, 0.0f});
}

void GameBoard::_StartGame() {
    _FindFirst();
}

// Picks the opening tile and its holder. Doubles held in a hand come first, searched from the back
// of allDominos, so a set in creation order tries 6-6 before 5-5. If no hand holds a double, the
// held tile with the lowest pointValue opens.
void GameBoard::_FindFirst() {
    std::vector<Domino*> doubles;
    for (Domino* tile : allDominos) {
        if (tile->face1 == tile->face2) {
            doubles.push_back(tile);
        }
    }
    for (auto it = doubles.rbegin(); it != doubles.rend(); ++it) {
        if (inAHand(**it)) {
            _OpenWith(**it, *(*it)->element().parent()->getComponentInParent<Player>());
            return;
        }
    }
    // Blanks weigh 2.5, so 1-2 (3 points) opens before 0-1 (3.5 points). Equal values such as 1-4
    // and 2-3 come in no fixed order.
    std::sort(allDominos.begin(), allDominos.end(),
              [](const Domino* a, const Domino* b) { return a->pointValue < b->pointValue; });
    for (Domino* tile : allDominos) {
        if (inAHand(*tile)) {
            _OpenWith(*tile, *tile->element().parent()->getComponentInParent<Player>());
            return;
        }
    }
}

void GameBoard::_OpenWith(Domino& tile, Player& holder) {
    // The opener counts as the seat on turn, so _ChangePlayerTurn moves on to the seat after it:
    // with three seats, an opener at index 2 is followed by index 0.
    activPlayer = IndexOf(holder);
    tile.Hide(true);
    // There is no laid tile to play on yet, hence the null target.
    holder._PlayDomino(&tile, nullptr);
    _ChangePlayerTurn();
}

void GameBoard::_ChangePlayerTurn() {
    if (players.empty()) {
        return;
    }
    activPlayer += 1;
    // Also after seats were removed behind the seat on turn.
    if (activPlayer >= static_cast<int>(players.size()) || activPlayer < 0) {
        activPlayer = 0;
    }
    Player* next = players[activPlayer];
    // isActiv stays with the last human through the computer turns in between, so the next human
    // swaps places with that seat. The mark is taken off here and set again in _PlayerTurn.
    if (!next->isAi) {
        auto marked = std::find_if(players.begin(), players.end(),
                                   [](const Player* seat) { return seat->isActiv; });
        if (marked != players.end()) {
            next->SwitchPlayerPos(**marked);
            (*marked)->isActiv = false;
        }
    }
    startSequence(_PlayerTurn(next));
}

engine::Sequence GameBoard::_PlayerTurn(Player* player) {
    auto settling = [this] { return DominoMove() || isMoving; };
    ++turnCount;
    player->havePlayed = false;
    if (player->isAi) {
        // Runs on the seat, not on the board, which is why _Restart must stop the seats' sequences
        // separately.
        player->startSequence(player->IATurn());
    } else {
        if (thisRectTransform->anchoredPosition() != engine::Vec2{0.0f, 0.0f}) {
            // Relies on an opening tile being laid, which _OpenWith does before it starts the
            // first turn.
            startSequence(MoveBoard(playedDomino.front()->destination()));
            co_await engine::WaitWhile([this] { return isMoving; });
        }
        int humans = static_cast<int>(std::count_if(
            players.begin(), players.end(), [](const Player* seat) { return !seat->isAi; }));
        if (humans > 1) {
            _PlayerTransiton(player);
        }
        // Holds the turn until a press or tap dismisses the transition; the hand is shown and its
        // playable tiles are worked out only afterwards.
        while (transition != nullptr && transition->Activ()) {
            if (engine().pointer().pressed || transition->tappedThisFrame()) {
                transition->_setActive(false);
            }
            co_await engine::NextFrame{};
        }
        player->isActiv = true;
        _ArrowActiv(true);
        player->_ShowHand(true);
        player->_PlayablesDominos();
    }
    // Polls once or twice per frame cycle, waiting a frame each time so the game keeps running. A
    // human play needs two choices, a tile of the hand and a laid tile to play it on, in whichever
    // order they arrive. A computer seat raises havePlayed from its own sequence.
    while (!player->havePlayed) {
        if (DominoMove()) {
            co_await engine::NextFrame{};
        }
        if (player->activDomino != nullptr && dominoToPlayOn != nullptr) {
            player->_PlayDomino(player->activDomino, dominoToPlayOn);
        }
        co_await engine::NextFrame{};
    }
    _StopHighlight();
    // The result is judged only after tiles and board are at rest, so neither the next turn nor
    // the win panel cuts into a slide.
    co_await engine::WaitWhile(settling);
    if (!player->isAi) {
        _ArrowActiv(false);
        player->_ShowHand(false);
    }
    if (_Win()) {
        for (TableObserver* observer : observers) {
            // A blocked round leaves winningPlayer as it was, possibly from an earlier round, so
            // observers get null instead.
            observer->roundOver(blocked_ ? nullptr : winningPlayer);
        }
        if (GameManager::instance != nullptr) {
            GameManager::instance->Win();
        }
    } else {
        _ChangePlayerTurn();
    }
}

void GameBoard::_PlayerTransiton(Player* player) {
    if (transition == nullptr) {
        return;
    }
    transition->_Transition(*player);
    transition->_setActive(true);
}

// Ends the round when a hand is empty or when nobody can go on. The loop continues after a
// playable tile is found, because a later seat may still have an empty hand. The round is blocked
// only if no boneyard tile fits an end and no seat can play.
bool GameBoard::_Win() {
    bool playable = _havePlayableTiles();
    for (Player* seat : players) {
        if (seat->hand.empty()) {
            winningPlayer = seat;
            blocked_ = false;
            _WriteResult(seat->playerName);
            return true;
        }
        if (!playable) {
            playable = seat->_CanPlay();
        }
    }
    if (playable) {
        return false;
    }
    blocked_ = true;
    std::string text;
    for (Player* seat : players) {
        seat->_ShowHand(true);
        // Refreshes the total that Points() returns in the next step; each seat gets a line such
        // as "Name : 12.5pts".
        seat->_GetPoints();
        text += seat->playerName + " : " + pointsText(seat->Points()) + "pts\n";
    }
    _WriteResult(text);
    return true;
}

void GameBoard::_WriteResult(const std::string& text) {
    // Stored before the label is looked up, so the text is kept even when the panel or one of its
    // children is absent.
    resultText = text;
    if (engine::Label* label = resultLabel()) {
        label->setText(text);
    }
}

void GameBoard::CountPoints() {
    for (Player* seat : players) {
        seat->_GetPoints();
    }
}
