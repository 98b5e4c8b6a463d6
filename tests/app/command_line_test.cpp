/*
 * Checks parseCommandLine and commandLineHelp, mostly through tables. The parser takes the
 * arguments without the program name and returns options together with an error text. One table
 * pairs accepted arguments with a predicate over the resulting options, another pairs refused
 * arguments with fragments the error must contain, and the last test looks for the flags in the
 * help text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct ValidCase {
    std::vector<std::string> args;
    // A predicate instead of an expected AppOptions, so a case states only the fields it is about
    // and new options do not disturb the old cases.
    std::function<bool(const AppOptions&)> holds;
    const char* what;
};

TEST(CommandLine, ReadsEveryFlagInBothForms) {
    // Covers the spaced and the = form, and the edges of the ranges: 18446744073709551615 is 2^64
    // - 1, the largest value a 64-bit seed can hold, and 0 is a valid seed although 0 frames are
    // refused. A flag given twice keeps its last value, so --frames 5 --frames 9 gives 9.
    const ValidCase cases[] = {
        {{},
         [](const AppOptions& o) { return !o.headless && !o.frames && o.language.empty(); },
         "defaults"},
        {{"--help"}, [](const AppOptions& o) { return o.help; }, "help"},
        {{"-h"}, [](const AppOptions& o) { return o.help; }, "short help"},
        {{"--headless", "--realtime"},
         [](const AppOptions& o) { return o.headless && o.realtime; },
         "switches"},
        {{"--frames", "120"}, [](const AppOptions& o) { return o.frames == 120u; }, "frames"},
        {{"--frames=1"}, [](const AppOptions& o) { return o.frames == 1u; }, "frames ="},
        {{"--screenshot", "out/shot.png"},
         [](const AppOptions& o) { return o.screenshotPath == "out/shot.png"; },
         "screenshot"},
        {{"--seed", "18446744073709551615"},
         [](const AppOptions& o) { return o.seed == UINT64_MAX; },
         "largest seed"},
        {{"--seed=0"}, [](const AppOptions& o) { return o.seed == 0u; }, "seed 0"},
        {{"--lang", "fr"}, [](const AppOptions& o) { return o.language == "fr"; }, "fr"},
        {{"--lang=en"}, [](const AppOptions& o) { return o.language == "en"; }, "en"},
        {{"--data-dir", "/tmp/d", "--config", "c.json"},
         [](const AppOptions& o) { return o.dataDir == "/tmp/d" && o.configPath == "c.json"; },
         "folders"},
        {{"--autoplay", "--rounds", "3", "--seats", "4", "--computers", "3", "--replay", "1"},
         [](const AppOptions& o) {
             // For an optional value the bare name would ask only whether it is set; comparing
             // with true or false checks the value itself, which matters for --replay 0.
             return o.autoplay && o.rounds == 3 && o.seats == 4 && o.computers == 3 &&
                    o.replay == true;
         },
         "robot play"},
        {{"--replay", "0"}, [](const AppOptions& o) { return o.replay == false; }, "replay 0"},
        {{"--computers", "1"},
         [](const AppOptions& o) { return o.computers == 1; },
         "one computer with the default two seats"},
        {{"--report", "-"}, [](const AppOptions& o) { return o.reportPath == "-"; }, "report"},
        {{"--screen", "restart"},
         [](const AppOptions& o) { return o.screen == "restart"; },
         "screen"},
        {{"--window", "1080x2340"},
         [](const AppOptions& o) { return o.windowWidth == 1080 && o.windowHeight == 2340; },
         "tall window"},
        {{"--test-scene"}, [](const AppOptions& o) { return o.testScene; }, "test scene"},
        {{"--frame-times=times.txt"},
         [](const AppOptions& o) { return o.frameTimesPath == "times.txt"; },
         "frame times"},
        {{"--frames", "5", "--frames", "9"},
         [](const AppOptions& o) { return o.frames == 9u; },
         "the last one wins"},
    };
    for (const auto& c : cases) {
        CommandLineResult result = parseCommandLine(c.args);
        // Both checks are EXPECT, so one failing case does not hide those after it.
        EXPECT_TRUE(result.ok()) << c.what << ": " << result.error;
        EXPECT_TRUE(c.holds(result.options)) << c.what;
    }
}

struct ErrorCase {
    std::vector<std::string> args;
    // Fragments and not whole messages, so the wording around them can change freely.
    std::vector<std::string> mentions; // parts the message must contain
};

TEST(CommandLine, RefusesBadInputNamingTheFlagAndWhatItAccepts) {
    // The limit for computers is one less than the seats: 3 seats allow 0 to 2, and the default
    // two seats allow 0 to 1. 18446744073709551616 is one past the largest seed and must be
    // refused, not wrapped to 0. Numbers have to fill the whole argument, so '12x' and ' 12' fail,
    // and language names are case-sensitive.
    const ErrorCase cases[] = {
        {{"--bogus"}, {"--bogus", "--help"}},
        {{"play"}, {"play"}},
        {{"--frames"}, {"--frames", "needs a value"}},
        {{"--frames", "0"}, {"--frames", "from 1", "'0'"}},
        {{"--frames", "-3"}, {"--frames", "'-3'"}},
        {{"--frames", "12x"}, {"--frames", "'12x'"}},
        {{"--frames", " 12"}, {"--frames"}},
        {{"--seed", "18446744073709551616"}, {"--seed"}},
        {{"--seed", "abc"}, {"--seed", "'abc'"}},
        {{"--lang", "de"}, {"--lang", "fr or en", "'de'"}},
        {{"--lang", "FR"}, {"--lang"}},
        {{"--rounds", "0"}, {"--rounds", "from 1"}},
        {{"--seats", "1"}, {"--seats", "2 to 4", "'1'"}},
        {{"--seats", "5"}, {"--seats", "2 to 4"}},
        {{"--computers", "4"}, {"--computers", "0 to 3"}},
        {{"--seats", "3", "--computers", "3"}, {"--computers", "0 to 2", "3 seats"}},
        {{"--computers", "2"}, {"--computers", "0 to 1", "2 seats"}},
        {{"--replay", "yes"}, {"--replay", "0 or 1"}},
        {{"--screen", "options"}, {"--screen", "menu", "help", "'options'"}},
        {{"--window", "1280"}, {"--window", "WIDTHxHEIGHT"}},
        {{"--window", "10x10"}, {"--window", "160"}},
        {{"--window", "1280x720x2"}, {"--window"}},
        {{"--screenshot="}, {"--screenshot", "PNG"}},
        {{"--data-dir", ""}, {"--data-dir"}},
        {{"--headless=1"}, {"--headless", "takes no value"}},
        {{"--test-scene", "--screen", "menu"}, {"--test-scene"}},
    };
    for (const auto& c : cases) {
        CommandLineResult result = parseCommandLine(c.args);
        std::string shown;
        for (const auto& a : c.args) {
            // Brackets make empty arguments and stray blanks visible, as in [--data-dir][].
            shown += "[" + a + "]";
        }
        ASSERT_FALSE(result.ok()) << shown;
        for (const auto& part : c.mentions) {
            EXPECT_NE(result.error.find(part), std::string::npos)
                << shown << " -> " << result.error << " (missing '" << part << "')";
        }
    }
}

TEST(CommandLine, HelpListsEveryFlag) {
    const std::string help = commandLineHelp();
    // Written out by hand and not taken from the parser, so a new flag has to be added here as
    // well to be checked.
    for (const char* flag :
         {"--help", "--headless", "--realtime", "--frames", "--screenshot", "--seed", "--lang",
          "--data-dir", "--config", "--autoplay", "--rounds", "--seats", "--computers", "--replay",
          "--report", "--screen", "--window", "--test-scene", "--frame-times"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
}

} // namespace
