/*
 * Gathers a round as it is played and turns it into one JSON object at its end. The restart notes
 * the starting frame and empties the lists, the dealt hands are copied before play changes them,
 * and plays, draws and passes join a single move list in the order they arrive. The end of the
 * round adds the board's final state and passes the result on. It leaves the move list as it is,
 * so a restart has to come before the next round.
 */
#include "app/round_report.h"

#include "engine/engine.h"
#include "engine/services.h"
#include "game/domino.h"
#include "game/domino_pile.h"
#include "game/game_board.h"
#include "game/player.h"

#include <string>
#include <vector>

namespace {

nlohmann::json tileList(const std::vector<Domino*>& tiles) {
    nlohmann::json list = nlohmann::json::array();
    for (const Domino* tile : tiles) {
        list.push_back(RoundReport::tileName(*tile));
    }
    return list;
}

} // namespace

RoundReport::RoundReport(const GameBoard& board, const engine::Engine& engine, LineWriter writeLine)
    : board_(board), engine_(engine), writeLine_(std::move(writeLine)) {}

std::string RoundReport::tileName(const Domino& tile) {
    return std::to_string(tile.face1) + "-" + std::to_string(tile.face2);
}

int RoundReport::seatIndex(const Player& seat) const {
    return board_.IndexOf(seat);
}

void RoundReport::roundRestarted() {
    startFrame_ = engine_.frameCount();
    const auto& settings = engine_.services().settings;
    // Missing settings and any stored value other than 1 are both reported as 0.
    replay_ = settings && settings->getInt("Replay", 0) == 1 ? 1 : 0;
    deal_ = nlohmann::json::array();
    moves_ = nlohmann::json::array();
}

void RoundReport::handsDealt() {
    deal_ = nlohmann::json::array();
    for (const Player* seat : board_.players) {
        deal_.push_back(tileList(seat->hand));
    }
}

void RoundReport::tilePlayed(const Player& seat, const Domino& tile, const Domino* on,
                             std::optional<int> line) {
    nlohmann::json move = {{"seat", seatIndex(seat)}, {"play", tileName(tile)}};
    // Both branches are wrapped as JSON because a string and nullptr share no common type; a play
    // without a target tile gets null.
    move["on"] = on != nullptr ? nlohmann::json(tileName(*on)) : nlohmann::json(nullptr);
    move["line"] = line ? nlohmann::json(*line) : nlohmann::json(nullptr);
    moves_.push_back(std::move(move));
}

void RoundReport::tileDrawn(const Player& seat, const Domino& tile) {
    moves_.push_back({{"seat", seatIndex(seat)}, {"draw", tileName(tile)}});
}

void RoundReport::seatPassed(const Player& seat) {
    moves_.push_back({{"seat", seatIndex(seat)}, {"pass", true}});
}

void RoundReport::roundOver(const Player* winner) {
    ++rounds_;
    nlohmann::json seats = nlohmann::json::array();
    for (const Player* seat : board_.players) {
        // This hand holds the tiles left at the end, while `deal` keeps the starting ones.
        seats.push_back({{"name", seat->playerName},
                         {"ai", seat->isAi},
                         {"hand", tileList(seat->hand)},
                         {"points", seat->Points()}});
    }
    nlohmann::json roads = nlohmann::json::array();
    for (const auto& road : board_.roads) {
        roads.push_back(tileList(road));
    }
    nlohmann::json round;
    // The written keys come out alphabetically, not in this order, because nlohmann::json sorts
    // objects by default.
    round["round"] = rounds_;
    round["seed"] = engine_.services().random.seedInUse();
    round["replay"] = replay_;
    round["startNum"] = board_.StartNum;
    round["seats"] = std::move(seats);
    round["deal"] = deal_;
    round["moves"] = moves_;
    round["opening"] = board_.playedDomino.empty()
                           ? nlohmann::json(nullptr)
                           : nlohmann::json(tileName(*board_.playedDomino.front()));
    round["roads"] = std::move(roads);
    round["end"] = board_.end;
    round["boneyard"] = tileList(board_.pile->Pile());
    round["result"] = winner != nullptr ? "domino" : "blocked";
    round["winner"] =
        winner != nullptr ? nlohmann::json(winner->playerName) : nlohmann::json(nullptr);
    round["label"] = board_.resultText;
    round["frames"] = engine_.frameCount() - startFrame_;
    // Stored before the writer is checked, so lastRound() also works with an empty writer.
    last_ = round;
    if (writeLine_) {
        writeLine_(round.dump());
    }
}
