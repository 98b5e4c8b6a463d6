/*
 * Builds the elements of the desktop ad network's layer: a banner strip along the bottom and a
 * full-screen ad with its card and close button. buildDesktopAdLayer picks the language, creates
 * the DesktopAdLayer component and passes it down to the functions that build the parts, which
 * store in it pointers to the elements it has to reach later. The labels for the ad unit, the
 * personalisation and the countdown start empty. The layer also takes a share in the core that the
 * caller passes in.
 */
#include "engine/element.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "platform/ads/desktop_ad_core.h"
#include "platform/ads/desktop_ad_layer.h"
#include "scene/ads_screens.h"
#include "scene/style.h"

namespace scene {

namespace {

using engine::Color;
using engine::Element;
using engine::TextAlign;
using engine::Vec2;
using platform::ads::DesktopAdLayer;

// The ad network's own look, unlike the game's, so nobody takes an ad for part of the game.
constexpr Color kAdBackdrop{8, 10, 24, 235};
constexpr Color kAdCard{34, 46, 112, 255};
constexpr Color kAdAccent{255, 196, 0, 255};
constexpr Color kAdStrip{22, 24, 38, 255};
constexpr Color kAdText{240, 242, 255, 255};
constexpr Color kAdTextSoft{170, 178, 220, 255};
constexpr float kBannerHeight = 110.0f;
constexpr Vec2 kCardSize{1320.0f, 820.0f};

// The wordings of one language. The two tables below fill the members by position, so a member
// added or moved here needs the same change in both of them.
struct AdTexts {
    const char* badge;
    const char* bannerHeadline;
    const char* headline;
    const char* body;
    const char* callToAction;
    const char* close;
    const char* personalised;
    const char* nonPersonalised;
    // Contains the placeholder {seconds}, which is handed to the layer unreplaced, so both
    // languages must spell it the same way.
    const char* rewardIn;
    const char* rewardEarned;
};

constexpr AdTexts kEnglish{
    "Ad",
    "Test banner from the desktop ad network",
    "Test ad",
    "This is how a full-screen ad looks in the desktop build. Close it to go back to the game.",
    "Learn more",
    "Close",
    "Personalised ad",
    "Non-personalised ad",
    "Reward in {seconds} s",
    "Reward earned: you can close the ad",
};

constexpr AdTexts kFrench{
    "Publicité",
    "Bannière de test du réseau publicitaire de bureau",
    "Annonce de test",
    "Voici à quoi ressemble une annonce plein écran dans la version de bureau. Fermez-la pour "
    "revenir au jeu.",
    "En savoir plus",
    "Fermer",
    "Annonce personnalisée",
    "Annonce non personnalisée",
    "Récompense dans {seconds} s",
    "Récompense obtenue : vous pouvez fermer l'annonce",
};

// The caption gets no size of its own; fill fits it to the box, so the callers can ask for badges
// of different sizes.
engine::Image& badge(Element& parent, const AdTexts& texts, Vec2 size, int fontSize) {
    engine::Image& box = style::rect(parent, "AdBadge", size, kAdAccent, 10.0f);
    box.raycastTarget = false;
    engine::Label& text = style::label(box.element(), "Text", texts.badge, fontSize, {0.0f, 0.0f},
                                       style::kInk, TextAlign::Center, true);
    style::fill(text.element());
    return box;
}

void buildBanner(DesktopAdLayer& layer, Element& root, const AdTexts& texts) {
    // The width of 0 is relative to the anchors: they span the parent from x = 0 to 1, so the
    // strip becomes as wide as the parent. With the pivot on its lower edge it rises 110 units
    // from the parent's bottom.
    engine::Image& strip = style::rect(root, "Banner", {0.0f, kBannerHeight}, kAdStrip);
    Element& banner = strip.element();
    banner.setAnchorMin({0.0f, 0.0f});
    banner.setAnchorMax({1.0f, 0.0f});
    banner.setPivot({0.5f, 0.0f});
    banner.setAnchoredPosition({0.0f, 0.0f});

    engine::Image& mark = badge(banner, texts, {150.0f, 56.0f}, style::kFontSmall);
    mark.element().setAnchors({0.0f, 0.5f});
    mark.element().setPivot({0.0f, 0.5f});
    mark.element().setAnchoredPosition({24.0f, 0.0f});

    engine::Label& headline =
        style::label(banner, "Headline", texts.bannerHeadline, style::kFontBody, {1200.0f, 50.0f},
                     kAdText, TextAlign::Left, true);
    // The position is that of the label's centre: the left edge at 200 plus half the width of
    // 1200. The badge ends at 24 + 150 = 174, which leaves a gap of 26.
    style::place(headline.element(), {0.0f, 0.5f}, {200.0f + 600.0f, 18.0f});
    engine::Label& unit = style::label(banner, "AdUnit", "", style::kFontSmall, {1200.0f, 36.0f},
                                       kAdTextSoft, TextAlign::Left);
    style::place(unit.element(), {0.0f, 0.5f}, {200.0f + 600.0f, -26.0f});

    layer.banner = &banner;
    layer.bannerText = &unit;
}

void buildRewardPanel(DesktopAdLayer& layer, Element& card) {
    engine::Image& panel = style::rect(card, "Reward", {760.0f, 70.0f}, kAdStrip, 16.0f);
    panel.raycastTarget = false;
    // With its centre at 95 and a height of 70 the panel covers 60 to 130 above the card's bottom,
    // clear of the ad unit's line, which ends at 26 + 17 = 43.
    style::place(panel.element(), {0.5f, 0.0f}, {0.0f, 95.0f});
    engine::Label& countdown = style::label(panel.element(), "Countdown", "", style::kFontBody,
                                            {0.0f, 0.0f}, kAdAccent, TextAlign::Center, true);
    style::fill(countdown.element(), 8.0f);
    layer.rewardPanel = &panel.element();
    layer.countdownText = &countdown;
}

void buildCard(DesktopAdLayer& layer, Element& screen, const AdTexts& texts) {
    engine::Image& cardImage = style::rect(screen, "Creative", kCardSize, kAdCard, 32.0f);
    // The card does not catch taps, so they go on to the backdrop behind it. The call to action
    // below is likewise a plain image without a handler.
    cardImage.raycastTarget = false;
    Element& card = cardImage.element();

    engine::Image& mark = badge(card, texts, {230.0f, 64.0f}, style::kFontButton);
    style::place(mark.element(), {0.0f, 1.0f}, {150.0f, -56.0f});

    engine::Label& headline = style::label(card, "Headline", texts.headline, style::kFontTitle,
                                           {1100.0f, 110.0f}, kAdText, TextAlign::Center, true);
    style::place(headline.element(), {0.5f, 0.5f}, {0.0f, 230.0f});

    // A few tiles as the creative's picture.
    for (int i = 0; i < 3; ++i) {
        engine::Image& tile =
            style::rect(card, "Tile" + std::to_string(i), {110.0f, 210.0f}, style::kWhite, 14.0f);
        tile.raycastTarget = false;
        // The tiles fan out: i = 0, 1 and 2 give x = -170, 0 and 170, with rotations of -12, 0 and
        // 12 degrees.
        style::place(tile.element(), {0.5f, 0.5f}, {-170.0f + 170.0f * i, 60.0f});
        tile.element().setLocalRotation(-12.0f + 12.0f * i);
        engine::Image& line = style::rect(tile.element(), "Line", {90.0f, 6.0f}, style::kInk);
        line.raycastTarget = false;
    }

    engine::Label& body =
        style::label(card, "Body", texts.body, style::kFontBody, {1100.0f, 100.0f}, kAdText);
    style::place(body.element(), {0.5f, 0.5f}, {0.0f, -120.0f});

    engine::Image& action = style::rect(card, "CallToAction", {420.0f, 84.0f}, kAdAccent, 18.0f);
    action.raycastTarget = false;
    style::place(action.element(), {0.5f, 0.5f}, {0.0f, -225.0f});
    engine::Label& actionText =
        style::label(action.element(), "Text", texts.callToAction, style::kFontButton, {0.0f, 0.0f},
                     style::kInk, TextAlign::Center, true);
    style::fill(actionText.element());

    engine::Label& unit = style::label(card, "AdUnit", "", style::kFontSmall, {900.0f, 34.0f},
                                       kAdTextSoft, TextAlign::Left);
    // The left edge lies at 480 - 450 = 30 from the card's side, and the personalisation text
    // mirrors it on the right with 280 - 250 = 30.
    style::place(unit.element(), {0.0f, 0.0f}, {480.0f, 26.0f});
    engine::Label& personalisation = style::label(card, "Personalisation", "", style::kFontSmall,
                                                  {500.0f, 34.0f}, kAdTextSoft, TextAlign::Right);
    style::place(personalisation.element(), {1.0f, 0.0f}, {-280.0f, 26.0f});

    buildRewardPanel(layer, card);
    layer.adUnitText = &unit;
    layer.personalisationText = &personalisation;
}

void buildFullScreen(DesktopAdLayer& layer, Element& root, const AdTexts& texts) {
    // The backdrop takes every tap, so nothing of the game can be pressed under the ad.
    engine::Image& backdrop = style::rect(root, "FullScreen", {0.0f, 0.0f}, kAdBackdrop);
    style::fill(backdrop.element());
    Element& screen = backdrop.element();
    buildCard(layer, screen, texts);

    engine::Button& close =
        style::button(screen, "Close", texts.close, {240.0f, 90.0f}, kAdText, style::kInk);
    style::place(close.element(), {1.0f, 1.0f}, {-160.0f, -75.0f});
    // The handler checks no state of its own, so any rule about when an ad may be closed belongs
    // in the layer's close().
    close.addSceneHandler([&layer] { layer.close(); });

    layer.fullScreen = &screen;
}

} // namespace

DesktopAdLayer& buildDesktopAdLayer(engine::Engine& engine, Element& canvas,
                                    std::shared_ptr<platform::ads::DesktopAdCore> core) {
    // Both tables have static storage, so the reference, and the pointers taken from it, stay
    // valid after this function returns.
    const AdTexts& texts = engine.services().language.isFrench() ? kFrench : kEnglish;
    Element& root = canvas.createChild("AdLayer");
    style::fill(root);
    auto& layer = root.addComponent<DesktopAdLayer>();
    // Must stay ahead of the next line: the move leaves the parameter null, and reading the
    // settings through it would then fail.
    layer.rewardSeconds = core->settings().rewardSeconds;
    layer.core = std::move(core);
    // The layer receives just the texts that depend on the ad being shown. The fixed ones go
    // straight into their labels while the parts are built.
    layer.textPersonalised = texts.personalised;
    layer.textNonPersonalised = texts.nonPersonalised;
    layer.textRewardIn = texts.rewardIn;
    layer.textRewardEarned = texts.rewardEarned;
    buildBanner(layer, root, texts);
    buildFullScreen(layer, root, texts);
    return layer;
}

} // namespace scene
