#pragma once

#include "engine/ui/pointer_handler.h"

#include <cstdint>

#include <optional>
#include <string>

namespace engine {
class Label;
}

class Player;

// The turn-change banner shown when several humans share the device. It covers the table and
// takes the taps made on it, so that a tap sends it away and reaches nothing below.
class Pchange : public engine::PointerHandler {
  public:
    // The label's template text ("$p" stands for the seat's name), remembered at first use.
    std::optional<std::string> text;
    engine::Label* changeText = nullptr;

    void _Transition(const Player& player);
    void _setActive(bool value);
    bool Activ() const;

    void onPointerDown(engine::Vec2 canvasPoint) override;
    // Whether a press reached the banner during the frame being run.
    bool tappedThisFrame() const;

  private:
    uint64_t tappedFrame_ = 0;
};
