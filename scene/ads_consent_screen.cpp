/*
 * Builds the consent screen: a shade over the canvas and a panel with two texts, a link button and
 * two answer buttons, all serving one adsPrivacyPolicy component on the shade's element. The
 * component first receives its link settings, then the buttons' handlers are bound to it, and last
 * it gets pointers to the labels. Both texts are created empty, so their wording has to come from
 * elsewhere.
 */
#include "ads/ads_privacy_policy.h"
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "scene/ads_screens.h"
#include "scene/style.h"

namespace scene {

namespace {

using engine::Element;
using engine::TextAlign;
using engine::Vec2;

constexpr Vec2 kPanelSize{1440.0f, 880.0f};
// Above the middle, so that a banner along the bottom leaves the buttons clear.
constexpr Vec2 kPanelOffset{0.0f, 60.0f};
constexpr Vec2 kAnswerButtonSize{380.0f, 104.0f};

// The button must have a child named "Text" that carries a Label, because both lookups are
// dereferenced directly.
engine::Label& buttonCaption(engine::Button& button) {
    return *button.element().findChild("Text")->getComponent<engine::Label>();
}

} // namespace

adsPrivacyPolicy& buildConsentScreen(engine::Engine& engine, Element& canvas) {
    const engine::Config& config = engine.services().config;
    const bool french = engine.services().language.isFrench();

    engine::Image& shade = style::shade(canvas, "PrivacyPolicy");
    Element& screen = shade.element();
    auto& consent = screen.addComponent<adsPrivacyPolicy>();
    consent.privacyPolicyLink = config.getString("ads.privacyPolicyBase");
    consent.privacyPolicyHost = config.getString("ads.privacyPolicyHost");

    Element& panel = style::panel(screen, "Panel", kPanelSize).element();
    style::place(panel, {0.5f, 0.5f}, kPanelOffset);

    engine::Label& notice = style::label(panel, "txt_notice", "", style::kFontBody,
                                         {1280.0f, 180.0f}, style::kInk, TextAlign::Left, true);
    style::place(notice.element(), {0.5f, 1.0f}, {0.0f, -130.0f});

    engine::Label& text = style::label(panel, "txt_textNotice", "", style::kFontSmall,
                                       {1280.0f, 430.0f}, style::kInkSoft, TextAlign::Left);
    style::place(text.element(), {0.5f, 0.5f}, {0.0f, 20.0f});

    engine::Button& link = style::button(panel, "btn_privacyPolicy",
                                         french ? "Politique de confidentialité" : "Privacy policy",
                                         {720.0f, 76.0f}, style::kBlue, style::kWhite);
    style::place(link.element(), {0.5f, 0.0f}, {0.0f, 200.0f});
    // The three handlers hold the component by reference, so it must live as long as the buttons
    // can be pressed. It sits on the screen element, which is an ancestor of all three.
    link.addSceneHandler([&consent] { consent._showPrivacyPolicy(); });

    engine::Button& yes = style::button(panel, "btn_yes", "CONTINUE", kAnswerButtonSize);
    style::place(yes.element(), {0.5f, 0.0f}, {230.0f, 85.0f});
    yes.addSceneHandler([&consent] { consent._accept(); });

    engine::Button& no = style::button(panel, "btn_no", "NO", kAnswerButtonSize, style::kPanelEdge);
    style::place(no.element(), {0.5f, 0.0f}, {-230.0f, 85.0f});
    no.addSceneHandler([&consent] { consent._refuse(); });

    consent.txt_notice = &notice;
    consent.txt_textNotice = &text;
    // btn_yes and btn_no point to the captions, not to the buttons: the component can change the
    // wording through them, while presses arrive through the handlers above.
    consent.btn_yes = &buttonCaption(yes);
    consent.btn_no = &buttonCaption(no);
    return consent;
}

} // namespace scene
