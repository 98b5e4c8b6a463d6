/*
 * Turns one line of JSON text into a round record and refuses anything that departs from the
 * expected shape. parse is the entry: it reads the text into a JSON tree and hands it to
 * readRound, which takes the members one at a time and leaves seats and moves to readSeats and
 * readMoves. The small readers they share check a value's type before converting it and carry a
 * path, so an error names the exact place. The first error ends the reading. Whether the moves
 * obey the game is not judged here.
 */
#pragma once

#include "tools/rules/round_record.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rules {

// Reads one report line into a RoundRecord, naming the member that is missing or mistyped.
class RecordParser {
  public:
    // Returns why the line is malformed, or none when `record` was filled.
    static std::optional<std::string> parse(std::string_view line, RoundRecord& record) {
        // With the last argument false the library does not throw on bad text but returns a
        // discarded value, which the next test turns into a message.
        const auto document = nlohmann::json::parse(line, nullptr, false);
        if (document.is_discarded()) {
            return "not a JSON document";
        }
        // Members are written to the record as they are read, so after an error it may be partly
        // filled and must not be used.
        try {
            readRound(document, record);
        } catch (const Malformed& error) {
            return error.what();
        }
        return std::nullopt;
    }

  private:
    using Json = nlohmann::json;

    // Thrown by fail and caught in parse, so a mistake found deep inside a seat or move ends the
    // whole reading without each reader having to pass an error back.
    struct Malformed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Does not return, so the code after a call can rely on the failed condition being ruled out,
    // as tile does when it dereferences its parsed value.
    [[noreturn]] static void fail(const std::string& path, const std::string& what) {
        throw Malformed(path + ": " + what);
    }

    // Refuses an object with a member outside the list. Absent members are not noticed here;
    // member reports those when they are asked for.
    static void onlyMembers(const Json& object, const std::string& path,
                            std::initializer_list<std::string_view> names) {
        for (const auto& item : object.items()) {
            bool known = false;
            for (auto name : names) {
                known = known || item.key() == name;
            }
            if (!known) {
                fail(path.empty() ? item.key() : path + "." + item.key(), "unknown member");
            }
        }
    }

    // Returns a reference into the parsed document, good only while that document lives. A member
    // holding null counts as present, and callers that allow null test for it themselves.
    static const Json& member(const Json& object, const std::string& path, const char* name) {
        if (!object.contains(name)) {
            fail(path.empty() ? name : path + "." + name, "missing");
        }
        return object.at(name);
    }

    static std::string childPath(const std::string& path, const char* name) {
        return path.empty() ? name : path + "." + name;
    }

    // Accepts only numbers written as integers: 7 passes, while 7.0 is a floating-point value to
    // the library and is refused.
    static long long integer(const Json& value, const std::string& path) {
        if (!value.is_number_integer()) {
            fail(path, "expected an integer");
        }
        return value.get<long long>();
    }

    // Counts, seats, lines and pips: anything beyond this is no count of a game of dominoes.
    static int small(const Json& value, const std::string& path) {
        const long long parsed = integer(value, path);
        // The range is tested on the wide value before narrowing, since 4294967297 would otherwise
        // turn into 1 in a 32-bit int.
        if (parsed < -1000 || parsed > 1000) {
            fail(path, "out of range");
        }
        return static_cast<int>(parsed);
    }

    static std::string text(const Json& value, const std::string& path) {
        if (!value.is_string()) {
            fail(path, "expected a string");
        }
        return value.get<std::string>();
    }

    // The type is checked before the spelling, so a number and a badly written tile get different
    // messages.
    static Tile tile(const Json& value, const std::string& path) {
        const auto parsed = Tile::parse(text(value, path));
        if (!parsed) {
            fail(path, "expected a tile written \"a-b\" with 0 <= a <= b <= 6");
        }
        return *parsed;
    }

