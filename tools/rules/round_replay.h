/*
 * Drives a table through the recorded moves and compares what comes out with the reported final
 * state. run plays the opening, gives the seats their turns in order and tests after each turn
 * whether the round is over. next_ is the cursor the steps share: expect hands out the next move
 * and checks whose it is, and the step that asked for it checks the move before changing the
 * table. Violations gather in found_, to be read after run. The record must have passed the audit
 * first, because the code relies on a first move and on existing seats.
 */
#pragma once

#include "tools/rules/move_text.h"
#include "tools/rules/round_record.h"
#include "tools/rules/table.h"
#include "tools/rules/violation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace rules {

// Replays a round from its deal, move by move, and says where the moves leave the rules. It stops
// at the first move it cannot follow, since every later move would then be judged on a wrong table.
class RoundReplay {
  public:
    // `openings`: the tiles the rules allow to open this round.
    RoundReplay(const RoundRecord& record, std::vector<Tile> openings)
        : record_(record), openings_(std::move(openings)), table_(record.deal) {}

    const std::vector<Violation>& violations() const { return found_; }

    // Meant to be called once per object, since the cursor and the table carry their state from
    // move to move.
    void run() {
        if (!playOpening()) {
            return;
        }
        // The seat after the opener goes next, wrapping round: with four seats and opener 3 it is
        // (3 + 1) % 4 = 0.
        int seat = (opener_ + 1) % table_.seatCount();
        while (playTurn(seat)) {
            // The end of the round is tested before the end of the report, since a correct report
            // stops exactly at the move that ends the round.
            if (const auto over = outcome()) {
                finish(*over);
                return;
            }
            if (next_ == record_.moves.size()) {
                failAtEnd("the report ends but the round goes on: " + whyGoingOn());
                return;
            }
            seat = (seat + 1) % table_.seatCount();
        }
    }

  private:
    // Failed means a violation has been noted and the replay must stop; PlaysAgain makes playTurn
    // give the same seat another stretch.
    enum class Step { Failed, TurnOver, PlaysAgain };

    // winner is the seat with the empty hand, or -1 for a blocked round.
    struct Outcome {
        std::string result;
        int winner = -1;
    };

    // Places the message at the move read last: next_ has already gone past it, so with next_ at 5
    // the event is 4. It returns false so that a check can note and give up in one statement.
    bool fail(std::string message) {
        found_.push_back(
            {std::min(next_ == 0 ? 0 : next_ - 1, record_.moves.size()), std::move(message)});
        return false;
    }

    // Uses the number of moves as the event, one past the last index, for violations that belong
    // to the end of the report: after 12 moves that is event 12.
    bool failAtEnd(std::string message) {
        found_.push_back({record_.moves.size(), std::move(message)});
        return false;
    }

    std::string seatName(int seat) const { return "seat " + std::to_string(seat); }

    // The next move, which must be the given seat's; `duty` says what that seat has to do.
    const Move* expect(int seat, const std::string& duty) {
        if (next_ == record_.moves.size()) {
            failAtEnd("the report ends while " + seatName(seat) + " " + duty);
            return nullptr;
        }
        // The cursor moves on before the seat is compared, because fail places its message at the
        // move just passed. A null result tells the caller that the violation is already noted.
        const Move& move = record_.moves[next_++];
        if (move.seat != seat) {
            fail(moveText(move) + " out of turn: " + seatName(seat) + " " + duty);
            return nullptr;
        }
        return &move;
    }

