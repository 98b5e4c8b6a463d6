#pragma once

#include "tools/rules/tile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rules {

// A place where a tile may be laid: against `on`, joining line `line`.
struct Target {
    Tile on;
    int line = 0;

    friend bool operator==(const Target&, const Target&) = default;
};

// The table as the rules see it: hands in hand order, the boneyard, the lines and open ends.
class Table {
  public:
    static constexpr int kNoEnd = 7;

    explicit Table(const std::vector<std::vector<Tile>>& deal) : hands_(deal) {
        for (Tile tile : fullSet()) {
            if (holder(tile) < 0) {
                boneyard_.push_back(tile);
            }
        }
    }

    const std::vector<Tile>& hand(int seat) const { return hands_[seat]; }
    int seatCount() const { return static_cast<int>(hands_.size()); }
    const std::vector<Tile>& boneyard() const { return boneyard_; }
    const std::array<std::vector<Tile>, 4>& roads() const { return roads_; }
    const std::array<int, 4>& ends() const { return ends_; }
    const std::optional<Tile>& opening() const { return opening_; }

    bool fits(Tile tile) const {
        return std::any_of(ends_.begin(), ends_.end(), [&](int end) { return tile.shows(end); });
    }

    bool canPlay(int seat) const {
        return std::any_of(hands_[seat].begin(), hands_[seat].end(),
                           [&](Tile tile) { return fits(tile); });
    }

    bool anySeatCanPlay() const {
        for (int seat = 0; seat < seatCount(); ++seat) {
            if (canPlay(seat)) {
                return true;
            }
        }
        return false;
    }

    bool boneyardFits() const {
        return std::any_of(boneyard_.begin(), boneyard_.end(),
                           [&](Tile tile) { return fits(tile); });
    }

    // Every place the tile may go. A line that is still empty starts at the opening tile: after a
    // double, line 0 before line 1 (both ends show the double's value); after a tile that is not
    // a double, each line continues from the face on its side, line 0 from face1 and line 1 from
    // face2, in whichever order they are reached.
    std::vector<Target> targetsFor(Tile tile) const {
        std::vector<Target> targets;
        if (!opening_) {
            return targets;
        }
        for (int line = 0; line < 2; ++line) {
            if (!tile.shows(ends_[line])) {
                continue;
            }
            if (!roads_[line].empty()) {
                targets.push_back({roads_[line].back(), line});
            } else if (!opening_->isDouble() || line == 0 || !roads_[0].empty()) {
                targets.push_back({*opening_, line});
            }
        }
        return targets;
    }

    int holder(Tile tile) const {
        for (int seat = 0; seat < seatCount(); ++seat) {
            if (holds(seat, tile)) {
                return seat;
            }
        }
        return -1;
    }

    bool holds(int seat, Tile tile) const {
        return std::find(hands_[seat].begin(), hands_[seat].end(), tile) != hands_[seat].end();
    }

    bool inBoneyard(Tile tile) const {
        return std::find(boneyard_.begin(), boneyard_.end(), tile) != boneyard_.end();
    }

    std::string whereIs(Tile tile) const {
        if (const int seat = holder(tile); seat >= 0) {
            return "in seat " + std::to_string(seat) + "'s hand";
        }
        if (inBoneyard(tile)) {
            return "in the boneyard";
        }
        return "on the board";
    }

    std::string endsText() const {
        std::string text;
        for (int end : ends_) {
            text += (text.empty() ? "" : " ") + std::to_string(end);
        }
        return "[" + text + "]";
    }

    int handHalfPoints(int seat) const {
        int total = 0;
        for (Tile tile : hands_[seat]) {
            total += tile.halfPoints();
        }
        return total;
    }

    void open(int seat, Tile tile) {
        take(hands_[seat], tile);
        opening_ = tile;
        ends_[0] = tile.face1;
        ends_[1] = tile.face2;
    }

    // The face that matched goes against the line; the other one becomes its open end.
    void lay(int seat, Tile tile, int line) {
        take(hands_[seat], tile);
        ends_[line] = tile.face1 == ends_[line] ? tile.face2 : tile.face1;
        roads_[line].push_back(tile);
    }

    void draw(int seat, Tile tile) {
        take(boneyard_, tile);
        hands_[seat].push_back(tile);
    }

  private:
    static void take(std::vector<Tile>& from, Tile tile) {
        from.erase(std::find(from.begin(), from.end(), tile));
    }

    std::vector<std::vector<Tile>> hands_;
    std::vector<Tile> boneyard_;
    std::array<std::vector<Tile>, 4> roads_;
    std::array<int, 4> ends_{kNoEnd, kNoEnd, kNoEnd, kNoEnd};
    std::optional<Tile> opening_;
};

} // namespace rules
