#pragma once

// Checks one line of the round report against the rules of the game, by replaying its moves
// from the deal: every tile accounted for once, every play legal where it was laid, draws from
// the front of the boneyard, and a result that matches the hands left.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace report_rules {

using nlohmann::json;

struct Tile {
    int a = 0, b = 0;
    bool isDouble() const { return a == b; }
    bool fits(int end) const { return a == end || b == end; }
    float value() const {
        float v = static_cast<float>(a + b) + (a == 0 ? 2.5f : 0.0f) + (b == 0 ? 2.5f : 0.0f);
        return isDouble() ? v * 2.0f : v;
    }
};

inline Tile parse(const json& name) {
    Tile t;
    std::sscanf(name.get<std::string>().c_str(), "%d-%d", &t.a, &t.b);
    return t;
}

inline std::string points(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Turns go round the table: a seat draws at most once, then plays or passes; with the replay
// on, a seat that laid a double goes on (or its turn ends without a word when it cannot). A
// seat that opens with a double and cannot follow it draws while the next seat's turn runs.
inline std::string checkTurns(const json& moves, int seats, bool replay) {
    if (moves.empty()) {
        return "no opening";
    }
    int opener = moves[0]["seat"];
    bool openerMayDraw = replay && parse(moves[0]["play"]).isDouble();
    int current = (opener + 1) % seats;
    bool drew = false;
    bool mayGoOn = false; // the current seat laid a double with the replay on
    for (size_t i = 1; i < moves.size(); ++i) {
        const json& m = moves[i];
        int s = m["seat"];
        std::string where = "move " + std::to_string(i) + " " + m.dump() + ": ";
        if (s != current && mayGoOn && s == (current + 1) % seats) {
            // The replay ended without a move: nothing fitted and the boneyard was empty.
            current = s;
            drew = false;
            mayGoOn = false;
        }
        // The opener's replay draw comes right after the opening, and ends no turn.
        if (s == opener && s != current && m.contains("draw") && openerMayDraw && i == 1) {
            openerMayDraw = false;
            continue;
        }
        if (s != current) {
            return where + "out of turn (seat " + std::to_string(current) + " was on)";
        }
        if (m.contains("draw")) {
            if (drew) {
                return where + "a second draw in one turn";
            }
            drew = true;
            continue;
        }
        if (m.contains("play") && replay && parse(m["play"]).isDouble()) {
            mayGoOn = true;
            drew = false;
            continue;
        }
        current = (current + 1) % seats;
        drew = false;
        mayGoOn = false;
    }
    return "";
}

// "" when the line keeps every rule, otherwise the first rule it breaks.
inline std::string check(const json& round, int expectedRound, int seats) {
    const std::set<std::string> members{"round",    "seed",   "replay",  "startNum", "seats",
                                        "deal",     "moves",  "opening", "roads",    "end",
                                        "boneyard", "result", "winner",  "label",    "frames"};
    std::set<std::string> present;
    for (auto it = round.begin(); it != round.end(); ++it) {
        present.insert(it.key());
    }
    if (present != members) {
        return "members differ from the report's";
    }
    if (round["round"] != expectedRound) {
        return "round number " + round["round"].dump();
    }
    int startNum = round["startNum"];
    if (startNum != (seats > 2 ? 7 : 10) || round["seats"].size() != static_cast<size_t>(seats)) {
        return "seats or hand size";
    }
    bool replay = round["replay"] == 1;

    // Everything in one place: the tiles seen, each once.
    std::multiset<std::string> all;
    for (const json& seat : round["seats"]) {
        for (const json& t : seat["hand"])
            all.insert(t);
    }
    for (const json& road : round["roads"]) {
        for (const json& t : road)
            all.insert(t);
    }
    for (const json& t : round["boneyard"])
        all.insert(t);
    all.insert(round["opening"].get<std::string>());
    if (all.size() != 28 || std::set<std::string>(all.begin(), all.end()).size() != 28) {
        return "the 28 tiles are not each in one place at the end";
    }

    std::vector<std::vector<std::string>> hands;
    for (const json& dealt : round["deal"]) {
        if (dealt.size() != static_cast<size_t>(startNum)) {
            return "a hand of the deal has the wrong size";
        }
        hands.push_back(dealt.get<std::vector<std::string>>());
    }
    std::vector<std::string> drawn;
    std::array<std::vector<std::string>, 4> roads;
    std::array<int, 4> end{7, 7, 7, 7};
    std::string opening;
    const json& moves = round["moves"];
    for (size_t i = 0; i < moves.size(); ++i) {
        const json& m = moves[i];
        size_t s = m["seat"];
        auto& hand = hands.at(s);
        std::string where = "move " + std::to_string(i) + " " + m.dump() + ": ";
        if (m.contains("draw")) {
            drawn.push_back(m["draw"]);
            hand.push_back(m["draw"]);
        } else if (m.contains("pass")) {
            for (const std::string& t : hand) {
                if (parse(t).fits(end[0]) || parse(t).fits(end[1])) {
                    return where + "passes holding a tile that fits";
                }
            }
        } else {
            std::string played = m["play"];
            auto held = std::find(hand.begin(), hand.end(), played);
            if (held == hand.end()) {
                return where + "plays a tile it does not hold";
            }
            hand.erase(held);
            Tile t = parse(played);
            if (i == 0) {
                if (!m["on"].is_null() || !m["line"].is_null() || played != round["opening"]) {
                    return where + "is not the opening";
                }
                opening = played;
                end[0] = t.a;
                end[1] = t.b;
                continue;
            }
            int line = m["line"];
            if (line > 1) {
                return where + "joins line " + std::to_string(line);
            }
            std::string on = roads[line].empty() ? opening : roads[line].back();
            if (m["on"] != on) {
                return where + "is not laid at the far end of its line";
            }
            if (!t.fits(end[line])) {
                return where + "does not fit the open end " + std::to_string(end[line]);
            }
            end[line] = t.isDouble() || t.a != end[line] ? t.a : t.b;
            roads[line].push_back(played);
        }
    }
    if (std::string order = checkTurns(moves, seats, replay); !order.empty()) {
        return order;
    }

    // The state the moves lead to is the state reported.
    for (int s = 0; s < seats; ++s) {
        if (round["seats"][s]["hand"].get<std::vector<std::string>>() != hands[s]) {
            return "the hand of seat " + std::to_string(s) + " is not what the moves leave";
        }
    }
    for (int l = 0; l < 4; ++l) {
        if (round["roads"][l].get<std::vector<std::string>>() != roads[l]) {
            return "line " + std::to_string(l) + " is not what the moves leave";
        }
    }
    if (round["end"].get<std::array<int, 4>>() != end) {
        return "open ends are not what the moves leave";
    }
    std::set<std::string> start(drawn.begin(), drawn.end());
    for (const json& t : round["boneyard"])
        start.insert(t);
    for (const auto& dealt : round["deal"]) {
        for (const json& t : dealt)
            start.insert(t);
    }
    if (start.size() != 28) {
        return "deal, draws and boneyard are not the 28 tiles";
    }

    // The result.
    std::string label;
    if (round["result"] == "domino") {
        const json& winner = round["winner"];
        bool found = false;
        for (const json& seat : round["seats"]) {
            found = found || (seat["name"] == winner && seat["hand"].empty());
        }
        if (!found || round["label"] != winner) {
            return "the winner did not empty its hand, or the label does not name it";
        }
        return "";
    }
    if (round["result"] != "blocked" || !round["winner"].is_null()) {
        return "result";
    }
    for (const json& seat : round["seats"]) {
        float total = 0.0f;
        for (const json& t : seat["hand"]) {
            total += parse(t).value();
            if (parse(t).fits(end[0]) || parse(t).fits(end[1])) {
                return "blocked while a hand holds a tile that fits";
            }
        }
        if (std::fabs(seat["points"].get<float>() - total) > 1e-3f) {
            return "points of " + seat["name"].get<std::string>();
        }
        label += seat["name"].get<std::string>() + " : " + points(total) + "pts\n";
    }
    for (const json& t : round["boneyard"]) {
        if (parse(t).fits(end[0]) || parse(t).fits(end[1])) {
            return "blocked while a boneyard tile fits";
        }
    }
    if (round["label"] != label) {
        return "label " + round["label"].dump() + " instead of " + json(label).dump();
    }
    return "";
}

} // namespace report_rules
