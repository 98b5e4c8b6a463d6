#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/domino.h"
#include "game/player.h"
#include "scene/play_layout.h"
#include "scene/screens.h"
#include "scene/style.h"

namespace scene {

namespace {

void buildDomino(engine::Element& tile) {
    tile.setSizeDelta(play::kTileSize);
    tile.addComponent<engine::Image>();
    auto& button = tile.addComponent<engine::Button>();
    // Tiles that cannot be chosen are greyed, so the playable ones and the targets stand out.
    button.normalColor = style::kWhite;
    button.disabledColor = {150, 150, 150, 255};
    auto& domino = tile.addComponent<Domino>();
    domino.Speed = play::kTileSpeed;
    button.addSceneHandler([&domino] { domino._SetActivDomino(); });
}

void buildPlayer(engine::Element& seat) {
    seat.setSizeDelta(play::kSeatSize);
    // A seat added to a table of one sits at the top, facing the first seat.
    seat.setAnchors({0.5f, 1.0f});
    seat.setLocalRotation(180.0f);
    auto& player = seat.addComponent<Player>();
    player.offset = play::kHandOffset;
    player.gDir = Direction::Down;
    // Nothing fills the two labels; they lie under the row, inside the seat.
    player.nameUi = &style::label(seat, "Name", "", style::kFontSmall, {play::kSeatSize.x, 36.0f},
                                  style::kWhite);
    player.pointsUi = &style::label(seat, "Points", "", style::kFontSmall,
                                    {play::kSeatSize.x, 36.0f}, style::kWhite);
}

} // namespace

void registerPrefabs(engine::Engine& engine) {
    engine.registerPrefab("Prefabs/Domino", buildDomino);
    engine.registerPrefab("Prefabs/Player", buildPlayer);
}

} // namespace scene
