// The checker must pass legal rounds untouched and catch each way a round can break the rules.
// Each case changes one thing in a legal round and names the violation it must cause.

#include "legal_rounds.h"
#include "report_lines.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace soak_test;

TEST(LegalRounds, PassWithoutFindings) {
    for (const char* line :
         {kDominoWithReplay, kStalledThenBlocked, kOpeningDoubleDraws, kOpeningDrawMisses,
          kBlockedFourSeats, kNoDoubleDealt, kDoubleWithEmptyBoneyard}) {
        // Each round gets a checker of its own, so a finding can come only from the line named in
        // this pass of the loop.
        const auto findings = check({line});
        EXPECT_TRUE(findings.empty()) << describe(findings);
    }
}

// The double preference is the computer's; a human may lay any playable tile.
TEST(LegalRounds, HumanSeatMayLayAPlayableTileBeforeItsDouble) {
    // Moves 13 and 14 are both seat 1's, and the swap puts its double last. The same swap without
    // the "ai" edit is the case ComputerLaysAnotherDoubleFirst below, which must be reported, so
    // the seat's kind alone decides between legal and broken.
    const auto findings = check({changed(
        kDominoWithReplay, both(swapMoves(13, 14), [](Json& r) { r["seats"][1]["ai"] = false; }))});
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

// A human opener's draw sequence may end in a pass right after its draw, and nowhere else: by
// then the turn belongs to the next seat.
TEST(LegalRounds, HumanOpenerMayPassRightAfterItsMissedDraw) {
    // The round opens with move 0 and the opener's draw is move 1, so index 2 is the one place
    // where this pass is allowed.
    const auto findings = check({changed(kOpeningDrawMisses, insertMove(2, pass(1)))});
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

// The same pass one place later, at index 3, comes after another move has followed the draw. The
// first finding is the one tested, because a misplaced move may cause further findings after it.
TEST(OpenerPass, LaterInTheRoundIsOutOfTurn) {
    const auto findings = check({changed(kOpeningDrawMisses, insertMove(3, pass(1)))});
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].event, 3u);
    EXPECT_NE(findings[0].message.find("seat 1 passes out of turn"), std::string::npos)
        << describe(findings);
}

// Here the drawn tile can be laid, so the opener's turn is not over and a pass at index 2 is
// refused, although the position is the one allowed after a miss.
TEST(OpenerPass, AfterADrawThatFitsIsOutOfTurn) {
    const auto findings = check({changed(kOpeningDoubleDraws, insertMove(2, pass(1)))});
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].event, 2u) << describe(findings);
}

// The insertion is the one a human opener is allowed; only the "ai" flag of seat 1 differs. The
// flag is set in the same change, so the checker sees a computer opener from the start.
TEST(OpenerPass, FromAComputerOpenerIsOutOfTurn) {
    const auto findings =
        check({changed(kOpeningDrawMisses,
                       both(insertMove(2, pass(1)), [](Json& r) { r["seats"][1]["ai"] = true; }))});
    // A fatal assertion is needed here: with an empty list the test must stop before it reads
    // findings[0].
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].event, 2u) << describe(findings);
}

// One row of the tables below: a legal round, the single edit that breaks it, and what the checker
// must then say. The round is kept as text and parsed anew for each case, so no edit can leak into
// another case.
struct Broken {
    const char* name;
    const char* round;
    Change change;
    const char* expected;             // part of the message that must be reported
    std::optional<std::size_t> event; // the move it must be reported at; none: the round
};

// GoogleTest uses this operator to print the parameter of a failing case. Without it the output
// would show the raw bytes of the struct instead of the case name.
std::ostream& operator<<(std::ostream& out, const Broken& broken) {
    return out << broken.name;
}

class BrokenRound : public testing::TestWithParam<Broken> {};

