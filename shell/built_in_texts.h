#pragma once

#include <span>
#include <string_view>

// The English texts compiled into the game, so the screens stay readable when the translations
// resource is missing or broken.
struct BuiltInText {
    size_t number;
    std::string_view text;
};

// Every text number the game shows, with its English text.
std::span<const BuiltInText> builtInEnglishTexts();
