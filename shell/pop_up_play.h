#pragma once

#include "engine/component.h"

#include <string>

class GameBoard;
namespace engine {
class Label;
class Slider;
} // namespace engine

// The game set-up pop-up: how many seats, how many of them the computer plays, then start.
class PopUpPlay : public engine::Component {
  public:
    GameBoard* gB = nullptr;
    engine::Label* pNbText = nullptr;
    engine::Label* aiNbText = nullptr;
    engine::Slider* pNb = nullptr;
    engine::Slider* aiNb = nullptr;

    void onShown() override { UpdateText(); }

    void UpdateText();
    void PlayerNumberChange(float value);
    void AiNumberChange(float value);
    void SetGame();

    // A slider value as the number labels show it: "3", "2.5".
    static std::string formatNumber(float value);
};
