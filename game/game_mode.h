#pragma once

#include <cstdint>

// The rule set, a setting of the board. Only the opening depends on it: in FivesUp the opening
// tile opens no ends and is never offered as a target.
enum class GameMode : int32_t {
    Classique = 0,
    FivesUp = 1,
};
