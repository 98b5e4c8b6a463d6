#pragma once

namespace engine {
class Engine;
}

namespace scene {

// A scene that shows what the engine and the back end can draw: every tile picture, upright
// and turned, labels with accents, a button, a slider and a toggle (--test-scene).
void buildTestScene(engine::Engine& engine);

} // namespace scene
