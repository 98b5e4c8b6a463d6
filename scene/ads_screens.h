#pragma once

#include "platform/ads/desktop_ad_settings.h"

#include <memory>

namespace engine {
class Config;
class Element;
class Engine;
class Log;
} // namespace engine

namespace platform::ads {
class DesktopAdCore;
class DesktopAdLayer;
} // namespace platform::ads

class adsPrivacyPolicy;

namespace scene {

// The desktop ad network's settings from the "ads" configuration area; a bad value is logged
// and its default kept.
platform::ads::DesktopAdSettings desktopAdSettings(const engine::Config& config, engine::Log& log);

// The layer that shows the desktop network's banner and full-screen ads over the game.
platform::ads::DesktopAdLayer&
buildDesktopAdLayer(engine::Engine& engine, engine::Element& canvas,
                    std::shared_ptr<platform::ads::DesktopAdCore> core);

// The personalised-ads consent screen "PrivacyPolicy" (it hides itself at creation).
adsPrivacyPolicy& buildConsentScreen(engine::Engine& engine, engine::Element& canvas);

} // namespace scene
