/*
 * Builds the tile set once, then shuffles and deals it for each round in a sequence that spans
 * many frames. The deal takes tiles from the front of pile, lets the hands settle, sends the
 * boneyard off screen and passes control to GameBoard::_FindFirst. givingDominonos stays raised
 * for that whole run, and GameBoard::_Restart does nothing while it is. The board's allDominos
 * keeps the full set, while pile holds just the tiles still to be handed out.
 */
#include "game/domino_pile.h"

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "game/domino.h"
#include "game/game_board.h"
#include "game/player.h"
#include "game/table_observer.h"

#include <string>
#include <utility>

namespace {

engine::Sprite spriteAt(engine::Services& services, const std::string& path) {
    engine::Sprite sprite;
    if (services.resources) {
        sprite.texture = services.resources->loadImage(path);
    }
    return sprite;
}

} // namespace

void DominoPile::start() {
    thisRectTransform = &element();
}

void DominoPile::onHidden() {
    givingDominonos = false;
}

void DominoPile::onLeftView() {
    rect().setAnchoredPosition(kParked);
}

// Falls back to the own element, so it also works before start() has filled the pointer.
engine::Element& DominoPile::rect() const {
    return thisRectTransform != nullptr ? *thisRectTransform : element();
}

// Starting b at a makes each pair once: 7 + 6 + ... + 1 = 28 tiles, from 0-0 to 6-6.
// GameBoard::instance must already be set, because every tile is also listed there.
void DominoPile::_createDominos() {
    for (int a = 0; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            engine::Element& made = engine().instantiate("Prefabs/Domino", element());
            Domino* tile = made.getComponent<Domino>();
            if (tile == nullptr) {
                services().log.error("the template \"Prefabs/Domino\" has no Domino component");
                return;
            }
            made.setName("Domino " + std::to_string(a) + "-" + std::to_string(b));
            tile->spriteBack = spriteAt(services(), "Sprites/Theme0/DOMINO_BACK");
            tile->sprite = spriteAt(services(), "Sprites/Theme0/DOMINO_" + std::to_string(a) + "-" +
                                                    std::to_string(b));
            tile->Hide(false);
            tile->face1 = a;
            tile->face2 = b;
            tile->hide = true;
            tile->isDouble = a == b;
            tile->SetPoints();
            pile.push_back(tile);
            GameBoard::instance->allDominos.push_back(tile);
        }
    }
}

void DominoPile::_Shuffle(std::vector<Domino*>& list) {
    int count = static_cast<int>(list.size());
    // Each place i swaps with a random place from i onward, itself included, so places already
    // settled are not touched again. This relies on range leaving out count, which would index
    // past the end.
    for (int i = 0; i < count; ++i) {
        int j = services().random.range(i, count);
        std::swap(list[i], list[j]);
    }
    startSequence(_GiveDominos());
}

engine::Sequence DominoPile::_GiveDominos() {
    GameBoard& board = *GameBoard::instance;
    givingDominonos = true;
    co_await engine::WaitSeconds{1.0};
    // Hands must start empty, as the loop ends only when every hand holds exactly StartNum tiles.
    // Three seats with StartNum 7 take 21 of the 28 tiles; with 10, nine passes use 27 and the
    // single tile left cannot serve all three.
    while (board._PlayersHaveStart()) {
        // More tiles asked for than the set holds: deal what there is rather than read past it.
        if (pile.size() < board.players.size()) {
            services().log.error("the boneyard cannot deal " + std::to_string(board.StartNum) +
                                 " tiles to each of " + std::to_string(board.players.size()) +
                                 " seats");
            break;
        }
        for (size_t i = 0; i < board.players.size(); ++i) {
            board.players[i]->_GetDomino(pile.front());
            pile.erase(pile.begin());
            co_await engine::WaitSeconds{0.2};
        }
        co_await engine::NextFrame{};
    }
    // Hands are arranged only once the dealt tiles are at rest; the second wait covers slides that
    // the arranging itself may start.
    co_await engine::WaitWhile([&board] { return board.DominoMove(); });
    for (Player* seat : board.players) {
        seat->ArrangeHand();
    }
    co_await engine::WaitWhile([&board] { return board.DominoMove(); });
    // Not awaited: the boneyard slides away while the opening tile is being played.
    startSequence(_MoveOutOffScreen());
    for (TableObserver* observer : board.observers) {
        observer->handsDealt();
    }
    board._FindFirst();
    givingDominonos = false;
}

void DominoPile::_GiveFirstInTheList(Player& player) {
    // Tiles in the boneyard are its children and move with it, so it returns to the table before
    // the seat takes one, then parks again within the same call.
    rect().setAnchoredPosition({0.0f, 0.0f});
    Domino* tile = pile.front();
    player._GetDomino(tile);
    pile.erase(pile.begin());
    rect().setAnchoredPosition(kParked);
    if (GameBoard::instance != nullptr) {
        for (TableObserver* observer : GameBoard::instance->observers) {
            observer->tileDrawn(player, *tile);
        }
    }
}

engine::Sequence DominoPile::_MoveOutOffScreen() {
    // The exact comparison relies on moveTowards landing on the target, and on speed being above
    // 0.
    while (rect().anchoredPosition() != kParked) {
        rect().setAnchoredPosition(engine::moveTowards(rect().anchoredPosition(), kParked, speed));
        co_await engine::NextFrame{};
    }
}
