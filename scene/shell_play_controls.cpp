/*
 * Adds the play screen's three corner buttons, which ask the game manager for the restart pop-up,
 * the menu and the help screen. They share one full-size container, placed beside the turn banner
 * and directly below it in drawing order. The banner must therefore exist before this runs;
 * without one, the container goes on the play panel itself.
 */
#include "engine/element.h"
#include "engine/ui/button.h"
#include "game/pchange.h"
#include "scene/shell_parts.h"
#include "scene/style.h"
#include "shell/game_manager.h"

namespace scene::shell {

namespace {

using engine::Element;
using engine::Vec2;

constexpr float kSide = 104.0f;
constexpr float kInset = 76.0f;
// The buttons are 104 wide, so a step of 128 leaves gaps of 24. Their centres lie 76, 204 and 332
// in from the right edge.
constexpr float kStep = 128.0f;

} // namespace

void buildPlayControls(Element& panelPlay, GameManager& manager) {
    // Just under the turn banner, which must cover everything while it waits for its tap.
    auto* banner = panelPlay.getComponentInChildren<Pchange>(true);
    Element* bannerParent = banner != nullptr ? banner->element().parent() : nullptr;
    Element& host = bannerParent != nullptr ? *bannerParent : panelPlay;
    Element& controls = host.createChild("ShellControls");
    style::fill(controls);
    if (bannerParent != nullptr) {
        // Taking the banner's own index pushes the banner one place up: if it was at 3, the
        // controls are now at 3 and the banner at 4.
        controls.setSiblingIndex(banner->element().siblingIndex());
    }

    const Vec2 corner{1.0f, 1.0f};
    engine::Button& options = style::iconButton(controls, "RestartButton", "\u2630", kSide, corner,
                                                {-kInset, -kInset}, style::kGold);
    options.addSceneHandler([&manager] { manager._PopUpRestart(true); });
    engine::Button& home = style::iconButton(controls, "HomeButton", "\u2302", kSide, corner,
                                             {-kInset - kStep, -kInset});
    home.addSceneHandler([&manager] { manager._BackToMenu(); });
    engine::Button& help = style::iconButton(controls, "HelpButton", "?", kSide, corner,
                                             {-kInset - 2 * kStep, -kInset});
    help.addSceneHandler([&manager] { manager._HelpScreen(true); });
}

} // namespace scene::shell