// Passes when at least one finding fits the row. Other findings are tolerated, since one wrong
// move can upset the checker's view of the moves after it; on failure all of them are printed.
TEST_P(BrokenRound, IsReported) {
    const Broken& broken = GetParam();
    const auto findings = check({changed(broken.round, broken.change)});
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const auto& finding) {
        // Text and event must match in the same finding. When the row gives no event, the text
        // alone decides.
        return finding.message.find(broken.expected) != std::string::npos &&
               (!broken.event || finding.event == broken.event);
    });
    EXPECT_TRUE(found) << "expected \"" << broken.expected << "\" at event "
                       << (broken.event ? std::to_string(*broken.event) : "-") << ", got:\n"
                       << describe(findings);
}

// Returns the whole "seats" array with one member of one seat changed, because setMember replaces
// a top-level member as a whole. The array is read from the untouched round, so combining it with
// an earlier edit of "seats" would discard that edit.
Json seatsWith(const char* round, int seat, const char* member, Json value) {
    Json seats = Json::parse(round)["seats"];
    seats[seat][member] = value;
    return seats;
}

// Move indexes count from 0. A replaced move keeps its index, so the expected event equals the
// index given to replaceMove. In these rows the seat is left in turn and the tile or its target is
// at fault, which keeps a turn violation from hiding the one under test.
const Broken kIllegalPlays[] = {
    {"TileOnAnEndItDoesNotShow", kDominoWithReplay, replaceMove(12, play(0, "2-3", "1-4", 1)),
     "not a place for it", 12},
    {"TileThatFitsNoOpenEnd", kDominoWithReplay, replaceMove(12, play(0, "4-4", "0-3", 0)),
     "fits no open end", 12},
    {"TileHeldBySomeoneElse", kDominoWithReplay, replaceMove(11, play(2, "1-5", "0-4", 1)),
     "in seat 0's hand", 11},
    {"TileAlreadyOnTheBoard", kDominoWithReplay, replaceMove(11, play(2, "0-6", "0-4", 1)),
     "on the board", 11},
    {"TargetInsideALine", kDominoWithReplay, replaceMove(12, play(0, "2-3", "0-6", 0)),
     "not a place for it", 12},
    {"OpeningTileAfterBothLinesStarted", kDominoWithReplay,
     replaceMove(9, play(0, "0-3", "6-6", 1)), "not a place for it", 9},
    {"Line1BeforeLine0AfterADoubleOpening", kDominoWithReplay,
     replaceMove(1, play(2, "0-6", "6-6", 1)), "not a place for it", 1},
    {"PlayWithoutTarget", kDominoWithReplay,
     replaceMove(12, {{"seat", 0}, {"play", "2-3"}, {"on", nullptr}, {"line", nullptr}}),
     "names its target", 12},
    {"NonDoubleOpeningLine0FromTheWrongFace", kNoDoubleDealt,
     replaceMove(1, play(0, "2-5", "1-2", 0)), "not a place for it", 1},
};

// An inserted move is itself the offender and is reported at its own index. After an erased move
// the offender is the one that slid into its place: eraseMove(8) takes out the draw, and the play
// that was move 9 is reported at 8 as made without drawing.
const Broken kDrawsAndPasses[] = {
    {"DrawWhileAbleToPlay", kDominoWithReplay, insertMove(10, draw(1, "3-3")),
     "although it can play", 10},
    {"PlayWithoutTheDraw", kDominoWithReplay, eraseMove(8), "without drawing", 8},
    {"PassWithoutDrawing", kDominoWithReplay, replaceMove(8, pass(0)), "without drawing", 8},
    {"SecondDrawAfterAMiss", kDominoWithReplay, insertMove(7, draw(2, "3-3")),
     "one draw, then play or pass", 7},
    {"PassAfterAFittingDraw", kDominoWithReplay, replaceMove(9, pass(0)), "must be laid", 9},
    {"DrawOfATileInAHand", kDominoWithReplay, replaceMove(8, draw(0, "1-6")), "in seat 1's hand",
     8},
    {"PassWhileAbleToPlay", kDominoWithReplay, replaceMove(11, pass(2)), "although it can play",
     11},
    {"DrawFromAnEmptyBoneyard", kBlockedFourSeats, replaceMove(8, draw(1, "0-0")),
     "the boneyard is empty", 8},
    {"NoPassWithNothingToPlay", kBlockedFourSeats, eraseMove(8), "must pass", 8},
};

