#include "engine/system_info.h"

#include <cctype>

namespace engine {

std::string languageCodeFromLocale(std::string_view locale) {
    // Territory, codeset and modifier follow the language: "ll_TT.codeset@modifier"; a
    // LANGUAGE-style list ("fr:en") starts with the preferred one.
    size_t end = locale.find_first_of("_-.@:");
    std::string_view language = locale.substr(0, end);
    if (language.size() < 2 || language.size() > 3) {
        return "";
    }
    std::string code;
    for (char c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return "";
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

} // namespace engine
