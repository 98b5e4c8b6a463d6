#pragma once

namespace engine {
class Engine;
class Element;
} // namespace engine

namespace scene {

// The scene, as an editor would hold it: every screen and template object with its layout
// values and speeds. Each builder adds its part under the canvas (the engine's root);
// buildMainScene calls them in scene order.

// Template objects ("Prefabs/Domino", "Prefabs/Player", ...).
void registerPrefabs(engine::Engine& engine);
// The play screen "PanelPlay": board, boneyard, seats, banner.
void buildPlayScreen(engine::Engine& engine, engine::Element& canvas);
// The menu, set-up pop-up, restart pop-up, win panel, help screen and the screen controller.
void buildShellScreens(engine::Engine& engine, engine::Element& canvas);
// The ad manager, its desktop ad layer and the consent screen.
void buildAdvertising(engine::Engine& engine, engine::Element& canvas);
// The cross-promotion panel (on the main menu when there is one).
void buildPromotionPanel(engine::Engine& engine, engine::Element& canvas);

// Everything above, in order.
void buildMainScene(engine::Engine& engine);

} // namespace scene
