/*
 * Plays complete rounds at tables of two to four seats and checks the report line written for
 * each. The session supplies the input for every frame, the engine steps with it, and finished
 * rounds arrive as JSON text through the callback. Once the session is done, each line is parsed,
 * held against the game's rules and compared with the table it was played at.
 */
#include "app/autoplay_session.h"
#include "tests/game/report_rules.h"
#include "tests/game/table_fixture.h"

struct RoundsCase {
    int seats;
    int computers;
    bool replay;
};

class FullRoundTest : public TableTest, public ::testing::WithParamInterface<RoundsCase> {
  protected:
    // The number given to the fixture depends on the table: two seats with one computer give 1021,
    // with or without replay, so those two cases differ only in the rule.
    FullRoundTest() : TableTest(1000 + GetParam().seats * 10 + GetParam().computers) {}
};

// Whole rounds tapped by the robot through the hit testing; the session audits after every
// frame that each of the 28 tiles is in exactly one hand, on the board or in the boneyard.
TEST_P(FullRoundTest, RoundsEndAndEveryReportLineKeepsTheRules) {
    const RoundsCase& c = GetParam();
    AppOptions options;
    options.headless = true;
    options.rounds = 6;
    options.seats = c.seats;
    options.computers = c.computers;
    options.replay = c.replay;
    std::vector<std::string> lines;
    AutoplaySession session(engine(), options,
                            [&lines](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(session.begin());
    // The frame limit makes a table that never finishes fail the test instead of hanging it.
    for (uint64_t frame = 0; frame < 400000 && !session.done(); ++frame) {
        engine().step(session.nextFrame());
    }
    // Checked before done(), so that a session that stopped early shows its own message.
    ASSERT_EQ(session.failure(), "");
    ASSERT_TRUE(session.done());
    ASSERT_EQ(lines.size(), 6u);
    bool blocked = false, domino = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto round = nlohmann::json::parse(lines[i]);
        // Rounds are numbered from 1 while the lines are indexed from 0. The check returns an
        // empty text when all rules hold.
        EXPECT_EQ(report_rules::check(round, static_cast<int>(i) + 1, c.seats), "") << lines[i];
        EXPECT_EQ(round["replay"], c.replay ? 1 : 0);
        EXPECT_EQ(round["seed"], services().random.seedInUse());
        blocked = blocked || round["result"] == "blocked";
        domino = domino || round["result"] == "domino";
        for (int s = 0; s < c.seats; ++s) {
            // Computers take the last seats: with three seats and two computers, seat 0 is a
            // person and seats 1 and 2 are not.
            EXPECT_EQ(round["seats"][s]["ai"], s >= c.seats - c.computers);
        }
    }
    // At least one of the six rounds must end with an emptied hand; a blocked round may or may not
    // occur, so it is not required.
    EXPECT_TRUE(domino);
    (void)blocked;
}

INSTANTIATE_TEST_SUITE_P(Tables, FullRoundTest,
                         ::testing::Values(RoundsCase{2, 0, false}, RoundsCase{2, 1, true},
                                           RoundsCase{3, 0, true}, RoundsCase{3, 2, false},
                                           RoundsCase{4, 0, false}, RoundsCase{4, 3, true},
                                           RoundsCase{4, 1, true}, RoundsCase{2, 1, false}),
                         [](const auto& info) {
                             // Test names must be unique and made of plain letters and digits,
                             // such as 2Seats1ComputersReplay; the last word separates the two
                             // tables that differ only in replay.
                             return std::to_string(info.param.seats) + "Seats" +
                                    std::to_string(info.param.computers) + "Computers" +
                                    (info.param.replay ? "Replay" : "NoReplay");
                         });
