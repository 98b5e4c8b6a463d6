#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "game/game_mode.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class Element;
class ScrollView;
} // namespace engine

class Domino;
class DominoPile;
class Pchange;
class Player;
class TableObserver;

// The table: the set, the lines of play and their open ends, the seats and the turn cycle.
class GameBoard : public engine::Component {
  public:
    static GameBoard* instance;

    // The set and the deal.
    std::vector<Domino*> allDominos;
    int StartNum = 10;
    DominoPile* pile = nullptr;

    // Lines of play.
    GameMode gameMode = GameMode::Classique;
    std::vector<Domino*> playedDomino;
    // Pips an end asks for; 7 marks an end that is not open.
    std::array<int, 4> end{7, 7, 7, 7};
    std::array<std::vector<Domino*>, 4> roads;
    Domino* dominoToPlayOn = nullptr;
    engine::Element* thisTransform = nullptr;
    engine::ScrollView* board = nullptr;
    bool isMoving = false;
    engine::Element* thisRectTransform = nullptr;
    std::vector<engine::Button*> arrows;

    // Round and turn cycle.
    std::vector<Player*> players;
    int activPlayer = 0;
    Pchange* transition = nullptr;
    engine::Element* PlayerSpawn = nullptr;
    // Turns started since the board was made; tells a draw whether its turn is still on.
    int turnCount = 0;

    // End of round.
    Player* winningPlayer = nullptr;
    // The text last written into the result label (kept also when there is no result panel).
    std::string resultText;

    // Not owned; told about plays, draws, passes and the end of rounds.
    std::vector<TableObserver*> observers;

    ~GameBoard() override;
    void awake() override;
    void start() override;
    // A hidden screen ends the scrolls, so the flag must not stay raised.
    void onHidden() override;

    // The set and the deal.
    bool DominoMove() const;
    bool _PlayersHaveStart() const;

    // Lines of play.
    int Road(const Domino* domino) const;
    void _HighlightDomino(Domino* domino);
    void _StopHighlight();
    engine::Sequence MoveBoard(engine::Vec2 pos);
    void _MoveToEndRoad(int i);
    float longestRoadSize() const;
    void _ExtendBoard();
    void _ArrowActiv(bool v);
    bool LastPlayedIsDouble() const;
    // The matching rule: a face of the tile equals one of the open ends.
    bool FitsAnEnd(const Domino& domino) const;

    // Seats.
    void AddPlayer();
    // Removes the last seat safely: its tiles go back to the boneyard, its place and the
    // bottom-place mark pass to the seats that stay, and its element goes at the end of the frame.
    void RemoveLastPlayer();
    int IndexOf(const Player& player) const;

    // Round and turn cycle.
    void _Restart();
    void _StartGame();
    void _FindFirst();
    void _ChangePlayerTurn();
    engine::Sequence _PlayerTurn(Player* player);
    void _PlayerTransiton(Player* player);

    // End of round.
    bool _Win();
    bool _havePlayableTiles() const;
    void CountPoints();

  private:
    std::string _SeatName(int number) const;
    void _WriteResult(const std::string& text);
    void _ReturnToPile(Domino& domino);
    void _KeepSeatPlaces(Player& leaving);
    void _OpenWith(Domino& tile, Player& holder);

    // Whether the last round that ended was blocked (no seat emptied its hand).
    bool blocked_ = false;
};
