#pragma once

#include "engine/component.h"
#include "engine/sequence.h"
#include "game/direction.h"

#include <string>
#include <vector>

namespace engine {
class Element;
class Label;
} // namespace engine

class Domino;

// One seat at the table, human or computer: its hand (in row order, left to right), its
// points for the round and the way it faces.
class Player : public engine::Component {
  public:
    std::string playerName;
    std::vector<Domino*> hand;
    // Distance between neighbouring tiles of the row, in the seat's units; a template setting.
    float offset = 0.0f;
    // Labels of the template; nothing in the game fills them.
    engine::Label* pointsUi = nullptr;
    engine::Label* nameUi = nullptr;
    bool havePlayed = false;
    bool isAi = false;
    // This seat sits in the bottom place, where the hand of the human on turn is shown.
    bool isActiv = false;
    Domino* activDomino = nullptr;
    Direction gDir = Direction::Up;

    void awake() override;
    // A hidden screen ends the layouts, so the flag must not stay raised.
    void onHidden() override;

    // Hand and places.
    void OrientAll();
    float Points() const { return points; }
    void Points(float value) { points = value; }
    void AddPoints(float value) { points += value; }
    void _GetDomino(Domino* domino);
    void _ShowHand(bool value);
    void ArrangeHand();
    engine::Sequence corArrangeHand();
    void SwitchPlayerPos(Player& player);
    void _GetPoints();
    bool handArranging() const { return HandArranging; }

    // Legal moves.
    bool _CanPlay() const;
    void _PlayablesDominos();
    void _changeActive(Domino* domino);
    void _PlayDomino(Domino* domino, Domino* cible);

    // Computer turn.
    engine::Sequence IATurn();

    // Ends the seat's turn, draw and layouts in progress, as a new round does: left running,
    // a turn of the last round would go on into the next one.
    void StopSequences();

  private:
    engine::Sequence _Draw();
    void _PlayOpening(Domino& domino);
    void _PlayOnLine(Domino& domino, Domino* cible);
    bool _ReplayAfterDouble();
    Domino* _PickForComputer() const;

    float points = 0.0f;
    engine::Element* thisTransform = nullptr;
    engine::Element* thisRectTransform = nullptr;
    bool HandArranging = false;
    // The laid tile the computer chose to play against.
    Domino* target = nullptr;
};
