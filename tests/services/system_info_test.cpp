/*
 * Checks how a locale name is cut down to a lower-case language code, and that a SystemLanguage
 * reports French for the code "fr" but not for "en" or an empty code.
 */
#include "engine/system_info.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageCodeFromLocale, TakesTheLanguagePartOfALocaleName) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // Two or three letters before the separator make a code, so "fil" passes, while "f", "french"
    // and "f1" give an empty one.
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr"},
        {"fr_CA", "fr"},
        {"fr", "fr"},
        {"FR_fr", "fr"},
        {"fr-BE", "fr"},
        {"de_DE@euro", "de"},
        {"en_US:fr", "en"},
        {"fil_PH", "fil"},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
        {"C.UTF-8", ""},
        {"f", ""},
        {"french", ""},
        {"f1_FR", ""},
        {"_FR", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::languageCodeFromLocale(c.locale), c.code) << c.locale;
    }
}

TEST(SystemLanguage, OnlyFrenchIsFrench) {
    EXPECT_TRUE(engine::SystemLanguage(engine::languageCodeFromLocale("fr_FR.UTF-8")).isFrench());
    EXPECT_FALSE(engine::SystemLanguage("en").isFrench());
    EXPECT_FALSE(engine::SystemLanguage("").isFrench());
}

} // namespace