// Rows about who may move next. Setting "replay" to 0 leaves the moves alone but withdraws the
// second turn after a double, so the play at index 4, legal before, is out of turn. The row that
// erases index 6 twice removes moves 6 and 7, so the turn passes on at 6 with neither a play nor a
// draw after the double.
const Broken kTurnsAndReplays[] = {
    {"OpenerPlaysTheFirstTurn", kDominoWithReplay, replaceMove(1, play(0, "5-6", "6-6", 0)),
     "out of turn", 1},
    {"SeatsOutOfOrder", kStalledThenBlocked, swapMoves(1, 2), "out of turn", 1},
    {"SecondPlayWithTheReplayOff", kDominoWithReplay, setMember("replay", 0), "out of turn", 4},
    {"TurnHandedOnAfterADoubleThatCanBeFollowed", kDominoWithReplay, eraseMove(4),
     "after laying a double", 4},
    {"NoDrawAfterADoubleThatCannotBeFollowed", kDominoWithReplay, both(eraseMove(6), eraseMove(6)),
     "after laying a double", 6},
    {"PassAfterADoubleWithAnEmptyBoneyard", kDoubleWithEmptyBoneyard, insertMove(5, pass(3)),
     "out of turn", 5},
    {"SecondPlayAfterANonDouble", kStalledThenBlocked, insertMove(2, play(0, "2-5", "2-6", 0)),
     "out of turn", 2},
    {"ComputerLaysAnotherDoubleFirst", kDominoWithReplay, swapMoves(13, 14),
     "holds the playable double 1-1", 13},
    {"ComputerLaysANonDoubleOverItsDouble", kDominoWithReplay,
     replaceMove(3, play(1, "0-5", "5-6", 1)), "holds the playable double 5-5", 3},
};

// Rows that lay a different opening tile also set "opening" to that tile, so that the choice of
// tile is at fault and not a mismatch between the two. OpeningMemberDisagrees does the reverse: it
// keeps the move 6-6 and changes the member alone. With no double dealt, the lowest tile has to
// open, hence 1-2 is expected and 1-3 refused.
const Broken kOpenings[] = {
    {"LowerDoubleOpens", kDominoWithReplay,
     both(replaceMove(0, {{"seat", 1}, {"play", "5-5"}, {"on", nullptr}, {"line", nullptr}}),
          setMember("opening", "5-5")),
     "expected [6-6]", 0},
    {"OpeningBySeatThatDoesNotHoldIt", kDominoWithReplay,
     [](Json& r) { r["moves"][0]["seat"] = 0; }, "in seat 1's hand", 0},
    {"OpeningMemberDisagrees", kDominoWithReplay, setMember("opening", "5-5"),
     "but the first move lays 6-6", std::nullopt},
    {"RoundStartsWithADraw", kDominoWithReplay, insertMove(0, draw(1, "3-3")),
     "not with the opening", 0},
    {"NoDrawAfterAnOpeningDoubleThatCannotBeFollowed", kOpeningDoubleDraws, eraseMove(1),
     "must draw", 1},
    {"OpeningDrawWithTheReplayOff", kOpeningDoubleDraws, setMember("replay", 0), "out of turn", 1},
    {"NoDoubleDealtButNotTheLowestOpens", kNoDoubleDealt,
     both(replaceMove(0, {{"seat", 1}, {"play", "1-3"}, {"on", nullptr}, {"line", nullptr}}),
          setMember("opening", "1-3")),
     "expected [1-2]", 0},
};

