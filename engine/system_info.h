#pragma once

#include <optional>
#include <string>

namespace engine {

// The system language, read once at start-up by the back end (or set by --lang).
// French or not is all the game needs.
class SystemLanguage {
  public:
    explicit SystemLanguage(std::string languageCode) : code_(std::move(languageCode)) {}
    // Two-letter code in lower case ("fr", "en", "de", ...), "" when unknown.
    const std::string& code() const { return code_; }
    bool isFrench() const { return code_ == "fr"; }

  private:
    std::string code_;
};

} // namespace engine
