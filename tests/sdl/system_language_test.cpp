/*
 * Checks which language code is detected from the LANG and LANGUAGE environment variables. A guard
 * object saves both variables, sets them for each row of a table, and puts them back when the test
 * ends. The environment belongs to the whole process, so without that step later tests would see
 * the last row's values.
 */
#include "engine/sdl/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Puts LANG and LANGUAGE back as they were.
class LocaleEnvironment {
  public:
    LocaleEnvironment() : lang_(save("LANG")), language_(save("LANGUAGE")) {}
    ~LocaleEnvironment() {
        restore("LANG", lang_);
        restore("LANGUAGE", language_);
    }
    // A null pointer removes the variable, which is not the same as setting it to an empty string.
    void set(const char* lang, const char* language) {
        restore("LANG", lang ? std::optional<std::string>(lang) : std::nullopt);
        restore("LANGUAGE", language ? std::optional<std::string>(language) : std::nullopt);
    }

  private:
    // Copies the text at once, because the pointer from getenv may stop being valid when the
    // variable is changed.
    static std::optional<std::string> save(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            // The 1 tells setenv to overwrite a value that is already there.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::optional<std::string> lang_, language_;
};

TEST(SystemLanguage, ReadsTheLanguageOfTheUsersLocale) {
    struct Case {
        const char* lang;
        const char* language;
        const char* expected;
    };
    // Territory and encoding are dropped, so "fr_FR.UTF-8" and "fr_CA" both give "fr". LANGUAGE is
    // null in each row, which clears any value inherited from the developer's shell.
    const Case cases[] = {
        {"fr_FR.UTF-8", nullptr, "fr"},
        {"fr_CA", nullptr, "fr"},
        {"en_GB.UTF-8", nullptr, "en"},
        {"de_DE.UTF-8", nullptr, "de"},
        // No locale at all must read as "not French".
        {"C.UTF-8", nullptr, ""},
        {nullptr, nullptr, ""},
    };
    LocaleEnvironment environment;
    for (const auto& c : cases) {
        environment.set(c.lang, c.language);
        EXPECT_EQ(engine::sdl::detectSystemLanguage(), c.expected)
            << "LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

} // namespace