// An event can lie one past the last move: with move 15 erased the list ends at 14, and the
// missing end is reported at 15. Rows without an event change the summary members, such as
// "result", "winner" or "label", and leave the moves as they were, so the contradiction belongs to
// the round as a whole.
const Broken kEndsOfRound[] = {
    {"ReportStopsBeforeTheDomino", kDominoWithReplay, eraseMove(15), "the report ends while", 15},
    {"MovesAfterTheDomino", kDominoWithReplay, insertMove(16, pass(2)), "the round is over", 16},
    {"BlockedWhileABoneyardTileFits", kStalledThenBlocked, both(eraseMove(12), eraseMove(12)),
     "the boneyard still holds a tile that fits", 12},
    {"MovesAfterTheBlock", kBlockedFourSeats, insertMove(12, pass(1)), "the round is over", 12},
    {"DominoClaimedForABlockedRound", kBlockedFourSeats, setMember("result", "domino"),
     "every hand still holds tiles", std::nullopt},
    {"BlockedClaimedForADomino", kDominoWithReplay, setMember("result", "blocked"),
     "seat 1's hand is empty", std::nullopt},
    {"UnknownResult", kDominoWithReplay, setMember("result", "won"), "expected \"domino\"",
     std::nullopt},
    {"WrongWinner", kDominoWithReplay, setMember("winner", "Player 1"), "winner is", std::nullopt},
    {"NoWinnerForADomino", kDominoWithReplay, setMember("winner", nullptr), "winner is null",
     std::nullopt},
    {"WinnerInABlockedRound", kBlockedFourSeats, setMember("winner", "Player 1"),
     "in a blocked round", std::nullopt},
    {"DominoLabelNotTheWinner", kDominoWithReplay, setMember("label", "Player 1"), "label is",
     std::nullopt},
    {"HandsCountedAfterADomino", kDominoWithReplay,
     setMember("seats", seatsWith(kDominoWithReplay, 0, "points", 22)), "after a domino",
     std::nullopt},
};

// The label's exact form for the blocked round: one line per seat in seat order, whole points
// without decimals, halves with one, and a line break after the last line too.
const char* const kBlockedLabel =
    "Player 1 : 49pts\nPlayer 2 : 33.5pts\nPlayer 3 : 23pts\nPlayer 4 : 32.5pts\n";

// The label is compared as text, so differences in form count even when the numbers agree:
// "49.0pts" is refused where "49pts" is expected. Seats count from 0 but players from 1, so the
// last row edits seat 1, shown as Player 2, and reports 33.0 where the hand is worth 33.5.
const Broken kBlockedResults[] = {
    {"TrailingZeros", kBlockedFourSeats,
     setMember("label", "Player 1 : 49.0pts\nPlayer 2 : 33.5pts\nPlayer 3 : 23pts\n"
                        "Player 4 : 32.5pts\n"),
     "label is", std::nullopt},
    {"LastLineBreakMissing", kBlockedFourSeats,
     setMember("label", std::string(kBlockedLabel, std::string(kBlockedLabel).size() - 1)),
     "label is", std::nullopt},
    {"SpaceBeforePts", kBlockedFourSeats,
     setMember("label", "Player 1 : 49 pts\nPlayer 2 : 33.5 pts\nPlayer 3 : 23 pts\n"
                        "Player 4 : 32.5 pts\n"),
     "label is", std::nullopt},
    {"SeatsOutOfOrder", kBlockedFourSeats,
     setMember("label", "Player 2 : 33.5pts\nPlayer 1 : 49pts\nPlayer 3 : 23pts\n"
                        "Player 4 : 32.5pts\n"),
     "label is", std::nullopt},
    {"PointsNotTheHand", kBlockedFourSeats,
     setMember("seats", seatsWith(kBlockedFourSeats, 1, "points", 33.0)), "33.5 points in hand",
     std::nullopt},
};

