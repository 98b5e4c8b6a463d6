/*
 * Tests one round record for contradictions without following its moves. run calls the checks in
 * turn and they add what they find to found_, so one round can yield many violations. The seat
 * check comes first because the deal and result checks depend on a valid seat count. The value run
 * returns says only whether the deal and moves can be replayed, not whether anything was found, so
 * violations must be read as well, after run.
 */
#pragma once

#include "tools/rules/result_text.h"
#include "tools/rules/round_record.h"
#include "tools/rules/violation.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace rules {

// The checks a round line must pass on its own, before and besides replaying it: the seats, the
// deal, and a final state in which every tile is somewhere once and the result fits the hands.
class RoundAudit {
  public:
    // Keeps a reference, so the record must outlive the audit.
    explicit RoundAudit(const RoundRecord& record) : record_(record) {}

    const std::vector<Violation>& violations() const { return found_; }

    // Whether the deal and the moves are sound enough to replay.
    bool run() {
        const bool seatsSound = checkSeats();
        // The deal is skipped when the seat count is wrong, since the hand size derived from that
        // count would mean nothing. The move check runs either way, so its violations are noted
        // too.
        const bool dealSound = seatsSound && checkDeal();
        const bool movesSound = checkMoveSeats();
        checkFinalTiles();
        checkEnds();
        if (seatsSound) {
            checkResult();
        }
        if (record_.frames <= 0) {
            note("frames is " + std::to_string(record_.frames) + ", expected a positive count");
        }
        // A wrong startNum or label leaves this true: the replay needs only full hands of distinct
        // tiles and moves by existing seats.
        return dealSound && movesSound;
    }

  private:
    // For violations that belong to the round as a whole, so the event stays empty; checkMoveSeats
    // fills it in itself for a bad seat.
    void note(std::string message) { found_.push_back({std::nullopt, std::move(message)}); }

    // Only the seat count decides the return value. Seat order, a missing human and startNum are
    // noted but do not hinder a replay.
    bool checkSeats() {
        const auto& seats = record_.seats;
        if (seats.size() < 2 || seats.size() > 4) {
            note("the round has " + std::to_string(seats.size()) + " seats, expected 2 to 4");
            return false;
        }
        bool human = false;
        for (std::size_t i = 0; i < seats.size(); ++i) {
            human = human || !seats[i].ai;
            // Comparing neighbours is enough: in the order human, computer, human the note falls
            // on seat 2, which follows a computer seat.
            if (i > 0 && seats[i - 1].ai && !seats[i].ai) {
                note("seat " + std::to_string(i) +
                     " is human after a computer seat: computer seats are the last ones");
            }
        }
        if (!human) {
            note("every seat is a computer seat: at least one must stay human");
        }
        const int expected = seats.size() == 2 ? 10 : 7;
        if (record_.startNum != expected) {
            note("startNum is " + std::to_string(record_.startNum) + " with " +
                 std::to_string(seats.size()) + " seats, expected " + std::to_string(expected));
        }
        return true;
    }

    bool checkDeal() {
        if (record_.deal.size() != record_.seats.size()) {
            note("the deal has " + std::to_string(record_.deal.size()) + " hands for " +
                 std::to_string(record_.seats.size()) + " seats");
            return false;
        }
        // Taken from the number of seats and not from startNum, so a wrong startNum does not make
        // a correct deal look wrong as well.
        const int perSeat = record_.seats.size() == 2 ? 10 : 7;
        bool sound = true;
        std::array<int, kSetSize> seen{};
        for (std::size_t seat = 0; seat < record_.deal.size(); ++seat) {
            const auto& hand = record_.deal[seat];
            if (static_cast<int>(hand.size()) != perSeat) {
                note("seat " + std::to_string(seat) + " is dealt " + std::to_string(hand.size()) +
                     " tiles, expected " + std::to_string(perSeat));
                sound = false;
            }
            for (Tile tile : hand) {
                // The counter is compared before it is raised: the first copy sees 0, the second
                // sees 1 and is noted, and a third sees 2 and adds no further note.
                if (seen[creationIndex(tile)]++ == 1) {
                    note("tile " + tile.text() + " is dealt twice");
                    sound = false;
                }
            }
        }
        return sound;
    }

    // Later code uses a move's seat as an index, so the first seat outside the range ends the
    // search and rules out a replay.
    bool checkMoveSeats() {
        for (std::size_t i = 0; i < record_.moves.size(); ++i) {
            const int seat = record_.moves[i].seat;
            if (seat < 0 || seat >= static_cast<int>(record_.seats.size())) {
                found_.push_back({i, "seat " + std::to_string(seat) + " does not exist"});
                return false;
            }
        }
        // Must come before the calls to front() below, which need at least one move; the replay
        // relies on a first move too.
        if (record_.moves.empty()) {
            note("the round has no moves: it must start with the opening");
            return false;
        }
        // A mismatch is noted without preventing the replay, which goes by the first move and not
        // by the opening member. A first move of another kind is left for the replay to report.
        if (record_.moves.front().kind == Move::Kind::Play &&
            record_.moves.front().tile != record_.opening) {
            note("opening is " + record_.opening.text() + " but the first move lays " +
                 record_.moves.front().tile.text());
        }
        return true;
    }

