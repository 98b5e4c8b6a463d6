#include "scene/screens.h"

namespace scene {

// Filled in by the work that builds this part of the scene.
void buildPromotionPanel(engine::Engine&, engine::Element&) {}

} // namespace scene
