/*
 * Builds the cross-promotion panel: three app slots, a header and two round social buttons, laid
 * out in full but with the slot and header texts left empty. The panel goes under "PanelMenu" when
 * that element can be found below the canvas, otherwise under the canvas itself, so the menu has
 * to be built first for the panel to belong to it. The component that drives the panel is added
 * after its children, and the social buttons get their handlers last because these hold a
 * reference to that component.
 */
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "promotion/cross_promotion.h"
#include "scene/screens.h"
#include "scene/style.h"

#include <array>

namespace scene {

namespace {

using engine::Element;
using engine::Vec2;

// The panel sits on the felt in the menu's bottom-right corner, right of the menu's buttons and
// below the logo.
constexpr Vec2 kPanelSize{540.0f, 420.0f};
constexpr Vec2 kPanelMargin{62.0f, 62.0f};
constexpr engine::Color kPanelColor{10, 52, 33, 225};
// Slots are 174 apart and icons 140 wide, which leaves 34 between icons. The names are 170 wide,
// so they have just 4 to spare before neighbours overlap.
constexpr float kSlotSpacing = 174.0f;
constexpr float kSlotRise = 40.0f;
constexpr Vec2 kIconSize{140.0f, 140.0f};
constexpr float kIconRadius = 24.0f;
constexpr Vec2 kNameSize{170.0f, 50.0f};
constexpr float kNameDrop = -30.0f;
constexpr int kNameFont = 22;
constexpr Vec2 kFreeSize{150.0f, 44.0f};
constexpr float kFreeDrop = -105.0f;
constexpr int kFreeFont = 22;
constexpr Vec2 kHeaderSize{430.0f, 50.0f};
constexpr float kHeaderDrop = -40.0f;
constexpr int kHeaderFont = 26;
constexpr float kSocialSide = 52.0f;
constexpr float kSocialInset = 46.0f;
constexpr int kSocialFont = 34;
constexpr engine::Color kFacebookBlue{59, 89, 152, 255};
constexpr engine::Color kTwitterBlue{29, 155, 240, 255};

// Searches depth first and tests an element before its children, so among duplicate names the
// first one met wins. Returns null when nothing matches.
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

// A slot: the icon (button + image), child 0 the app's name, child 1 the free button.
void buildSlot(Element& panel, int index) {
    engine::Image& icon =
        style::rect(panel, "Slot" + std::to_string(index), kIconSize, style::kWhite, kIconRadius);
    Element& slot = icon.element();
    // Indexes 0, 1 and 2 give x offsets of -174, 0 and 174, so the middle slot is centred on the
    // panel.
    style::place(slot, {0.5f, 0.5f}, {kSlotSpacing * static_cast<float>(index - 1), kSlotRise});
    slot.addComponent<engine::Button>();

    engine::Label& name = style::label(slot, "Name", "", kNameFont, kNameSize, style::kWhite,
                                       engine::TextAlign::Center, true);
    // Name and free button hang from the icon's bottom edge, at 30 and 105 below it, so they
    // follow if the icon's height changes.
    style::place(name.element(), {0.5f, 0.0f}, {0.0f, kNameDrop});

    engine::Button& free = style::button(slot, "Free", "", kFreeSize);
    style::place(free.element(), {0.5f, 0.0f}, {0.0f, kFreeDrop});
    free.element().child(0).getComponent<engine::Label>()->setFontSize(kFreeFont);
}

// A round button in one of the header's corners (side -1: left, 1: right).
engine::Button& buildSocialButton(Element& panel, const std::string& name,
                                  const std::string& letter, engine::Color color, float side) {
    engine::Button& button =
        style::button(panel, name, letter, {kSocialSide, kSocialSide}, color, style::kWhite);
    // Half the side, 26 of 52, rounds the square into a circle.
    button.element().getComponent<engine::Image>()->setCornerRadius(kSocialSide * 0.5f);
    // The offset points inwards from either corner: side -1 gives anchor x 0 with +46, side 1
    // gives anchor x 1 with -46.
    style::place(button.element(), {side < 0.0f ? 0.0f : 1.0f, 1.0f},
                 {-side * kSocialInset, kHeaderDrop});
    button.element().child(0).getComponent<engine::Label>()->setFontSize(kSocialFont);
    return button;
}

} // namespace

void buildPromotionPanel(engine::Engine&, Element& canvas) {
    Element* menu = findByName(canvas, "PanelMenu");
    Element& host = menu != nullptr ? *menu : canvas;

    Element& panel =
        style::rect(host, "PanelPromotion", kPanelSize, kPanelColor, style::kPanelRadius).element();
    // Pivot and anchor are both the bottom-right corner, so the margin is the gap between the
    // panel's corner and the host's.
    panel.setPivot({1.0f, 0.0f});
    style::place(panel, {1.0f, 0.0f}, {-kPanelMargin.x, kPanelMargin.y});
    panel.addComponent<engine::CanvasGroup>();

    for (int index = 0; index < 3; ++index) {
        buildSlot(panel, index);
    }
    engine::Label& header = style::label(panel, "txt_otherApps", "", kHeaderFont, kHeaderSize,
                                         style::kGold, engine::TextAlign::Center, true);
    style::place(header.element(), {0.5f, 1.0f}, {0.0f, kHeaderDrop});

    // The brands' initials: the same in every language.
    engine::Button& like = buildSocialButton(panel, "Facebook", "f", kFacebookBlue, -1.0f);
    engine::Button& tweet = buildSocialButton(panel, "Twitter", "t", kTwitterBlue, 1.0f);

    // Last, so that its creation finds the slots and the header in place.
    auto& promotion = panel.addComponent<promotion::CrossPromotion>();
    // The handlers keep a reference to the component, so it must live as long as the buttons; both
    // belong to the same panel.
    like.addSceneHandler([&promotion] { promotion._likeButton(); });
    tweet.addSceneHandler([&promotion] { promotion._tweetButton(); });
}

} // namespace scene
