/*
 * Checks package-name syntax in one pass over the text, without asking whether such a package
 * exists.
 */
#include "platform/android/package_name.h"

namespace platform::android {

namespace {

// Longer than any package a store accepts; keeps a hostile feed's names out of addresses.
constexpr size_t kMaxPackageLength = 255;

// Plain ranges instead of isalpha, whose answer depends on the locale and which is undefined for
// negative char values.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool isPackageName(std::string_view text) {
    if (text.empty() || text.size() > kMaxPackageLength) {
        return false;
    }
    int segments = 0;
    bool atSegmentStart = true;
    for (char c : text) {
        if (atSegmentStart) {
            if (!isAsciiLetter(c)) {
                return false;
            }
            atSegmentStart = false;
            ++segments;
        } else if (c == '.') {
            atSegmentStart = true;
        } else if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_') {
            return false;
        }
    }
    // "com.example" passes with two segments; "game" has one, and "com." ends still waiting for a
    // segment to start.
    return !atSegmentStart && segments >= 2;
}

} // namespace platform::android
