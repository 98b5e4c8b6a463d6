/*
 * Turns one JSON report line into a variant and lets the rule checker judge it. A Change edits a
 * parsed round in place, changed() applies it to a fresh parse of the line and writes it back as
 * text, and check() feeds such lines in order to a single checker and returns its findings. The
 * small move builders supply the JSON that the edits put in.
 */
#pragma once

#include "tools/rules/report_checker.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace soak_test {

using Json = nlohmann::json;
using Change = std::function<void(Json&)>;

inline std::string changed(const char* line, const Change& change) {
    Json round = Json::parse(line);
    change(round);
    return round.dump();
}

inline std::vector<rules::Finding> check(std::initializer_list<std::string> lines) {
    rules::ReportChecker checker;
    for (const auto& line : lines) {
        checker.checkLine(line);
    }
    return checker.findings();
}

inline std::string describe(const std::vector<rules::Finding>& findings) {
    std::string text;
    for (const auto& finding : findings) {
        text += "  " + finding.text() + "\n";
    }
    return text.empty() ? "  (no findings)\n" : text;
}

// Move edits, by index into "moves".
inline Change eraseMove(std::size_t index) {
    // Later moves slide down by one, so erasing index 6 twice removes what were moves 6 and 7.
    return [=](Json& round) { round["moves"].erase(index); };
}
inline Change insertMove(std::size_t index, Json move) {
    return [=](Json& round) {
        auto& moves = round["moves"];
        moves.insert(moves.begin() + static_cast<std::ptrdiff_t>(index), move);
    };
}
inline Change replaceMove(std::size_t index, Json move) {
    return [=](Json& round) { round["moves"][index] = move; };
}
inline Change swapMoves(std::size_t first, std::size_t second) {
    return [=](Json& round) { std::swap(round["moves"][first], round["moves"][second]); };
}
inline Change setMember(std::string name, Json value) {
    return [=](Json& round) { round[name] = value; };
}
// The second edit sees the round as the first left it, so its indexes must allow for moves already
// added or removed.
inline Change both(Change first, Change second) {
    return [=](Json& round) {
        first(round);
        second(round);
    };
}

inline Json play(int seat, const char* tile, const char* on, int line) {
    return {{"seat", seat}, {"play", tile}, {"on", on}, {"line", line}};
}
inline Json draw(int seat, const char* tile) {
    return {{"seat", seat}, {"draw", tile}};
}
inline Json pass(int seat) {
    return {{"seat", seat}, {"pass", true}};
}

} // namespace soak_test
