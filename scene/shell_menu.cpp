/*
 * Builds the main menu and the game's logo as two separate elements under the canvas. The menu is
 * a full-size backdrop with a drawn table and a content box, whose two buttons ask the game
 * manager to open the set-up pop-up and the help screen. The logo is drawn from labels, shapes and
 * two domino images, which are fetched from the resource service when there is one. Because the
 * logo is not a child of the menu panel, hiding the panel does not hide the logo.
 */
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "scene/shell_parts.h"
#include "scene/style.h"
#include "shell/game_manager.h"

#include <string>

namespace scene::shell {

namespace {

using engine::Element;
using engine::Vec2;

constexpr float kRimMargin = 26.0f;
constexpr float kRimWidth = 22.0f;
constexpr float kTableRadius = 70.0f;
// The buttons sit a little below the middle, the logo above; the bottom-right corner is left
// to the promotion panel.
constexpr Vec2 kContentOffset{0.0f, 40.0f};
// In a box 290 high the buttons reach from 120 above its centre to 124 below, with a gap of 36
// between them. A taller button or another row needs a taller box.
constexpr Vec2 kContentSize{640.0f, 290.0f};
constexpr engine::Color kContentBack{0, 0, 0, 55};
constexpr Vec2 kPlaySize{520.0f, 116.0f};
constexpr float kPlayY = 62.0f;
constexpr int kPlayFont = 52;
constexpr Vec2 kHelpSize{520.0f, 92.0f};
constexpr float kHelpY = -78.0f;

constexpr Vec2 kLogoOffset{0.0f, 320.0f};
constexpr Vec2 kLogoSize{1200.0f, 250.0f};
constexpr int kLogoFont = 150;
constexpr Vec2 kLogoTextSize{760.0f, 200.0f};
constexpr float kLogoShadowDrop = 8.0f;
constexpr Vec2 kLogoTileSize{96.0f, 192.0f};
// A tile tilted by 14 degrees is about 70 wide on each side of its centre, so its inner edge is
// near 400, just outside the title's half width of 380.
constexpr float kLogoTileX = 470.0f;
constexpr float kLogoTileTilt = 14.0f;
constexpr Vec2 kUnderlineSize{560.0f, 12.0f};
constexpr float kUnderlineY = -112.0f;

// A felt table with a wooden rim, filling its parent.
void buildTable(Element& parent) {
    engine::Image& rim = style::rect(parent, "Rim", {}, style::kWood, kTableRadius);
    style::fill(rim.element(), kRimMargin);
    rim.raycastTarget = false;
    // The felt is a child of the rim, so its margin of 22 is the visible width of the wood. Its
    // corner radius is smaller, 70 - 11 = 59, because it lies inside the rim's curve.
    engine::Image& felt =
        style::rect(rim.element(), "Felt", {}, style::kFelt, kTableRadius - kRimWidth * 0.5f);
    style::fill(felt.element(), kRimWidth);
    felt.raycastTarget = false;
}

// The faces text, such as "6-6", serves both as the end of the element's name and as the end of
// the image path. A side of -1 or 1 mirrors the position and the tilt, giving x -470 with +14
// degrees, or x 470 with -14.
void buildLogoTile(engine::Engine& engine, Element& logo, const std::string& faces, float side) {
    engine::Image& tile = style::rect(logo, "Tile" + faces, kLogoTileSize, style::kWhite, 8.0f);
    tile.raycastTarget = false;
    style::place(tile.element(), {0.5f, 0.5f}, {side * kLogoTileX, 0.0f});
    tile.element().setLocalRotation(-side * kLogoTileTilt);
    // Without a resource service, or when the image does not load, the tile stays a plain white
    // rounded rectangle and the logo is still complete.
    if (engine.services().resources) {
        if (auto texture =
                engine.services().resources->loadImage("Sprites/Theme0/DOMINO_" + faces)) {
            tile.setSprite(engine::Sprite{texture, {}, {0.5f, 0.5f}});
        }
    }
}

} // namespace

Element& buildMainMenu(Element& canvas, GameManager& manager) {
    engine::Image& back = style::rect(canvas, "PanelMenu", {}, style::kFeltDark);
    Element& menuPanel = back.element();
    style::fill(menuPanel);
    buildTable(menuPanel);

    engine::Image& contentBack =
        style::rect(menuPanel, "Content", kContentSize, kContentBack, style::kPanelRadius);
    Element& content = contentBack.element();
    style::place(content, {0.5f, 0.5f}, kContentOffset);
    Element& menu = content.createChild("Menu");
    style::fill(menu);

    engine::Button& play =
        style::raisedButton(menu, "PlayButton", "", kPlaySize, {0.5f, 0.5f}, {0.0f, kPlayY});
    // Relies on raisedButton giving its button a child named "Text" that holds a Label; a change
    // to that name or structure breaks this line.
    play.element().findChild("Text")->getComponent<engine::Label>()->setFontSize(kPlayFont);
    play.addSceneHandler([&manager] { manager._PopUpPlayActive(true); });

    engine::Button& help = style::raisedButton(menu, "HelpButton", "", kHelpSize, {0.5f, 0.5f},
                                               {0.0f, kHelpY}, style::kPanel);
    help.addSceneHandler([&manager] { manager._HelpScreen(true); });
    return menuPanel;
}

Element& buildLogo(engine::Engine& engine, Element& canvas) {
    Element& logo = canvas.createChild("Logo");
    logo.setSizeDelta(kLogoSize);
    style::place(logo, {0.5f, 0.5f}, kLogoOffset);

    buildLogoTile(engine, logo, "6-6", -1.0f);
    buildLogoTile(engine, logo, "5-6", 1.0f);
    // The name of the game is the same word in both languages.
    engine::Label& shadow = style::label(logo, "TitleShadow", "DOMINO", kLogoFont, kLogoTextSize,
                                         {0, 0, 0, 110}, engine::TextAlign::Center, true);
    style::place(shadow.element(), {0.5f, 0.5f}, {kLogoShadowDrop, -kLogoShadowDrop});
    style::label(logo, "Title", "DOMINO", kLogoFont, kLogoTextSize, style::kWhite,
                 engine::TextAlign::Center, true);
    // A radius of half the height, 6 of 12, gives the bar fully rounded ends.
    engine::Image& underline =
        style::rect(logo, "Underline", kUnderlineSize, style::kGold, kUnderlineSize.y * 0.5f);
    underline.raycastTarget = false;
    style::place(underline.element(), {0.5f, 0.5f}, {0.0f, kUnderlineY});
    return logo;
}

} // namespace scene::shell
