#pragma once

#include "engine/component.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

// The personalised-ads consent screen: a notice, an explanation, a link to the privacy policy
// and two buttons. The answer is stored under "ShowPersonalizedAds" (1 accepted, 0 refused).
class adsPrivacyPolicy : public engine::Component {
  public:
    std::string privacyPolicyLink;
    engine::Label* txt_notice = nullptr;
    engine::Label* txt_textNotice = nullptr;
    engine::Label* btn_yes = nullptr;
    engine::Label* btn_no = nullptr;
    // Set by the scene: the only host that the link may open.
    std::string privacyPolicyHost;

    void awake() override;
    void start() override;

    void _accept();
    void _refuse();
    void _showPrivacyPolicy();

    // An https address on `host` exactly: no other scheme, port, user name or host.
    static bool isAllowedLink(const std::string& url, const std::string& host);

  private:
    void loadInto(engine::Label* label, const std::string& resource);
};
