#pragma once

#include <string>

namespace engine::sdl {

// The user's preferred language as a two-letter lower-case code ("fr", "en", ...); "" when the
// system names none (SDL reports no locale for LANG=C, which must read as "not French").
std::string detectSystemLanguage();

} // namespace engine::sdl
