#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"

#include <vector>

namespace engine {
class Element;
}

class Domino;
class Player;

// The boneyard: builds the 28 tiles once, shuffles and deals them at every restart and hands
// out single tiles during play. On the table at anchored position (0, 0), parked at (999, 0).
class DominoPile : public engine::Component {
  public:
    std::vector<Domino*> pile;
    engine::Element* thisRectTransform = nullptr;
    bool givingDominonos = false;
    // Units of anchored position per frame when sliding off screen; a setting of the scene.
    float speed = 0.0f;

    void start() override;
    // A cut-off deal must not stay marked as running, or the board could never restart.
    void onHidden() override;
    void onLeftView() override;
    bool wantsVisibilityEvents() const override { return true; }

    void _createDominos();
    void _Shuffle(std::vector<Domino*>& list);
    engine::Sequence _GiveDominos();
    // Callers make sure the boneyard is not empty.
    void _GiveFirstInTheList(Player& player);
    engine::Sequence _MoveOutOffScreen();
    const std::vector<Domino*>& Pile() const { return pile; }

    static constexpr engine::Vec2 kParked{999.0f, 0.0f};

  private:
    engine::Element& rect() const;
};
