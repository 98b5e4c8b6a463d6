/*
 * Builds the main scene under the engine's root element, registering the prefabs first because
 * buildPlayScreen instantiates the seat template.
 */
#include "scene/screens.h"

#include "engine/engine.h"

namespace scene {

void buildMainScene(engine::Engine& engine) {
    engine::Element& canvas = engine.root();
    registerPrefabs(engine);
    buildPlayScreen(engine, canvas);
    buildShellScreens(engine, canvas);
    buildAdvertising(engine, canvas);
    buildPromotionPanel(engine, canvas);
}

} // namespace scene