    // Checks the first move in full before the table is changed, then deals with the draw that may
    // follow. True means the next seat's turn can begin.
    bool playOpening() {
        const Move& first = record_.moves[next_++];
        if (first.kind != Move::Kind::Play) {
            return fail("the round starts with \"" + moveText(first) + "\", not with the opening");
        }
        // Several tiles may be allowed, for instance when no double was dealt and two tiles share
        // the lowest value, so any of them will do.
        if (std::find(openings_.begin(), openings_.end(), first.tile) == openings_.end()) {
            return fail("the round opens with " + first.tile.text() + ", expected " +
                        tilesText(openings_));
        }
        if (!table_.holds(first.seat, first.tile)) {
            return fail(moveText(first) + " to open, but the tile is " +
                        table_.whereIs(first.tile));
        }
        if (first.on || first.line) {
            return fail("the opening names a target or line: " + moveText(first));
        }
        opener_ = first.seat;
        table_.open(opener_, first.tile);
        // The turn passes on at once unless the replay is on, the tile is a double, the opener
        // still holds tiles, none of them fits and the boneyard has some. An opener who could play
        // gets no second lay here, unlike a seat that lays a double later in the round.
        if (!replayAfter(first.tile, opener_) || table_.canPlay(opener_) ||
            table_.boneyard().empty()) {
            return true;
        }
        // The opening double passes the replay test too: the holder draws once right away. A
        // human's draw sequence may end in a pass when the tile does not fit, but only there: the
        // turn has already gone to the next seat.
        const Move* move = expect(opener_, "opened with a double it cannot follow and must draw");
        if (!move || !takeDraw(opener_, *move, "after opening with a double")) {
            return false;
        }
        // The pass is optional, so it is read only if it is there. One from a computer seat, or
        // after a drawn tile that fits, stays unread, and the next seat's expect reports it as out
        // of turn.
        if (!record_.seats[opener_].ai && !table_.fits(move->tile) &&
            next_ < record_.moves.size() && record_.moves[next_].seat == opener_ &&
            record_.moves[next_].kind == Move::Kind::Pass) {
            ++next_;
        }
        return true;
    }

    // An emptied hand ends the turn even after a double, so that outcome can find the domino
    // before the seat is asked for another move.
    bool replayAfter(Tile laid, int seat) const {
        return record_.replay == 1 && laid.isDouble() && !table_.hand(seat).empty();
    }

    bool playTurn(int seat) {
        bool turnStart = true;
        // Each repeat has used up at least one move, so the loop ends at the latest when expect
        // finds none left.
        while (true) {
            const Step step = playPhase(seat, turnStart);
            if (step != Step::PlaysAgain) {
                return step == Step::TurnOver;
            }
            turnStart = false;
        }
    }

    // One stretch of a turn: at its start, or after a double with the replay on.
    Step playPhase(int seat, bool turnStart) {
        const std::string when = turnStart ? "" : " after laying a double with the replay on";
        // The order of the cases carries the rule: a seat that can play must play, one that cannot
        // must draw while the boneyard has tiles, and a pass without a draw is left for an empty
        // boneyard.
        if (table_.canPlay(seat)) {
            const Move* move = expect(seat, "must play" + when + " (it can lay " +
                                                firstPlayable(seat).text() + ")");
            if (!move) {
                return Step::Failed;
            }
            if (move->kind != Move::Kind::Play) {
                fail(moveText(*move) + when + " although it can play " +
                     firstPlayable(seat).text());
                return Step::Failed;
            }
            return lay(seat, *move) ? afterLaying(seat, move->tile) : Step::Failed;
        }
        if (table_.boneyard().empty()) {
            // After a double the turn simply ends and no pass is expected; one written there is
            // reported as an extra or out-of-turn move.
            if (!turnStart) {
                return Step::TurnOver;
            }
            const Move* move = expect(seat, "can play nothing and must pass");
            if (!move) {
                return Step::Failed;
            }
            if (move->kind != Move::Kind::Pass) {
                fail(moveText(*move) + " although it can play nothing and the boneyard is empty");
                return Step::Failed;
            }
            return Step::TurnOver;
        }
        const Move* move = expect(seat, "can play nothing" + when + " and must draw");
        if (!move || !takeDraw(seat, *move, when)) {
            return Step::Failed;
        }
        return afterDraw(seat, move->tile);
    }

