#pragma once

#include "engine/math.h"

#include <cstdint>
#include <optional>
#include <random>

namespace engine {
class Element;
class Engine;
} // namespace engine

class Domino;

// Plays the human seats as a person would: between two frames it looks at the table and says
// where the next frame's tap goes. It taps the turn banner away, then a random selectable tile
// of the hand, then a random marked target, scrolling with the board's arrows when the target
// is out of view. It waits while anything slides.
class AutoplayRobot {
  public:
    AutoplayRobot(engine::Engine& engine, uint64_t seed);

    std::optional<engine::Vec2> nextTap();

  private:
    std::optional<engine::Vec2> tapTile(Domino& tile);
    std::optional<engine::Vec2> tapTarget(Domino& target);
    std::optional<engine::Vec2> tapIfHit(const engine::Element& element);
    template <class T> T* pick(const std::vector<T*>& choices);

    engine::Engine& engine_;
    std::mt19937_64 random_;
    const Domino* targetFor_ = nullptr;
    Domino* target_ = nullptr;
};
