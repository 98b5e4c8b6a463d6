#pragma once

#include "tools/rules/opening_rule.h"
#include "tools/rules/record_parser.h"
#include "tools/rules/round_audit.h"
#include "tools/rules/round_replay.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// A violation placed in the report: its line, the round it belongs to, and the move.
struct Finding {
    std::size_t lineNumber = 0;
    std::string where; // "round 3 (seed 42)", or empty for a line that could not be read
    std::optional<std::size_t> event;
    std::string message;

    std::string text() const {
        std::string out = "line " + std::to_string(lineNumber);
        if (!where.empty()) {
            out += ", " + where;
        }
        if (event) {
            out += ", event " + std::to_string(*event);
        }
        return out + ": " + message;
    }
};

// Checks the lines of a report in order. Lines of one run share the order in which the set is
// kept, so a round is judged with what the rounds before it did to that order; a round 1 starts
// a new run.
class ReportChecker {
  public:
    void checkLine(std::string_view line) {
        ++lineNumber_;
        RoundRecord record;
        if (const auto error = RecordParser::parse(line, record)) {
            findings_.push_back({lineNumber_, "", std::nullopt, "malformed line: " + *error});
            opening_.loseTrack();
            lastRound_.reset();
            return;
        }
        ++rounds_;
        const std::string where =
            "round " + std::to_string(record.round) + " (seed " + record.seed + ")";
        followRun(record, where);
        RoundAudit audit(record);
        const bool replayable = audit.run();
        add(where, audit.violations());
        if (replayable) {
            RoundReplay replay(record, opening_.candidates(record.deal));
            replay.run();
            add(where, replay.violations());
        }
        opening_.finishRound(record.deal);
    }

    const std::vector<Finding>& findings() const { return findings_; }
    std::size_t rounds() const { return rounds_; }

  private:
    void followRun(const RoundRecord& record, const std::string& where) {
        if (record.round == 1) {
            opening_.startRun();
        } else if (lastRound_ && record.round != *lastRound_ + 1) {
            findings_.push_back({lineNumber_, where, std::nullopt,
                                 "follows round " + std::to_string(*lastRound_) +
                                     ": the rounds of a run count up by one from 1"});
            opening_.loseTrack();
        } else if (!lastRound_ && lineNumber_ == 1) {
            // A report that starts in the middle of a run: earlier rounds may have sorted the set.
            opening_.loseTrack();
        }
        lastRound_ = record.round;
    }

    void add(const std::string& where, const std::vector<Violation>& violations) {
        for (const Violation& violation : violations) {
            findings_.push_back({lineNumber_, where, violation.event, violation.message});
        }
    }

    OpeningRule opening_;
    std::optional<long long> lastRound_;
    std::size_t lineNumber_ = 0;
    std::size_t rounds_ = 0;
    std::vector<Finding> findings_;
};

} // namespace rules
