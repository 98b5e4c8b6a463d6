#pragma once

#include "tools/rules/tile.h"

#include <algorithm>
#include <vector>

namespace rules {

// Which tile opens a round. The doubles are sought in the order the set is kept in: creation order
// (six-six first, blank-blank last) until a round in which no double was dealt sorts the set by
// value, which stays for the rest of the run (then the blank-blank comes before two-two and
// one-one). That sorted round opens with the lowest-valued tile dealt; equal values have no order.
class OpeningRule {
  public:
    enum class Order { Creation, ByValue, Unknown };

    Order order() const { return order_; }

    void startRun() { order_ = Order::Creation; }

    // A round that could not be read may have sorted the set.
    void loseTrack() {
        if (order_ == Order::Creation) {
            order_ = Order::Unknown;
        }
    }

    void finishRound(const std::vector<std::vector<Tile>>& deal) {
        if (!anyDouble(deal)) {
            order_ = Order::ByValue;
        }
    }

    // The tiles that may open a round with this deal.
    std::vector<Tile> candidates(const std::vector<std::vector<Tile>>& deal) const {
        std::vector<Tile> dealt;
        for (const auto& hand : deal) {
            dealt.insert(dealt.end(), hand.begin(), hand.end());
        }
        std::vector<Tile> doubles;
        std::copy_if(dealt.begin(), dealt.end(), std::back_inserter(doubles),
                     [](Tile tile) { return tile.isDouble(); });
        std::vector<Tile> result;
        if (doubles.empty()) {
            const auto lowest = std::min_element(dealt.begin(), dealt.end(), byValue);
            if (lowest != dealt.end()) {
                std::copy_if(dealt.begin(), dealt.end(), std::back_inserter(result),
                             [&](Tile tile) { return tile.halfPoints() == lowest->halfPoints(); });
            }
            return result;
        }
        if (order_ != Order::ByValue) {
            result.push_back(*std::max_element(doubles.begin(), doubles.end()));
        }
        if (order_ != Order::Creation) {
            const Tile highest = *std::max_element(doubles.begin(), doubles.end(), byValue);
            if (result.empty() || result.front() != highest) {
                result.push_back(highest);
            }
        }
        return result;
    }

  private:
    static bool byValue(Tile a, Tile b) { return a.halfPoints() < b.halfPoints(); }

    static bool anyDouble(const std::vector<std::vector<Tile>>& deal) {
        return std::any_of(deal.begin(), deal.end(), [](const auto& hand) {
            return std::any_of(hand.begin(), hand.end(), [](Tile tile) { return tile.isDouble(); });
        });
    }

    Order order_ = Order::Creation;
};

} // namespace rules
