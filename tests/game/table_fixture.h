#pragma once

// The play screen of the real scene on a real engine, stepped headless at the fixed step.

#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/pchange.h"
#include "game/player.h"
#include "game/table_observer.h"
#include "scene/screens.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// What happened at the table, one line per event: "1 play 3-3 on 3-6 line 0", "0 draw 2-5",
// "0 pass".
class MoveLog : public TableObserver {
  public:
    explicit MoveLog(const GameBoard& board) : board_(board) {}
    void tilePlayed(const Player& seat, const Domino& tile, const Domino* on,
                    std::optional<int> line) override {
        std::string text = prefix(seat) + "play " + name(tile);
        if (on != nullptr) {
            text += " on " + name(*on);
        }
        if (line) {
            text += " line " + std::to_string(*line);
        }
        lines.push_back(text);
    }
    void tileDrawn(const Player& seat, const Domino& tile) override {
        lines.push_back(prefix(seat) + "draw " + name(tile));
    }
    void seatPassed(const Player& seat) override { lines.push_back(prefix(seat) + "pass"); }

    std::vector<std::string> lines;

  private:
    std::string prefix(const Player& seat) const {
        return std::to_string(board_.IndexOf(seat)) + " ";
    }
    static std::string name(const Domino& tile) {
        return std::to_string(tile.face1) + "-" + std::to_string(tile.face2);
    }
    const GameBoard& board_;
};

class TableTest : public ::testing::Test {
  protected:
    explicit TableTest(uint64_t seed = 12345) : world_(options(seed)) {
        scene::registerPrefabs(engine());
        scene::buildPlayScreen(engine(), engine().root());
        engine().loadScene();
        engine().stepFrames(1);
    }

    static testing_support::TestWorldOptions options(uint64_t seed) {
        testing_support::TestWorldOptions o;
        o.seed = seed;
        return o;
    }

    engine::Engine& engine() { return *world_.engine; }
    engine::Services& services() { return world_.services; }
    GameBoard& board() { return *GameBoard::instance; }
    DominoPile& pile() { return *board().pile; }
    Player& seat(size_t i) { return *board().players.at(i); }

    // The tile with these faces (in either order).
    Domino& tile(int a, int b) {
        for (Domino* t : board().allDominos) {
            if ((t->face1 == a && t->face2 == b) || (t->face1 == b && t->face2 == a)) {
                return *t;
            }
        }
        throw std::runtime_error("no such tile");
    }

    // Hands these tiles (faces in either order) from the boneyard to a seat, as a draw would,
    // and lets the row settle.
    void give(size_t seatIndex, const std::vector<std::pair<int, int>>& tiles) {
        for (auto [a, b] : tiles) {
            Domino& t = tile(a, b);
            auto& stock = pile().pile;
            auto at = std::find(stock.begin(), stock.end(), &t);
            if (at == stock.end()) {
                throw std::logic_error("tile " + std::to_string(a) + "-" + std::to_string(b) +
                                       " is not in the boneyard");
            }
            stock.erase(at);
            seat(seatIndex)._GetDomino(&t);
        }
        seat(seatIndex).ArrangeHand();
        settle();
    }

    // Lays the opening tile from a seat's hand, as the opening of a round does.
    void open(size_t seatIndex, int a, int b) {
        give(seatIndex, {{a, b}});
        tile(a, b).Hide(true);
        seat(seatIndex)._PlayDomino(&tile(a, b), nullptr);
        settle();
    }

    // Lays a tile from a seat's hand against a laid tile, as a tap on a target does.
    void lay(size_t seatIndex, std::pair<int, int> faces, std::pair<int, int> on) {
        auto& hand = seat(seatIndex).hand;
        if (std::find(hand.begin(), hand.end(), &tile(faces.first, faces.second)) == hand.end()) {
            give(seatIndex, {faces});
        }
        // Laid tiles show their faces: the turn cycle and the computer turn them up first.
        tile(faces.first, faces.second).Hide(true);
        seat(seatIndex)._PlayDomino(&tile(faces.first, faces.second), &tile(on.first, on.second));
        settle();
    }

    void settle() {
        stepUntil([this] { return !board().DominoMove() && !board().isMoving; });
    }

    // The table with this many seats, the last `computers` of them played by the computer.
    void useSeats(size_t count, size_t computers) {
        while (board().players.size() > count) {
            board().RemoveLastPlayer();
        }
        while (board().players.size() < count) {
            board().AddPlayer();
        }
        board().StartNum = count > 2 ? 7 : 10;
        for (size_t i = 0; i < count; ++i) {
            seat(i).isAi = i + computers >= count;
        }
        engine().stepFrames(1);
    }

    // Puts a tile at the front of the boneyard, so it is the next one drawn.
    void drawNext(int a, int b) {
        auto& stock = pile().pile;
        auto at = std::find(stock.begin(), stock.end(), &tile(a, b));
        std::rotate(stock.begin(), at, at + 1);
    }

    void setReplay(int value) { services().settings->setInt("Replay", value); }

    void tap(const engine::Element& element) { engine().stepWithTap(engine().tapPointOf(element)); }

    // Steps until the condition holds; false if it did not within `limit` frames.
    template <class F> bool stepUntil(F condition, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            engine().stepFrames(1);
        }
        return condition();
    }

    testing_support::TestWorld world_;
};
