#pragma once

#include "engine/math.h"

// Sizes and speeds of the table, shared by the tile and seat templates and the play screen.
namespace scene::play {

inline constexpr engine::Vec2 kTileSize{64.0f, 128.0f};
// Units per frame: a tile crosses the table in about half a second.
inline constexpr float kTileSpeed = 40.0f;
inline constexpr float kBoneyardSpeed = 60.0f;
// Centre-to-centre distance of the tiles in a hand's row.
inline constexpr float kHandOffset = 72.0f;
inline constexpr engine::Vec2 kSeatSize{10 * kHandOffset, 150.0f};
// Seats sit this far inside the table's edges (centre of the seat to the edge).
inline constexpr float kSeatMarginX = 104.0f;
inline constexpr float kSeatMarginY = 92.0f;
inline constexpr engine::Vec2 kBoardViewSize{1340.0f, 590.0f};
inline constexpr float kArrowSide = 78.0f;

} // namespace scene::play
