/*
 * Keeps a seat's hand, its row and its place at the table. Tiles taken join the end of the hand, a
 * coroutine slides the hand into a centred row, and two seats can trade places. HandArranging is
 * up while a layout runs and the computer's turn waits on it, so whatever stops the sequences must
 * lower it too: a stopped coroutine never reaches its last line.
 */
#include "game/player.h"

#include "engine/element.h"
#include "game/domino.h"
#include "game/game_board.h"

void Player::awake() {
    thisTransform = &element();
    thisRectTransform = &element();
}

void Player::onHidden() {
    HandArranging = false;
    target = nullptr;
}

void Player::StopSequences() {
    stopAllSequences();
    HandArranging = false;
    target = nullptr;
}

void Player::OrientAll() {
    for (Domino* tile : hand) {
        tile->Rotate(gDir);
    }
}

void Player::_GetDomino(Domino* domino) {
    domino->Rotate(gDir);
    domino->_SetParent(*thisTransform);
    domino->_MoveTo({0.0f, 0.0f});
    hand.push_back(domino);
}

void Player::_ShowHand(bool value) {
    for (Domino* tile : hand) {
        tile->Hide(value);
        tile->Interactable(true);
    }
}

void Player::ArrangeHand() {
    startSequence(corArrangeHand());
}

engine::Sequence Player::corArrangeHand() {
    GameBoard& board = *GameBoard::instance;
    HandArranging = true;
    co_await engine::WaitWhile([&board] { return board.DominoMove(); });
    // Copied after the wait, so the row counts tiles that joined or left the hand meanwhile.
    std::vector<Domino*> row = hand;
    int n = static_cast<int>(row.size());
    for (int i = 0; i < n; ++i) {
        float x = 0.0f;
        // With an offset of 10, three tiles go to -10, 0 and 10, and four go to -15, -5, 5 and 15.
        if (n % 2 == 1) {
            x = -offset * static_cast<float>(n / 2 - i);
        } else {
            x = -offset / 2.0f - offset * static_cast<float>(n / 2 - i - 1);
        }
        row[i]->_MoveTo({x, 0.0f});
    }
    co_await engine::WaitWhile([&board] { return board.DominoMove(); });
    HandArranging = false;
}

void Player::SwitchPlayerPos(Player& player) {
    engine::Element& mine = *thisRectTransform;
    engine::Element& theirs = *player.thisRectTransform;
    engine::Vec2 savedMin = mine.anchorMin();
    engine::Vec2 savedMax = mine.anchorMax();
    float savedRotation = mine.worldRotation();
    engine::Vec2 savedPosition = mine.anchoredPosition();
    Direction savedDir = gDir;

    mine.setAnchorMin(theirs.anchorMin());
    mine.setAnchorMax(theirs.anchorMax());
    theirs.setAnchorMin(savedMin);
    theirs.setAnchorMax(savedMax);
    mine.setAnchoredPosition(theirs.anchoredPosition());
    theirs.setAnchoredPosition(savedPosition);
    mine.setWorldRotation(theirs.worldRotation());
    theirs.setWorldRotation(savedRotation);
    gDir = player.gDir;
    player.gDir = savedDir;

    // The hands take their facing from gDir, so they turn only after the swap.
    player.OrientAll();
    OrientAll();
}

// Adds to the points already held, so a second call counts the same hand twice.
void Player::_GetPoints() {
    for (Domino* tile : hand) {
        points += tile->pointValue;
    }
}
