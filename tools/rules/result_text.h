#pragma once

#include <string>
#include <vector>

namespace rules {

// The result label's text, rebuilt from the rules: a domino round shows the winner's name; a
// blocked round one line per seat, "name : total" and "pts" with a line break, totals written
// without trailing zeros (values are multiples of one half, so 7 or 12.5).
class ResultText {
  public:
    static std::string points(int halfPoints) {
        std::string text = std::to_string(halfPoints / 2);
        if (halfPoints % 2 != 0) {
            text += ".5";
        }
        return text;
    }

    struct SeatTotal {
        std::string name;
        int halfPoints = 0;
    };

    static std::string blocked(const std::vector<SeatTotal>& seats) {
        std::string text;
        for (const auto& seat : seats) {
            text += seat.name + " : " + points(seat.halfPoints) + "pts\n";
        }
        return text;
    }
};

} // namespace rules
