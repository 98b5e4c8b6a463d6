#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The language part of a locale name, in lower case: "fr_FR.UTF-8" and "fr-CA" give "fr".
// "C", "POSIX", "" and anything that does not start with a 2- or 3-letter code give "".
std::string languageCodeFromLocale(std::string_view locale);

} // namespace engine
