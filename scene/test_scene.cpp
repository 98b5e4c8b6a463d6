/*
 * Fills one panel under the engine's root with samples of what can be drawn and pressed. placed()
 * creates a positioned child, addLabel() and addTile() build on it, and addBox() gives an existing
 * element a coloured background. The button, slider and toggle each get a handler that rewrites a
 * label, so their effect can be seen on screen. Those handlers hold references to labels in the
 * same panel, so a label must not be removed while its control can still fire.
 */
#include "scene/test_scene.h"

#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <string>

namespace scene {

namespace {

using engine::Color;
using engine::Element;
using engine::Vec2;

// These colours belong to this scene alone. kPanel here is a dark green, unlike the light
// scene::style::kPanel.
const Color kPanel{10, 52, 32, 255};
const Color kText{245, 240, 225, 255};
const Color kAccent{222, 184, 92, 255};
const Color kTrack{30, 30, 30, 200};
const Vec2 kTileSize{60.0f, 120.0f};

Element& placed(Element& parent, const std::string& name, Vec2 position, Vec2 size) {
    Element& e = parent.createChild(name);
    e.setAnchoredPosition(position);
    e.setSizeDelta(size);
    return e;
}

engine::Label& addLabel(Element& parent, const std::string& name, const std::string& text,
                        Vec2 position, Vec2 size, int fontSize, bool bold = false,
                        engine::TextAlign align = engine::TextAlign::Center) {
    Element& e = placed(parent, name, position, size);
    auto& label = e.addComponent<engine::Label>();
    label.setText(text);
    label.setFontSize(fontSize);
    label.setColor(kText);
    label.setBold(bold);
    label.setAlign(align);
    return label;
}

engine::Image& addBox(Element& e, Color color, float radius) {
    auto& image = e.addComponent<engine::Image>();
    image.setColor(color);
    image.setCornerRadius(radius);
    return image;
}

void addTile(engine::Engine& engine, Element& parent, const std::string& picture, Vec2 position,
             float rotation) {
    Element& tile = placed(parent, picture, position, kTileSize);
    tile.setLocalRotation(rotation);
    auto& image = tile.addComponent<engine::Image>();
    // The resources service must exist before the scene is built, because the picture is loaded
    // through it here. The picture name also serves as the element's name.
    image.setSprite({engine.services().resources->loadImage("Sprites/Theme0/" + picture), {}, {}});
}

// Lays out the full set in rows of ten. `lower` starts at `upper`, so each pair comes up once: 7 +
// 6 + 5 + 4 + 3 + 2 + 1 = 28 tiles. `index` runs on across both loops and gives the cell: index 13
// is tile 2-2, in row 1 and column 3, at x = -320 and y = 100.
void addTiles(engine::Engine& engine, Element& panel) {
    int index = 0;
    for (int upper = 0; upper <= 6; ++upper) {
        for (int lower = upper; lower <= 6; ++lower, ++index) {
            int row = index / 10, column = index % 10;
            Vec2 position{-560.0f + column * 80.0f, 250.0f - row * 150.0f};
            addTile(engine, panel, "DOMINO_" + std::to_string(upper) + "-" + std::to_string(lower),
                    position, 0.0f);
        }
    }
    // The 28 tiles end at index 27, so the back takes the next cell: row 2, column 8, which is x =
    // 80 and y = -50.
    addTile(engine, panel, "DOMINO_BACK", {-560.0f + 8 * 80.0f, -50.0f}, 0.0f);
    // Turned the four ways a tile can lie on the board.
    const float turns[] = {90.0f, 180.0f, 270.0f};
    for (int i = 0; i < 3; ++i) {
        // The step is 170 instead of 80 because a tile turned by 90 degrees is 120 wide. The three
        // tiles stand at x = -480, -310 and -140.
        addTile(engine, panel, "DOMINO_2-5", {-480.0f + i * 170.0f, -250.0f}, turns[i]);
    }
    // x = 30 is the next place in the same row: -480 + 3 * 170.
    addTile(engine, panel, "DOMINO_BACK", {30.0f, -250.0f}, 90.0f);
}

void addButton(Element& panel) {
    Element& button = placed(panel, "Button", {560.0f, 200.0f}, {320.0f, 90.0f});
    addBox(button, kAccent, 24.0f);
    auto& press = button.addComponent<engine::Button>();
    press.normalColor = kAccent;
    auto& caption = addLabel(button, "Text", "Appuyez ici", {}, {300.0f, 80.0f}, 34, true);
    caption.setColor({40, 24, 10, 255});
    // The count has to outlive this function, so the handler owns it through a shared pointer;
    // copies of the handler would share the same count.
    auto counter = std::make_shared<int>(0);
    press.addSceneHandler([counter, &caption] {
        ++*counter;
        caption.setText("Appuyé " + std::to_string(*counter) + " fois");
    });
}

void addSlider(Element& panel) {
    // The starting text is written by hand and must match the setValue(2.0f) below, since the
    // handler that updates it is only added after that call.
    auto& readout =
        addLabel(panel, "SliderValue", "Joueurs : 2", {560.0f, 90.0f}, {320.0f, 50.0f}, 30);
    Element& track = placed(panel, "Slider", {560.0f, 30.0f}, {320.0f, 16.0f});
    addBox(track, kTrack, 8.0f);
    Element& fill = track.createChild("Fill");
    fill.setSizeDelta({0.0f, 0.0f});
    addBox(fill, kAccent, 8.0f);
    Element& knob = placed(track, "Handle", {}, {40.0f, 40.0f});
    addBox(knob, kText, 20.0f);
    // The handle and fill are handed over before the range and value are set, so the slider
    // already has its parts when the value arrives.
    auto& slider = track.addComponent<engine::Slider>();
    slider.handle = &knob;
    slider.fill = &fill;
    slider.setMinValue(2.0f);
    slider.setMaxValue(4.0f);
    slider.setWholeNumbers(true);
    slider.setValue(2.0f);
    // Whole numbers are switched on above, so the cast only drops an empty fraction: 3.0 is shown
    // as "3" rather than "3.000000".
    slider.addHandler([&readout](float value) {
        readout.setText("Joueurs : " + std::to_string(static_cast<int>(value)));
    });
}

void addToggle(Element& panel) {
    Element& box = placed(panel, "Toggle", {440.0f, -80.0f}, {56.0f, 56.0f});
    addBox(box, kText, 10.0f);
    Element& mark = placed(box, "Checkmark", {}, {34.0f, 34.0f});
    addBox(mark, {30, 120, 70, 255}, 6.0f);
    // The caption is a child of the panel, not of the box, and starts as "non" to agree with the
    // hidden mark at the end of this function.
    auto& caption = addLabel(panel, "ToggleText", "Rejouer après un double : non", {620.0f, -80.0f},
                             {300.0f, 90.0f}, 26, false, engine::TextAlign::Left);
    auto& toggle = box.addComponent<engine::Toggle>();
    toggle.checkmark = &mark;
    toggle.addHandler([&caption](bool on) {
        caption.setText(std::string("Rejouer après un double : ") + (on ? "oui" : "non"));
    });
    // Hidden by hand because nothing here calls setIsOn(); the handler only changes the caption.
    mark.setActive(false);
}

} // namespace

// Each call adds a new "TestScene" panel to the root without looking for an earlier one. The panel
// comes first, since everything else is created as its child.
void buildTestScene(engine::Engine& engine) {
    Element& panel = engine.root().createChild("TestScene");
    panel.setSizeDelta({1840.0f, 1000.0f});
    addBox(panel, kPanel, 32.0f);
    addLabel(panel, "Title", "Joueur 1 — à vous", {0.0f, 430.0f}, {1200.0f, 80.0f}, 56, true);
    addLabel(panel, "Subtitle",
             "Les 28 dominos et le dos · Élan, ça, où, déjà-vu, cœur. The tiles, upright and "
             "turned.",
             {0.0f, 365.0f}, {1500.0f, 50.0f}, 26);
    addLabel(panel, "Wrapped",
             "Un texte plus long, aligné à gauche, revient à la ligne tout seul quand il "
             "dépasse la largeur de son cadre.",
             {560.0f, -250.0f}, {380.0f, 160.0f}, 24, false, engine::TextAlign::Left);
    addTiles(engine, panel);
    addButton(panel);
    addSlider(panel);
    addToggle(panel);
}

} // namespace scene
