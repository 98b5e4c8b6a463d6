// A report line that cannot be read is one violation naming what is wrong, never a crash or a
// silent pass.

#include "legal_rounds.h"
#include "report_lines.h"

#include "tools/rules/record_parser.h"
#include "tools/rules/result_text.h"

#include <gtest/gtest.h>

namespace {

using namespace soak_test;

struct BadLine {
    // Also becomes the test's name suffix, for which GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::string line;
    // A part of the message, normally the path of the offending member followed by what was
    // expected there.
    const char* expected;
};

// GoogleTest prints parameters with this operator; without it a failing case would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const BadLine& bad) {
    return out << bad.name;
}

class MalformedLine : public testing::TestWithParam<BadLine> {};

TEST_P(MalformedLine, IsOneFindingNamingTheProblem) {
    const auto findings = check({GetParam().line});
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_NE(findings[0].message.find(GetParam().expected), std::string::npos)
        << findings[0].text();
    // An unreadable line is not tied to a move, even when the message itself names one, as in
    // "moves[2].seat".
    EXPECT_FALSE(findings[0].event.has_value());
}

// Most cases spoil one thing in a legal round, so the finding can only come from that change.
// 4294967296 is 2 to the power 32: cut to 32 bits it would become 0, an ordinary seat number, so
// the range has to be checked before narrowing. "6-3" fails because the lower face comes first.
const BadLine kBadLines[] = {
    {"Empty", "", "not a JSON document"},
    {"TruncatedJson", std::string(kDominoWithReplay).substr(0, 200), "not a JSON document"},
    {"NotAnObject", "[1,2]", "expected a JSON object"},
    {"MissingMember", changed(kDominoWithReplay, [](Json& r) { r.erase("boneyard"); }),
     "boneyard: missing"},
    {"UnknownMember", changed(kDominoWithReplay, setMember("score", 3)), "score: unknown member"},
    {"TileFacesReversed", changed(kDominoWithReplay, setMember("opening", "6-3")),
     "opening: expected a tile"},
    {"TileFaceTooHigh", changed(kDominoWithReplay, [](Json& r) { r["deal"][0][0] = "3-7"; }),
     "deal[0][0]: expected a tile"},
    {"TileAsNumber", changed(kDominoWithReplay, [](Json& r) { r["boneyard"][0] = 33; }),
     "boneyard[0]: expected a string"},
    {"SeatNotAnInteger", changed(kDominoWithReplay, [](Json& r) { r["moves"][2]["seat"] = "0"; }),
     "moves[2].seat: expected an integer"},
    {"SeatFarOutOfRange",
     changed(kDominoWithReplay, [](Json& r) { r["moves"][2]["seat"] = 4294967296LL; }),
     "moves[2].seat: out of range"},
    {"PlayAndDrawInOneMove",
     changed(kDominoWithReplay, [](Json& r) { r["moves"][6]["play"] = "2-6"; }),
     "moves[6]: expected exactly one of play, draw and pass"},
    {"PassFalse", changed(kDominoWithReplay, [](Json& r) { r["moves"][7]["pass"] = false; }),
     "moves[7].pass: expected true"},
    {"PlayWithoutLineMember",
     changed(kDominoWithReplay, [](Json& r) { r["moves"][3].erase("line"); }),
     "moves[3].line: missing"},
    {"ReplayTwo", changed(kDominoWithReplay, setMember("replay", 2)), "replay: expected 0 or 1"},
    {"ThreeOpenEnds", changed(kDominoWithReplay, setMember("end", Json::array({2, 6, 7}))),
     "end: expected 4 open ends"},
    {"AiAsNumber", changed(kDominoWithReplay, [](Json& r) { r["seats"][0]["ai"] = 0; }),
     "seats[0].ai: expected true or false"},
    {"PointsAsText", changed(kDominoWithReplay, [](Json& r) { r["seats"][0]["points"] = "0"; }),
     "seats[0].points: expected a number"},
};

INSTANTIATE_TEST_SUITE_P(Report, MalformedLine, testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportReading, FindingsNameTheLineTheRoundTheSeedAndTheMove) {
    const auto findings =
        check({kNoDoubleDealt,
               changed(kDominoWithReplay, both(setMember("round", 2), replaceMove(11, pass(2))))});
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].text(),
              "line 2, round 2 (seed 2681), event 11: seat 2 passes although it "
              "can play 3-4");
}

TEST(ReportReading, DeeplyNestedInputIsRejectedWithoutCrashing) {
    // A parser that calls itself for each bracket could run out of stack on 100000 levels. A
    // returned value means the text was rejected with a problem.
    const std::string nested(100000, '[');
    rules::RoundRecord record;
    EXPECT_TRUE(rules::RecordParser::parse(nested, record).has_value());
}

// Totals are passed in half points, so 14 reads "7" and 25 reads "12.5"; the fraction appears only
// for odd numbers.
TEST(ResultText, TotalsHaveNoTrailingZeros) {
    EXPECT_EQ(rules::ResultText::points(0), "0");
    EXPECT_EQ(rules::ResultText::points(14), "7");
    EXPECT_EQ(rules::ResultText::points(25), "12.5");
    // One line per seat in the order given, the last one ending in a line break too.
    EXPECT_EQ(rules::ResultText::blocked({{"A", 25}, {"B", 14}}), "A : 12.5pts\nB : 7pts\n");
}

} // namespace
