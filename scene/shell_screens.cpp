/*
 * Assembles the game shell under the canvas: it creates the game manager first, since the screen
 * builders bind their buttons to it, then stores the screens they return in its fields. The play
 * screen has to be there already; when it is not, its controls, banner labels and board link are
 * left out. Screens built later are drawn over earlier ones, so the pop-ups cover the menu and the
 * help screen covers them all.
 */
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "game/game_board.h"
#include "game/pchange.h"
#include "scene/screens.h"
#include "scene/shell_launch_screens.h"
#include "scene/shell_parts.h"
#include "shell/game_manager.h"
#include "shell/pop_up_play.h"

#include <string_view>

namespace scene {

namespace {

using engine::Element;

Element* findByName(Element& element, std::string_view name) {
    if (element.name() == name) {
        return &element;
    }
    for (size_t i = 0; i < element.childCount(); ++i) {
        if (Element* found = findByName(element.child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// The turn banner's two labels live on the play screen.
void wireBannerLabels(GameManager& manager, Element& panelPlay) {
    // A missing banner or "TapToContinue" element leaves the matching manager fields as they were.
    if (auto* banner = panelPlay.getComponentInChildren<Pchange>(true)) {
        manager.playersTurn = banner->changeText;
        if (Element* tap = findByName(banner->element(), "TapToContinue")) {
            manager.tapToContinue = tap->getComponent<engine::Label>();
        }
    }
}

} // namespace

void buildShellScreens(engine::Engine& engine, Element& canvas) {
    Element& managerElement = canvas.createChild("GameManager");
    managerElement.setSizeDelta({0.0f, 0.0f});
    auto& manager = managerElement.addComponent<GameManager>();

    manager.panelPlay = canvas.findChild("PanelPlay");
    if (manager.panelPlay != nullptr) {
        // Runs while the banner is in place, because the controls are slotted in just below it.
        shell::buildPlayControls(*manager.panelPlay, manager);
        wireBannerLabels(manager, *manager.panelPlay);
    }
    manager.panelMenu = &shell::buildMainMenu(canvas, manager);
    manager.logo = &shell::buildLogo(engine, canvas);
    PopUpPlay* setUp = nullptr;
    manager.popUpPlay = &shell::buildSetUpPopUp(canvas, manager, setUp);
    if (manager.panelPlay != nullptr) {
        // The set-up pop-up needs the board to start a game on. This waits until buildSetUpPopUp
        // has filled setUp, which is null before that call.
        setUp->gB = manager.panelPlay->getComponentInChildren<GameBoard>(true);
    }
    manager.popUpRestart = &shell::buildRestartPopUp(canvas, manager);
    manager.panelWin = &shell::buildWinPanel(canvas, manager);
    manager.HelpScreen = &shell::buildHelpScreen(canvas, manager);

    // The game opens on the main menu.
    Element& launch = canvas.createChild("ShellLaunch");
    launch.setSizeDelta({0.0f, 0.0f});
    // The menu and the logo are left out of the list, so they stay visible. The play panel's entry
    // may be null, which LaunchScreens skips.
    launch.addComponent<LaunchScreens>().hiddenAtLaunch = {manager.panelPlay, manager.popUpPlay,
                                                           manager.popUpRestart, manager.panelWin,
                                                           manager.HelpScreen};
}

} // namespace scene