    static std::vector<Tile> tiles(const Json& value, const std::string& path) {
        if (!value.is_array()) {
            fail(path, "expected an array of tiles");
        }
        std::vector<Tile> result;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The index becomes part of the path, so a bad sixth tile in seat 2's hand is reported
            // at seats[2].hand[5].
            result.push_back(tile(value[i], path + "[" + std::to_string(i) + "]"));
        }
        return result;
    }

    static const Json& array(const Json& value, const std::string& path) {
        if (!value.is_array()) {
            fail(path, "expected an array");
        }
        return value;
    }

    static void readRound(const Json& document, RoundRecord& record) {
        if (!document.is_object()) {
            fail("line", "expected a JSON object");
        }
        // Unknown members are looked for before any is read, so a misspelt "startnum" is reported
        // under that name and not as a missing startNum.
        onlyMembers(document, "",
                    {"round", "seed", "replay", "startNum", "seats", "deal", "moves", "opening",
                     "roads", "end", "boneyard", "result", "winner", "label", "frames"});
        record.round = integer(member(document, "", "round"), "round");
        const Json& seed = member(document, "", "seed");
        // The number 42 and the string "42" both end up as the text 42; a fractional number is
        // refused.
        if (seed.is_number_integer()) {
            record.seed = seed.dump();
        } else if (seed.is_string()) {
            record.seed = seed.get<std::string>();
        } else {
            fail("seed", "expected an integer");
        }
        record.replay = small(member(document, "", "replay"), "replay");
        if (record.replay != 0 && record.replay != 1) {
            fail("replay", "expected 0 or 1");
        }
        record.startNum = small(member(document, "", "startNum"), "startNum");
        readSeats(array(member(document, "", "seats"), "seats"), record);
        const Json& deal = array(member(document, "", "deal"), "deal");
        record.deal.clear();
        for (std::size_t i = 0; i < deal.size(); ++i) {
            record.deal.push_back(tiles(deal[i], "deal[" + std::to_string(i) + "]"));
        }
        readMoves(array(member(document, "", "moves"), "moves"), record);
        record.opening = tile(member(document, "", "opening"), "opening");
        const Json& roads = array(member(document, "", "roads"), "roads");
        // The record holds a fixed array of lines, so the count must match before the loop below
        // indexes into it.
        if (roads.size() != record.roads.size()) {
            fail("roads", "expected 4 lines");
        }
        for (std::size_t i = 0; i < roads.size(); ++i) {
            record.roads[i] = tiles(roads[i], "roads[" + std::to_string(i) + "]");
        }
        const Json& end = array(member(document, "", "end"), "end");
        if (end.size() != record.end.size()) {
            fail("end", "expected 4 open ends");
        }
        for (std::size_t i = 0; i < end.size(); ++i) {
            record.end[i] = small(end[i], "end[" + std::to_string(i) + "]");
        }
        record.boneyard = tiles(member(document, "", "boneyard"), "boneyard");
        record.result = text(member(document, "", "result"), "result");
        const Json& winner = member(document, "", "winner");
        // The member must be present even when nobody won; null then clears any name the record
        // held before.
        if (winner.is_null()) {
            record.winner.reset();
        } else {
            record.winner = text(winner, "winner");
        }
        record.label = text(member(document, "", "label"), "label");
        record.frames = integer(member(document, "", "frames"), "frames");
    }

    static void readSeats(const Json& seats, RoundRecord& record) {
        record.seats.clear();
        for (std::size_t i = 0; i < seats.size(); ++i) {
            const std::string path = "seats[" + std::to_string(i) + "]";
            const Json& seat = seats[i];
            if (!seat.is_object()) {
                fail(path, "expected an object");
            }
            onlyMembers(seat, path, {"name", "ai", "hand", "points"});
            SeatRecord parsed;
            parsed.name = text(member(seat, path, "name"), childPath(path, "name"));
            const Json& ai = member(seat, path, "ai");
            if (!ai.is_boolean()) {
                fail(childPath(path, "ai"), "expected true or false");
            }
            parsed.ai = ai.get<bool>();
            parsed.hand = tiles(member(seat, path, "hand"), childPath(path, "hand"));
            const Json& points = member(seat, path, "points");
            // Unlike the counts, points may have a fraction, so 12 and 12.5 are both accepted and
            // read as double.
            if (!points.is_number()) {
                fail(childPath(path, "points"), "expected a number");
            }
            parsed.points = points.get<double>();
            record.seats.push_back(std::move(parsed));
        }
    }

    static void readMoves(const Json& moves, RoundRecord& record) {
        record.moves.clear();
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const std::string path = "moves[" + std::to_string(i) + "]";
            const Json& move = moves[i];
            if (!move.is_object()) {
                fail(path, "expected an object");
            }
            Move parsed;
            parsed.seat = small(member(move, path, "seat"), path + ".seat");
            // Each test adds 0 or 1, so a move with both play and draw sums to 2 and one without a
            // kind to 0. Both are refused here, and the branches below can rely on a single kind.
            const int kinds = int(move.contains("play")) + int(move.contains("draw")) +
                              int(move.contains("pass"));
            if (kinds != 1) {
                fail(path, "expected exactly one of play, draw and pass");
            }
            if (move.contains("play")) {
                onlyMembers(move, path, {"seat", "play", "on", "line"});
                parsed.kind = Move::Kind::Play;
                parsed.tile = tile(move.at("play"), path + ".play");
                // A play must write on and line even for the opening, where null leaves the
                // optional empty. Whether they may be empty for this move is decided in the
                // replay.
                const Json& on = member(move, path, "on");
                if (!on.is_null()) {
                    parsed.on = tile(on, path + ".on");
                }
                const Json& line = member(move, path, "line");
                if (!line.is_null()) {
                    parsed.line = small(line, path + ".line");
                }
            } else if (move.contains("draw")) {
                onlyMembers(move, path, {"seat", "draw"});
                parsed.kind = Move::Kind::Draw;
                parsed.tile = tile(move.at("draw"), path + ".draw");
            } else {
                onlyMembers(move, path, {"seat", "pass"});
                // Only the JSON value true is accepted; 1 or "true" compares unequal to it.
                if (move.at("pass") != Json(true)) {
                    fail(path + ".pass", "expected true");
                }
                parsed.kind = Move::Kind::Pass;
            }
            record.moves.push_back(parsed);
        }
    }
};

} // namespace rules