// These rows leave the moves alone and falsify the deal or the final state, which the checker
// compares with what it gets by playing the moves. Event 16 marks comparisons made after the last
// move, 15. Order matters in a hand: the row for seat 2 is reported for the order of its tiles. In
// TileInTwoPlaces, 2-6 is added to seat 0's hand while seat 2 still holds it.
const Broken kTilesAccounted[] = {
    {"TileLostFromTheBoneyard", kDominoWithReplay,
     setMember("boneyard", Json::array({"2-4", "3-6", "0-2", "0-1"})), "3-3 is nowhere",
     std::nullopt},
    {"TileInTwoPlaces", kDominoWithReplay,
     setMember("seats", seatsWith(kDominoWithReplay, 0, "hand",
                                  Json::array({"1-3", "4-4", "1-5", "3-5", "1-2", "2-6"}))),
     "2-6 is in several places", std::nullopt},
    {"FinalHandInAnotherOrder", kDominoWithReplay,
     setMember("seats", seatsWith(kDominoWithReplay, 2, "hand",
                                  Json::array({"4-5", "3-4", "2-5", "4-6", "2-6"}))),
     "seat 2's hand is reported as", 16},
    {"FinalLineShort", kDominoWithReplay,
     setMember("roads", Json::array({Json::array({"0-6", "0-3", "2-3"}),
                                     Json::parse(kDominoWithReplay)["roads"][1], Json::array(),
                                     Json::array()})),
     "line 0 is reported as", 16},
    {"FinalEndsDisagree", kDominoWithReplay, setMember("end", Json::array({2, 5, 7, 7})),
     "the open ends are reported as", 16},
    {"ThirdLineUsed", kDominoWithReplay, setMember("end", Json::array({2, 6, 3, 7})),
     "line 2 was used", std::nullopt},
    {"DealtHandShort", kDominoWithReplay,
     [](Json& r) { r["deal"][0].erase(r["deal"][0].size() - 1); }, "dealt 6 tiles", std::nullopt},
    {"TileDealtTwice", kDominoWithReplay, [](Json& r) { r["deal"][1][0] = "2-3"; }, "dealt twice",
     std::nullopt},
};

// Rows about the round's setup. The seat rules need the "ai" flags in a fixed pattern: seat 0 is
// human, and no human follows a computer seat.
const Broken kSeats[] = {
    {"WrongHandSize", kDominoWithReplay, setMember("startNum", 10), "startNum is 10", std::nullopt},
    {"HumanAfterAComputer", kBlockedFourSeats,
     setMember("seats", seatsWith(kBlockedFourSeats, 2, "ai", false)),
     "human after a computer seat", std::nullopt},
    {"NoHumanSeat", kDominoWithReplay,
     setMember("seats", seatsWith(kDominoWithReplay, 0, "ai", true)), "must stay human",
     std::nullopt},
    {"OneSeat", kDominoWithReplay,
     [](Json& r) {
         // The first erase moves seat 2 down to index 1, so erasing index 1 again leaves seat 0
         // alone.
         r["seats"].erase(1);
         r["seats"].erase(1);
     },
     "expected 2 to 4", std::nullopt},
    {"MoveBySeatThatDoesNotExist", kDominoWithReplay, [](Json& r) { r["moves"][5]["seat"] = 3; },
     "seat 3 does not exist", 5},
    {"NoFrames", kDominoWithReplay, setMember("frames", 0), "frames is 0", std::nullopt},
};

// GoogleTest needs each generated name to be unique within its suite and made of letters, digits
// and underscores, so the name field of a row must keep to that.
INSTANTIATE_TEST_SUITE_P(IllegalPlays, BrokenRound, testing::ValuesIn(kIllegalPlays),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(DrawsAndPasses, BrokenRound, testing::ValuesIn(kDrawsAndPasses),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(TurnsAndReplays, BrokenRound, testing::ValuesIn(kTurnsAndReplays),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Openings, BrokenRound, testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(EndsOfRound, BrokenRound, testing::ValuesIn(kEndsOfRound),
                         [](const auto& info) { return std::string(info.param.name); });
// SeatsOutOfOrder is also a row of kTurnsAndReplays; the suite prefix keeps the two tests apart.
INSTANTIATE_TEST_SUITE_P(BlockedResults, BrokenRound, testing::ValuesIn(kBlockedResults),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(TilesAccounted, BrokenRound, testing::ValuesIn(kTilesAccounted),
                         [](const auto& info) { return std::string(info.param.name); });
// A table runs only through an instantiation like this one, so a new table needs its own line
// here.
INSTANTIATE_TEST_SUITE_P(Seats, BrokenRound, testing::ValuesIn(kSeats),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
