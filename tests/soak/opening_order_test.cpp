// The order in which doubles are sought carries from one round of a run to the next: a round in
// which no double was dealt keeps the set sorted by value for the rest of the run.

#include "legal_rounds.h"
#include "report_lines.h"

#include <gtest/gtest.h>

namespace {

using namespace soak_test;

std::string asRound(const char* line, int round) {
    return changed(line, setMember("round", round));
}

TEST(OpeningOrder, AfterARoundWithoutDoublesTheBlankDoubleOutranksTheTwoDouble) {
    const auto findings = check({kNoDoubleDealt, kLowDoublesAfterSort});
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

TEST(OpeningOrder, WhileTheSetKeepsItsCreationOrderTheTwoDoubleOpens) {
    // Round 2 after a round that dealt doubles: nothing sorted the set.
    const auto findings = check({kDominoWithReplay, kLowDoublesAfterSort});
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].lineNumber, 2u);
    EXPECT_EQ(findings[0].event, 0u);
    EXPECT_NE(findings[0].message.find("expected [2-2]"), std::string::npos);
}

TEST(OpeningOrder, ARoundOneStartsANewRunInCreationOrder) {
    const auto findings =
        check({kNoDoubleDealt, kLowDoublesAfterSort, asRound(kLowDoublesAfterSort, 1)});
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].lineNumber, 3u);
    EXPECT_NE(findings[0].message.find("expected [2-2]"), std::string::npos);
}

// Without the rounds before it, either order may be in force; the checker must not guess.
TEST(OpeningOrder, AReportThatStartsMidRunAcceptsEitherOrder) {
    EXPECT_TRUE(check({kLowDoublesAfterSort}).empty());
    const auto findings = check({"not a round", asRound(kLowDoublesAfterSort, 5)});
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_NE(findings[0].message.find("malformed"), std::string::npos);
}

TEST(OpeningOrder, TheValueOrderSurvivesAnUnreadableLine) {
    const auto findings = check({kNoDoubleDealt, "{", asRound(kLowDoublesAfterSort, 3)});
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].lineNumber, 2u);
}

TEST(OpeningOrder, RoundsOfARunCountUpByOne) {
    const auto findings = check({kNoDoubleDealt, asRound(kLowDoublesAfterSort, 3)});
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings[0].message.find("follows round 1"), std::string::npos) << describe(findings);
}

} // namespace