    // Every tile of the set once: in a hand, as the opening tile, in a line or in the boneyard.
    void checkFinalTiles() {
        std::array<std::vector<std::string>, kSetSize> places;
        for (std::size_t seat = 0; seat < record_.seats.size(); ++seat) {
            for (Tile tile : record_.seats[seat].hand) {
                places[creationIndex(tile)].push_back("seat " + std::to_string(seat) + "'s hand");
            }
        }
        // The opening tile counts as a place of its own, so a line that lists it again puts it in
        // two places.
        places[creationIndex(record_.opening)].push_back("the opening");
        for (std::size_t line = 0; line < record_.roads.size(); ++line) {
            for (Tile tile : record_.roads[line]) {
                places[creationIndex(tile)].push_back("line " + std::to_string(line));
            }
        }
        for (Tile tile : record_.boneyard) {
            places[creationIndex(tile)].push_back("the boneyard");
        }
        // places is filled by creationIndex but read by position in fullSet(), so the two must
        // keep the same order.
        const auto set = fullSet();
        for (int i = 0; i < kSetSize; ++i) {
            if (places[i].empty()) {
                note("at the end tile " + set[i].text() + " is nowhere");
            } else if (places[i].size() > 1) {
                std::string where;
                for (const auto& place : places[i]) {
                    where += (where.empty() ? "" : ", ") + place;
                }
                note("at the end tile " + set[i].text() + " is in several places: " + where);
            }
        }
    }

    void checkEnds() {
        for (std::size_t line = 0; line < record_.end.size(); ++line) {
            const int end = record_.end[line];
            if (end < 0 || end > 7) {
                note("end[" + std::to_string(line) + "] is " + std::to_string(end) +
                     ", expected 0 to 7");
            }
        }
        // The later lines must keep an end of 7 and hold no tiles; either sign of use is enough
        // for a note.
        for (std::size_t line = 2; line < record_.end.size(); ++line) {
            if (record_.end[line] != 7 || !record_.roads[line].empty()) {
                note("line " + std::to_string(line) + " was used: only lines 0 and 1 grow");
            }
        }
    }

    void checkResult() {
        const auto& seats = record_.seats;
        // The first seat with an empty hand, or -1 when every hand still holds tiles.
        int emptied = -1;
        for (std::size_t seat = 0; seat < seats.size() && emptied < 0; ++seat) {
            if (seats[seat].hand.empty()) {
                emptied = static_cast<int>(seat);
            }
        }
        if (record_.result == "domino") {
            checkDomino(emptied);
        } else if (record_.result == "blocked") {
            checkBlocked(emptied);
        } else {
            note("result is \"" + record_.result + "\", expected \"domino\" or \"blocked\"");
        }
    }

    void checkDomino(int emptied) {
        if (emptied < 0) {
            note("result is domino but every hand still holds tiles");
            return;
        }
        const std::string& name = record_.seats[emptied].name;
        // A null winner also compares unequal to the name, and the message then shows null without
        // quotes.
        if (record_.winner != name) {
            note("winner is " + (record_.winner ? "\"" + *record_.winner + "\"" : "null") +
                 ", expected \"" + name + "\", whose hand is empty");
        }
        if (record_.label != name) {
            note("label is \"" + record_.label + "\", expected the winner's name \"" + name + "\"");
        }
        for (std::size_t seat = 0; seat < record_.seats.size(); ++seat) {
            if (record_.seats[seat].points != 0.0) {
                note("seat " + std::to_string(seat) + " has " + number(record_.seats[seat].points) +
                     " points after a domino: hands are counted only when the game is blocked");
            }
        }
    }

    void checkBlocked(int emptied) {
        if (emptied >= 0) {
            note("result is blocked but seat " + std::to_string(emptied) + "'s hand is empty");
        }
        if (record_.winner) {
            note("winner is \"" + *record_.winner + "\" in a blocked round, expected null");
        }
        std::vector<ResultText::SeatTotal> totals;
        for (std::size_t seat = 0; seat < record_.seats.size(); ++seat) {
            const SeatRecord& held = record_.seats[seat];
            // Sums stay in whole half points, so the comparison below needs no tolerance: a
            // reported 12.5 doubles to exactly 25, the sum of a hand worth 25 halves.
            int half = 0;
            for (Tile tile : held.hand) {
                half += tile.halfPoints();
            }
            totals.push_back({held.name, half});
            if (held.points * 2.0 != half) {
                note("seat " + std::to_string(seat) + " has " + ResultText::points(half) +
                     " points in hand but reports " + number(held.points));
            }
        }
        // Built from the hands and not from the reported points, so a wrong points value alone
        // does not also make the label wrong.
        const std::string expected = ResultText::blocked(totals);
        if (record_.label != expected) {
            note("label is " + quoted(record_.label) + ", expected " + quoted(expected));
        }
    }

    // A stream writes 12.5 where std::to_string would write 12.500000.
    static std::string number(double value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    // The label of a blocked round has a line break after each seat; writing it as a backslash and
    // n keeps the violation on one line.
    static std::string quoted(const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            out += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        return out + "\"";
    }

    const RoundRecord& record_;
    std::vector<Violation> found_;
};

} // namespace rules
