#pragma once

#include "engine/component.h"

#include <optional>
#include <string>

namespace engine {
class Label;
}

class Player;

// The turn-change banner shown when several humans share the device.
class Pchange : public engine::Component {
  public:
    // The label's template text ("$p" stands for the seat's name), remembered at first use.
    std::optional<std::string> text;
    engine::Label* changeText = nullptr;

    void _Transition(const Player& player);
    void _setActive(bool value);
    bool Activ() const;
};
