#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace rules {

// One tile of the double-six set, written "a-b" with a <= b as the set creates it.
struct Tile {
    int face1 = 0;
    int face2 = 0;

    friend auto operator<=>(const Tile&, const Tile&) = default;

    bool isDouble() const { return face1 == face2; }
    bool shows(int pips) const { return face1 == pips || face2 == pips; }

    // Value in half points, so that totals stay exact: faces, 2.5 per blank, doubled for a double.
    int halfPoints() const {
        int half = 2 * (face1 + face2);
        if (face1 == 0) {
            half += 5;
        }
        if (face2 == 0) {
            half += 5;
        }
        return isDouble() ? 2 * half : half;
    }

    std::string text() const { return std::to_string(face1) + "-" + std::to_string(face2); }

    // Only the written form the set creates is accepted: one digit, a dash, one digit, a <= b.
    static std::optional<Tile> parse(std::string_view written) {
        if (written.size() != 3 || written[1] != '-') {
            return std::nullopt;
        }
        const int a = written[0] - '0';
        const int b = written[2] - '0';
        if (a < 0 || a > 6 || b < 0 || b > 6 || a > b) {
            return std::nullopt;
        }
        return Tile{a, b};
    }
};

inline constexpr int kSetSize = 28;

// The set in creation order: 0-0, 0-1, ..., 0-6, 1-1, ..., 5-6, 6-6.
inline std::array<Tile, kSetSize> fullSet() {
    std::array<Tile, kSetSize> set{};
    int next = 0;
    for (int a = 0; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            set[next++] = Tile{a, b};
        }
    }
    return set;
}

// Position of the tile in creation order.
inline int creationIndex(Tile tile) {
    int index = 0;
    for (int a = 0; a < tile.face1; ++a) {
        index += 7 - a;
    }
    return index + tile.face2 - tile.face1;
}

} // namespace rules
