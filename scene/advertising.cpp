/*
 * Puts advertising on the canvas: the desktop ad network with its layer, the Advertisement
 * component with its settings, and the consent screen. The network and the layer work on the same
 * core, and the component ends up owning the network.
 */
#include "ads/advertisement.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "platform/ads/desktop_ad_network.h"
#include "scene/ads_screens.h"
#include "scene/screens.h"

#include <string>

namespace scene {

namespace {

void setAdUnits(Advertisement& ads, const engine::Config& config) {
    ads.admobAndroidIdBanner = config.getString("ads.admobAndroidIdBanner");
    ads.admobiOSIdBanner = config.getString("ads.admobiOSIdBanner");
    ads.admobAndroidIdInt = config.getString("ads.admobAndroidIdInt");
    ads.admobiOSIdInt = config.getString("ads.admobiOSIdInt");
    ads.admobAndroidVideo = config.getString("ads.admobAndroidVideo");
    ads.admobiOSVideo = config.getString("ads.admobiOSVideo");
}

} // namespace

void buildAdvertising(engine::Engine& engine, engine::Element& canvas) {
    engine::Services& services = engine.services();
    const engine::Config& config = services.config;

    auto network = std::make_unique<platform::ads::DesktopAdNetwork>(
        engine, desktopAdSettings(config, services.log));
    // Has to run before the network is moved into ads.sdk, because the move leaves this pointer
    // null and core() could no longer be reached through it.
    buildDesktopAdLayer(engine, canvas, network->core());

    engine::Element& manager = canvas.createChild("Advertisement");
    manager.setSizeDelta({0.0f, 0.0f});
    auto& ads = manager.addComponent<Advertisement>();
    setAdUnits(ads, config);
    ads.probeAddress = config.getString("ads.probeAddress");
    // Only a positive number replaces the timeout the component starts with; 0 or a negative one
    // leaves it alone. The ping interval below follows the same rule.
    if (config.getNumber("ads.probeTimeoutMs") > 0) {
        ads.probeTimeoutMs = static_cast<long>(config.getNumber("ads.probeTimeoutMs"));
    }
    if (config.getNumber("ads.pingInterval") > 0) {
        ads.pingInterval = static_cast<float>(config.getNumber("ads.pingInterval"));
    }
    ads.sdk = std::move(network);

    buildConsentScreen(engine, canvas);
}

} // namespace scene
