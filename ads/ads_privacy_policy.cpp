/*
 * Shows a consent notice in French or English, stores the answer and opens the privacy policy.
 * start completes privacyPolicyLink in place, so it has to run once before the link is used; a
 * second run would append the ending twice. Both answers hide the element even when there are no
 * settings to write to.
 */
#include "ads/ads_privacy_policy.h"

#include "engine/element.h"
#include "engine/services.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kAnswerKey = "ShowPersonalizedAds";

// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void adsPrivacyPolicy::awake() {
    _refuse();
}

void adsPrivacyPolicy::start() {
    const bool french = services().language.isFrench();
    const std::string suffix = french ? "Fr" : "En";
    // A link ending in "/policy" becomes "/policyFr.pdf" or "/policyEn.pdf".
    privacyPolicyLink += suffix + ".pdf";
    if (french) {
        if (btn_yes != nullptr) {
            btn_yes->setText("CONTINUER");
        }
        if (btn_no != nullptr) {
            btn_no->setText("NON");
        }
    }
    loadInto(txt_notice, "txt_notice" + suffix);
    loadInto(txt_textNotice, "txt_text" + suffix);
    if (services().settings && services().settings->getInt(kAnswerKey, -1) != -1) {
        element().setActive(false);
    }
}

// A missing text is logged even when the label is null, and it clears whatever the label showed
// before.
void adsPrivacyPolicy::loadInto(engine::Label* label, const std::string& resource) {
    std::optional<std::string> text;
    if (services().resources) {
        text = services().resources->loadText(resource);
    }
    if (!text) {
        services().log.warning("Consent screen: text resource \"" + resource +
                               "\" is missing; its label stays empty");
    }
    if (label != nullptr) {
        label->setText(text.value_or(""));
    }
}

void adsPrivacyPolicy::_accept() {
    if (services().settings) {
        services().settings->setInt(kAnswerKey, 1);
    }
    element().setActive(false);
}

void adsPrivacyPolicy::_refuse() {
    if (services().settings) {
        services().settings->setInt(kAnswerKey, 0);
    }
    element().setActive(false);
}

void adsPrivacyPolicy::_showPrivacyPolicy() {
    if (!services().reachability.reachable() || !services().urlOpener) {
        return;
    }
    if (!isAllowedLink(privacyPolicyLink, privacyPolicyHost)) {
        services().log.warning("Consent screen: privacy-policy address \"" + privacyPolicyLink +
                               "\" is not an https address on " + privacyPolicyHost +
                               "; not opened");
        return;
    }
    services().urlOpener->open(privacyPolicyLink);
}

bool adsPrivacyPolicy::isAllowedLink(const std::string& url, const std::string& host) {
    const std::string scheme = "https://";
    if (host.empty() || lowered(url.substr(0, scheme.size())) != scheme) {
        return false;
    }
    // Backslashes are refused because some URL parsers read them as slashes and would see another
    // host than this check does.
    auto bad = [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; };
    if (std::any_of(url.begin(), url.end(), bad)) {
        return false;
    }
    // Without a delimiter authorityEnd is npos and substr simply takes the rest; the return below
    // then refuses the link, since a slash must follow the host.
    const auto authorityEnd = url.find_first_of("/?#", scheme.size());
    const std::string authority = url.substr(scheme.size(), authorityEnd - scheme.size());
    // The whole authority is compared, so "user@host" and "host:443" both differ from "host".
    return authorityEnd != std::string::npos && url[authorityEnd] == '/' &&
           lowered(authority) == lowered(host);
}
