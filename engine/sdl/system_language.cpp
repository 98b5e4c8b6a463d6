/*
 * Reduces the first of SDL's preferred locales to a language code, ignoring the rest.
 */
#include "engine/sdl/system_language.h"

#include "engine/system_info.h"

#include <SDL.h>

namespace engine::sdl {

std::string detectSystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        return "";
    }
    std::string code;
    // SDL ends the list with a null language, so an empty list stops here.
    if (locales[0].language != nullptr) {
        code = languageCodeFromLocale(locales[0].language);
    }
    SDL_free(locales);
    return code;
}

} // namespace engine::sdl
