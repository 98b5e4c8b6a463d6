#pragma once

#include "engine/math.h"

class GameManager;
class PopUpPlay;
namespace engine {
class Element;
class Engine;
} // namespace engine

// The screens of the game shell, one builder per screen. Each returns the screen's element,
// built shown: the texts are written into them at creation, and labels inside hidden elements
// would not be found. Button handlers call the screen controller.
namespace scene::shell {

// "PanelMenu" with "Content"/"Menu" (play, how to play); the logo is its own element "Logo".
engine::Element& buildMainMenu(engine::Element& canvas, GameManager& manager);
engine::Element& buildLogo(engine::Engine& engine, engine::Element& canvas);
// "PopUpPlay": seats and computer seats, the replay toggle and the start button.
engine::Element& buildSetUpPopUp(engine::Element& canvas, GameManager& manager, PopUpPlay*& popUp);
// "PopUpRestart": new round, main menu, close.
engine::Element& buildRestartPopUp(engine::Element& canvas, GameManager& manager);
// "PanelWin" with "panelBg"/"WinnerName": next round, close.
engine::Element& buildWinPanel(engine::Element& canvas, GameManager& manager);
// "HelpScreen": the rules.
engine::Element& buildHelpScreen(engine::Element& canvas, GameManager& manager);
// The play screen's own buttons (restart pop-up, menu, help), in "ShellControls".
void buildPlayControls(engine::Element& panelPlay, GameManager& manager);

} // namespace scene::shell