    // Both callers have already found that the seat can play nothing, which the message states as
    // a fact. The table is built from the dealt hands alone and cannot tell which tile comes next,
    // so any tile still in the boneyard is accepted.
    bool takeDraw(int seat, const Move& move, const std::string& when) {
        if (move.kind != Move::Kind::Draw) {
            return fail(moveText(move) + when +
                        " without drawing, although none of its tiles fits " + table_.endsText() +
                        " and the boneyard holds " + std::to_string(table_.boneyard().size()) +
                        " tiles");
        }
        if (!table_.inBoneyard(move.tile)) {
            return fail(moveText(move) + ", but that tile is " + table_.whereIs(move.tile));
        }
        table_.draw(seat, move.tile);
        return true;
    }

    // One draw, then the drawn tile is laid if it fits, otherwise the seat passes.
    Step afterDraw(int seat, Tile drawn) {
        // Nothing in the hand was playable before the draw, so only the drawn tile can be laid. If
        // it is a double and the replay is on, the seat gets another stretch, in which it may have
        // to draw again.
        if (table_.fits(drawn)) {
            const Move* move =
                expect(seat, "drew " + drawn.text() + ", which fits, and must lay it");
            if (!move) {
                return Step::Failed;
            }
            if (move->kind != Move::Kind::Play || move->tile != drawn) {
                fail(moveText(*move) + " after drawing " + drawn.text() + ", which fits " +
                     table_.endsText() + " and must be laid");
                return Step::Failed;
            }
            return lay(seat, *move) ? afterLaying(seat, drawn) : Step::Failed;
        }
        const Move* move =
            expect(seat, "drew " + drawn.text() + ", which does not fit, and must pass");
        if (!move) {
            return Step::Failed;
        }
        if (move->kind != Move::Kind::Pass) {
            fail(moveText(*move) + " after drawing " + drawn.text() +
                 ", which does not fit: one draw, then play or pass");
            return Step::Failed;
        }
        return Step::TurnOver;
    }

    Step afterLaying(int seat, Tile laid) {
        return replayAfter(laid, seat) ? Step::PlaysAgain : Step::TurnOver;
    }

    // The table changes only after every test has passed. The tests go from the form of the move
    // to its exact place, so the message names the most basic thing that is wrong.
    bool lay(int seat, const Move& move) {
        if (!move.on || !move.line) {
            return fail(moveText(move) + ": a play after the opening names its target and line");
        }
        if (!table_.holds(seat, move.tile)) {
            return fail(moveText(move) + ", but that tile is " + table_.whereIs(move.tile));
        }
        if (!table_.fits(move.tile)) {
            return fail(moveText(move) + ", which fits no open end " + table_.endsText());
        }
        const auto targets = table_.targetsFor(move.tile);
        // Tile and line must match the same target; a right tile named with the wrong line is
        // refused.
        if (std::find(targets.begin(), targets.end(), Target{*move.on, *move.line}) ==
            targets.end()) {
            return fail(moveText(move) + ": not a place for it; open ends " + table_.endsText() +
                        ", it may go " + targetsText(targets));
        }
        // Asked before the tile is laid, while the hand and the open ends are still those the seat
        // chose from.
        if (record_.seats[seat].ai) {
            checkDoublePreference(seat, move);
        }
        table_.lay(seat, move.tile, *move.line);
        return true;
    }

    // A computer seat lays the first playable double of its hand when it holds one.
    void checkDoublePreference(int seat, const Move& move) {
        const auto& hand = table_.hand(seat);
        const auto firstDouble = std::find_if(hand.begin(), hand.end(), [&](Tile tile) {
            return tile.isDouble() && table_.fits(tile);
        });
        // This is noted without stopping the replay, since the move itself can be followed. Laying
        // a later double than the first playable one is noted too.
        if (firstDouble != hand.end() && *firstDouble != move.tile) {
            found_.push_back({next_ - 1, moveText(move) + ", but computer seat " +
                                             std::to_string(seat) + " holds the playable double " +
                                             firstDouble->text() + " (hand " + tilesText(hand) +
                                             ")"});
        }
    }

    static std::string targetsText(const std::vector<Target>& targets) {
        std::string text;
        for (const Target& target : targets) {
            text += (text.empty() ? "" : ", ") + std::string("on ") + target.on.text() +
                    " in line " + std::to_string(target.line);
        }
        return text;
    }

