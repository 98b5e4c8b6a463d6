#pragma once

#include <string_view>

namespace platform::android {

// Android's package-name syntax: two or more dot-separated segments, each an ASCII letter
// followed by letters, digits or underscores ("com.example.game"); at most 255 characters.
bool isPackageName(std::string_view text);

} // namespace platform::android
