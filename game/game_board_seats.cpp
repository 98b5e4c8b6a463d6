#include "game/game_board.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "game/domino.h"
#include "game/player.h"
#include "shell/game_manager.h"

#include <algorithm>
#include <optional>

namespace {

// Where the board puts an added seat, by its number; the first two seats come with the scene.
std::optional<engine::Vec2> addedSeatAnchor(size_t seatCount) {
    if (seatCount == 3) {
        return engine::Vec2{1.0f, 0.5f};
    }
    if (seatCount == 4) {
        return engine::Vec2{0.0f, 0.5f};
    }
    return std::nullopt;
}

} // namespace

std::string GameBoard::_SeatName(int number) const {
    std::string word;
    if (GameManager::instance != nullptr) {
        word = GameManager::instance->text(11);
    }
    if (word.empty()) {
        word = "Player";
    }
    return word + " " + std::to_string(number);
}

void GameBoard::AddPlayer() {
    if (PlayerSpawn == nullptr) {
        services().log.error("the board has no PlayerSpawn: no seat can be added");
        return;
    }
    engine::Element& made = engine().instantiate("Prefabs/Player", *PlayerSpawn);
    Player* seat = made.getComponent<Player>();
    if (seat == nullptr) {
        services().log.error("the template \"Prefabs/Player\" has no Player component");
        made.destroy();
        return;
    }
    players.push_back(seat);
    if (auto anchor = addedSeatAnchor(players.size())) {
        made.setAnchors(*anchor);
        made.setWorldRotation(90.0f);
        seat->gDir = Direction::Left;
    }
    seat->playerName = _SeatName(static_cast<int>(players.size()));
}

void GameBoard::RemoveLastPlayer() {
    if (players.size() <= 1) {
        services().log.warning("the last seat of the table cannot be removed");
        return;
    }
    Player& leaving = *players.back();
    // The turn in progress and the seat's own sequences point at the seat.
    stopAllSequences();
    isMoving = false;
    leaving.StopSequences();
    for (Domino* tile : leaving.hand) {
        tile->stopAllSequences();
        tile->isMoving = false;
        _ReturnToPile(*tile);
    }
    leaving.hand.clear();
    leaving.activDomino = nullptr;
    players.pop_back();
    _KeepSeatPlaces(leaving);
    leaving.element().destroy();
}

// The seats that stay keep the places of a table of their number (so that seats added later
// do not land on one of them), and the bottom place keeps a marked seat, the first human one.
void GameBoard::_KeepSeatPlaces(Player& leaving) {
    Player* inLeavingsPlace = &leaving;
    if (auto own = addedSeatAnchor(players.size() + 1);
        own && leaving.element().anchorMin() != *own) {
        auto holder = std::find_if(players.begin(), players.end(), [&](const Player* seat) {
            return seat->element().anchorMin() == *own;
        });
        if (holder != players.end()) {
            (*holder)->SwitchPlayerPos(leaving);
            inLeavingsPlace = *holder;
        }
    }
    if (!leaving.isActiv) {
        return;
    }
    leaving.isActiv = false;
    auto human = std::find_if(players.begin(), players.end(),
                              [](const Player* seat) { return !seat->isAi; });
    Player* heir = human != players.end() ? *human : players.front();
    if (heir != inLeavingsPlace) {
        heir->SwitchPlayerPos(*inLeavingsPlace);
    }
    heir->isActiv = true;
}