    // Call only after canPlay has said yes for this seat, because the search result is
    // dereferenced directly.
    Tile firstPlayable(int seat) const {
        const auto& hand = table_.hand(seat);
        return *std::find_if(hand.begin(), hand.end(),
                             [&](Tile tile) { return table_.fits(tile); });
    }

    // The end-of-round test after a turn: an empty hand wins; otherwise the round is blocked when
    // no seat can play and no boneyard tile would fit.
    std::optional<Outcome> outcome() const {
        // Hands are looked at first, so a last tile that also leaves nobody able to play counts as
        // a domino and not as a blocked round.
        for (int seat = 0; seat < table_.seatCount(); ++seat) {
            if (table_.hand(seat).empty()) {
                return Outcome{"domino", seat};
            }
        }
        if (table_.boneyardFits() || table_.anySeatCanPlay()) {
            return std::nullopt;
        }
        return Outcome{"blocked", -1};
    }

    // Called only when outcome found no end, so if no seat can play, it must be the boneyard that
    // keeps the round open.
    std::string whyGoingOn() const {
        for (int seat = 0; seat < table_.seatCount(); ++seat) {
            if (table_.canPlay(seat)) {
                return seatName(seat) + " can still play " + firstPlayable(seat).text();
            }
        }
        return "the boneyard still holds a tile that fits " + table_.endsText();
    }

    void finish(const Outcome& over) {
        // With moves left over, the reported final state may include play the table has not seen,
        // so it is not compared. Only the first extra move is named.
        if (next_ < record_.moves.size()) {
            found_.push_back({next_, "the round is over (" + over.result + ") after event " +
                                         std::to_string(next_ - 1) +
                                         ", but the report goes on with " +
                                         moveText(record_.moves[next_])});
            return;
        }
        // A wrong result does not stop the comparison, since the hands and lines can still be
        // checked against the table.
        if (record_.result != over.result) {
            failAtEnd("the result is \"" + record_.result + "\", but the moves end the round " +
                      over.result);
        }
        compareFinalState();
    }

    void compareFinalState() {
        for (int seat = 0; seat < table_.seatCount(); ++seat) {
            // Order counts here: the same tiles held in another order are reported as a
            // difference.
            if (record_.seats[seat].hand != table_.hand(seat)) {
                failAtEnd("seat " + std::to_string(seat) + "'s hand is reported as " +
                          tilesText(record_.seats[seat].hand) + ", the moves leave " +
                          tilesText(table_.hand(seat)));
            }
        }
        for (std::size_t line = 0; line < record_.roads.size(); ++line) {
            if (record_.roads[line] != table_.roads()[line]) {
                failAtEnd("line " + std::to_string(line) + " is reported as " +
                          tilesText(record_.roads[line]) + ", the moves build " +
                          tilesText(table_.roads()[line]));
            }
        }
        if (record_.end != table_.ends()) {
            std::string reported;
            for (int end : record_.end) {
                reported += (reported.empty() ? "" : " ") + std::to_string(end);
            }
            failAtEnd("the open ends are reported as [" + reported + "], the moves leave " +
                      table_.endsText());
        }
        // Copies are sorted because the replay knows which tiles remain but not how they were
        // shuffled; the message still shows both lists as they stand.
        auto reported = record_.boneyard;
        auto left = table_.boneyard();
        std::sort(reported.begin(), reported.end());
        std::sort(left.begin(), left.end());
        if (reported != left) {
            failAtEnd("the boneyard is reported as " + tilesText(record_.boneyard) +
                      ", the moves leave " + tilesText(table_.boneyard()));
        }
    }

    // Held by reference, so the record must outlive the replay; the pointers expect returns lead
    // into it as well.
    const RoundRecord& record_;
    std::vector<Tile> openings_;
    Table table_;
    // Index of the next unread move, equal to moves.size() once all are used.
    std::size_t next_ = 0;
    int opener_ = 0;
    std::vector<Violation> found_;
};

} // namespace rules
