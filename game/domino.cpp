/*
 * Shows a tile's face or back, routes its taps, slides it and works out its point value. A tap
 * goes to the seat above the tile if there is one, and otherwise marks the tile on the board as
 * the one to play on. Slides run as sequences under isMoving, which destination() and the board's
 * waits read. awake() has to come first, since it fills the element pointers that the movement
 * calls use.
 */
#include "game/domino.h"

#include "engine/element.h"
#include "engine/ui/button.h"
#include "game/game_board.h"
#include "game/player.h"

void Domino::awake() {
    thisRectTransorm = &element();
    thisTransorm = &element();
    button_ = element().getComponent<engine::Button>();
    image_ = element().getComponent<engine::Image>();
}

void Domino::onHidden() {
    isMoving = false;
}

void Domino::Hide(bool value) {
    // The flag is the inverse of the argument: after Hide(true) it is false, and only then does
    // _SetActivDomino accept a tap.
    hide = !value;
    if (image_ != nullptr) {
        image_->setSprite(value ? sprite : spriteBack);
    }
}

void Domino::_SetActivDomino() {
    if (hide) {
        return;
    }
    if (element().parent() != nullptr) {
        if (Player* seat = element().parent()->getComponentInParent<Player>()) {
            seat->_changeActive(this);
            return;
        }
    }
    if (GameBoard::instance != nullptr) {
        GameBoard::instance->dominoToPlayOn = this;
    }
}

void Domino::_SetParent(engine::Element& newParent) {
    thisTransorm->setParent(newParent, true);
}

bool Domino::Interactable() const {
    return button_ != nullptr && button_->interactable();
}

void Domino::Interactable(bool value) {
    if (button_ != nullptr) {
        button_->setInteractable(value);
    }
}

void Domino::_MoveTo(engine::Vec2 pos) {
    startSequence(_move(pos));
}

engine::Sequence Domino::_move(engine::Vec2 pos) {
    isMoving = true;
    lastTarget_ = pos;
    // Closer than 1 unit, the tile snaps to the target. Speed must be above 0, or the slide never
    // ends and isMoving stays raised.
    while (engine::distance(thisRectTransorm->anchoredPosition(), pos) >= 1.0f) {
        thisRectTransorm->setAnchoredPosition(
            engine::moveTowards(thisRectTransorm->anchoredPosition(), pos, Speed));
        co_await engine::NextFrame{};
    }
    thisRectTransorm->setAnchoredPosition(pos);
    isMoving = false;
}

void Domino::Rotate(Direction d) {
    switch (d) {
    case Direction::Left:
        thisTransorm->setWorldRotation(270.0f);
        break;
    case Direction::Right:
        thisTransorm->setWorldRotation(90.0f);
        break;
    case Direction::Up:
        thisTransorm->setWorldRotation(0.0f);
        break;
    case Direction::Down:
        thisTransorm->setWorldRotation(180.0f);
        break;
    }
}

// Faces and isDouble must be set first. A blank face counts 2.5 and a double counts twice: 0-3
// gives 5.5, 6-6 gives 24 and 0-0 gives (2.5 + 2.5) * 2 = 10.
void Domino::SetPoints() {
    float value = static_cast<float>(face1 + face2);
    if (face1 == 0) {
        value += 2.5f;
    }
    if (face2 == 0) {
        value += 2.5f;
    }
    if (isDouble) {
        value *= 2.0f;
    }
    pointValue = value;
}

engine::Vec2 Domino::destination() const {
    return isMoving ? lastTarget_ : thisRectTransorm->anchoredPosition();
}
