#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"
#include "game/direction.h"

namespace engine {
class Button;
class Element;
class Image;
} // namespace engine

// One tile of the double-six set. Created once by the boneyard, it travels between the
// boneyard, the hands and the board by changing parent, and is never destroyed.
class Domino : public engine::Component {
  public:
    int face1 = 0;
    int face2 = 0;
    bool hide = false;
    // Units of anchored position per frame while sliding; a setting of the tile template.
    float Speed = 0.0f;
    engine::Element* thisRectTransorm = nullptr;
    engine::Element* thisTransorm = nullptr;
    engine::Sprite sprite;
    engine::Sprite spriteBack;
    bool isMoving = false;
    bool isDouble = false;
    float pointValue = 0.0f;

    void awake() override;
    // A hidden screen ends the slides, so none may stay marked as running.
    void onHidden() override;

    int Face1() const { return face1; }
    void Face1(int value) { face1 = value; }
    int Face2() const { return face2; }
    void Face2(int value) { face2 = value; }

    // Hide(true) shows the face, Hide(false) the back.
    void Hide(bool value);
    // The tap handler of the tile's button.
    void _SetActivDomino();
    // Moves the tile under another parent, keeping its place on screen.
    void _SetParent(engine::Element& newParent);
    bool Interactable() const;
    void Interactable(bool value);
    void _MoveTo(engine::Vec2 pos);
    engine::Sequence _move(engine::Vec2 pos);
    void Rotate(Direction d);
    void SetPoints();

    // Where the tile is heading: the target of its latest slide while it slides, otherwise
    // where it is. Scrolls and placements aim at it, so a tile still sliding into its place
    // is not aimed at where it happens to be.
    engine::Vec2 destination() const;

  private:
    engine::Button* button_ = nullptr;
    engine::Image* image_ = nullptr;
    engine::Vec2 lastTarget_{};
};
