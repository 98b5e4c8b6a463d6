#pragma once

#include "game/table_observer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Engine;
}

class GameBoard;

// The report of the rounds played at the table: one JSON object per finished round, handed to
// `writeLine` (without its line break) as the round ends.
class RoundReport : public TableObserver {
  public:
    using LineWriter = std::function<void(const std::string&)>;

    RoundReport(const GameBoard& board, const engine::Engine& engine, LineWriter writeLine);

    void roundRestarted() override;
    void handsDealt() override;
    void tilePlayed(const Player& seat, const Domino& tile, const Domino* on,
                    std::optional<int> line) override;
    void tileDrawn(const Player& seat, const Domino& tile) override;
    void seatPassed(const Player& seat) override;
    void roundOver(const Player* winner) override;

    int roundsReported() const { return rounds_; }
    // The last finished round as written.
    const nlohmann::json& lastRound() const { return last_; }

    // "face1-face2", as the report writes tiles.
    static std::string tileName(const Domino& tile);

  private:
    int seatIndex(const Player& seat) const;

    const GameBoard& board_;
    const engine::Engine& engine_;
    LineWriter writeLine_;
    int rounds_ = 0;
    uint64_t startFrame_ = 0;
    int replay_ = 0;
    nlohmann::json deal_ = nlohmann::json::array();
    nlohmann::json moves_ = nlohmann::json::array();
    nlohmann::json last_;
};
