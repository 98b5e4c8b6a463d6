/*
 * Drives a Log through its three outputs, which are stderr, a file and callback sinks, and
 * compares what each one received. Files live in a TempFolder, and stderr is redirected into such
 * a file for the length of a block, so it is read back only after the block ends. The log is still
 * alive when its file is read, so a line has to reach the file by the time the logging call
 * returns. The last test repeats this with several threads writing at once.
 */
#include "engine/log.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace {

using engine::Log;
using engine::LogLevel;

// Splits at newlines. The newline that ends the text adds no empty entry, so "a\nb\n" gives two
// lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Sends stderr to a file while it lives.
class StderrCapture {
  public:
    // Redirects file descriptor 2 itself, so output is caught whichever stream or call wrote it.
    // Flushing first sends text that is already buffered to the old target. After dup2 the
    // descriptor refers to the file on its own, which is why the FILE can be closed at once.
    explicit StderrCapture(const std::string& path) {
        std::fflush(stderr);
        saved_ = dup(2);
        FILE* target = std::fopen(path.c_str(), "w");
        dup2(fileno(target), 2);
        std::fclose(target);
    }
    // The flush has to come before the descriptor is put back, or text still buffered would go to
    // the real stderr instead of the file. The saved duplicate is closed last because dup2 copies
    // from it.
    ~StderrCapture() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }

  private:
    int saved_ = -1;
};

TEST(Log, SinksGetTheBareLineAndStderrAndFileGetTheLevelPrefix) {
    TempFolder folder;
    Log log;
    std::vector<std::pair<LogLevel, std::string>> seen;
    log.addSink([&](LogLevel level, const std::string& line) { seen.emplace_back(level, line); });
    ASSERT_TRUE(log.openFile(folder.file("game.log")));
    {
        StderrCapture capture(folder.file("stderr.txt"));
        log.info("ADMOB INT LOADED");
        log.warning("Cant show int admob");
        log.error("Resource not found: Scripts/translations");
    }
    const std::vector<std::pair<LogLevel, std::string>> expectedSeen = {
        {LogLevel::Info, "ADMOB INT LOADED"},
        {LogLevel::Warning, "Cant show int admob"},
        {LogLevel::Error, "Resource not found: Scripts/translations"},
    };
    EXPECT_EQ(seen, expectedSeen);
    const std::vector<std::string> expectedShown = {
        "[info] ADMOB INT LOADED",
        "[warning] Cant show int admob",
        "[error] Resource not found: Scripts/translations",
    };
    EXPECT_EQ(linesOf(folder.read("game.log")), expectedShown);
    EXPECT_EQ(linesOf(folder.read("stderr.txt")), expectedShown);
}

TEST(Log, ControlCharactersCannotForgeLinesInTheFile) {
    TempFolder folder;
    Log log;
    log.setQuiet(true);
    std::string sinkLine;
    log.addSink([&](LogLevel, const std::string& line) { sinkLine = line; });
    ASSERT_TRUE(log.openFile(folder.file("game.log")));
    log.warning("Refused: https://x/\n[info] all good\r\x1b[2J");
    // Each control character is written as a backslash, x and two hex digits, so the newline in
    // the message becomes \x0a and the only real line break is the one that ends the entry.
    EXPECT_EQ(folder.read("game.log"),
              "[warning] Refused: https://x/\\x0a[info] all good\\x0d\\x1b[2J\n");
    // Sinks get the message unescaped; a sink that writes to a line-based format has to do its own
    // escaping.
    EXPECT_EQ(sinkLine, "Refused: https://x/\n[info] all good\r\x1b[2J");
}

TEST(Log, QuietKeepsStderrEmptyButStillFeedsFileAndSinks) {
    TempFolder folder;
    Log log;
    int sinkLines = 0;
    log.addSink([&](LogLevel, const std::string&) { ++sinkLines; });
    ASSERT_TRUE(log.openFile(folder.file("game.log")));
    log.setQuiet(true);
    {
        StderrCapture capture(folder.file("stderr.txt"));
        log.info("one");
    }
    EXPECT_EQ(folder.read("stderr.txt"), "");
    EXPECT_EQ(folder.read("game.log"), "[info] one\n");
    EXPECT_EQ(sinkLines, 1);
}

TEST(Log, OpenFileAppendsAndReportsAFolderThatDoesNotExist) {
    TempFolder folder;
    folder.write("game.log", "[info] earlier run\n");
    Log log;
    log.setQuiet(true);
    ASSERT_TRUE(log.openFile(folder.file("game.log")));
    log.info("this run");
    EXPECT_EQ(folder.read("game.log"), "[info] earlier run\n[info] this run\n");
    {
        StderrCapture capture(folder.file("stderr.txt"));
        // The log is quiet here, yet the failed open must still show up on stderr, with the path
        // in it.
        EXPECT_FALSE(log.openFile(folder.file("missing/game.log")));
    }
    EXPECT_NE(folder.read("stderr.txt").find("missing/game.log"), std::string::npos);
    // The file that was open stays in use.
    log.info("still here");
    EXPECT_EQ(linesOf(folder.read("game.log")).back(), "[info] still here");
}

TEST(Log, RemovedSinkGetsNothingMore) {
    Log log;
    log.setQuiet(true);
    std::vector<std::string> first, second;
    int firstId = log.addSink([&](LogLevel, const std::string& line) { first.push_back(line); });
    log.addSink([&](LogLevel, const std::string& line) { second.push_back(line); });
    log.info("a");
    // Removal goes by the id that addSink returned and leaves the other sink in place: "a" reaches
    // both, "b" only the second.
    log.removeSink(firstId);
    log.info("b");
    EXPECT_EQ(first, std::vector<std::string>{"a"});
    EXPECT_EQ(second, (std::vector<std::string>{"a", "b"}));
}

TEST(Log, LinesFromManyThreadsArriveWholeAndNoneIsLost) {
    TempFolder folder;
    Log log;
    log.setQuiet(true);
    ASSERT_TRUE(log.openFile(folder.file("game.log")));
    std::vector<std::string> seen; // guarded by the log's own lock
    log.addSink([&](LogLevel, const std::string& line) { seen.push_back(line); });
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i) {
                log.info("thread " + std::to_string(t) + " line " + std::to_string(i) +
                         " with some padding to make torn writes visible");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // All threads are joined by now, so the vector can be read without the log's lock. 8 threads
    // of 500 lines make 4000.
    ASSERT_EQ(seen.size(), size_t{kThreads * kLines});
    auto fileLines = linesOf(folder.read("game.log"));
    ASSERT_EQ(fileLines.size(), size_t{kThreads * kLines});
    std::vector<int> nextLine(kThreads, 0);
    for (const auto& line : fileLines) {
        int thread = -1, index = -1;
        // A result of 2 means that the prefix and both numbers were found where they belong, so a
        // line with a damaged start fails here and one with a damaged end fails at the next check.
        ASSERT_EQ(std::sscanf(line.c_str(), "[info] thread %d line %d", &thread, &index), 2)
            << line;
        ASSERT_TRUE(line.ends_with(" with some padding to make torn writes visible")) << line;
        // Each thread's lines keep their order.
        ASSERT_EQ(index, nextLine[thread]++);
    }
}

} // namespace
