#include "scene/screens.h"

namespace scene {

// Filled in by the work that builds this part of the scene.
void registerPrefabs(engine::Engine&) {}

} // namespace scene
