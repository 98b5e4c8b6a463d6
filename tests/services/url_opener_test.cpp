/*
 * Exercises the address check of SystemUrlOpener on its own, then open() with small shell scripts
 * as the handler and with handlers that do not exist. Each script leaves its findings in a file
 * inside a TempFolder. Because the script runs detached from the test, the tests poll for that
 * file before reading it. Around this they check the return value of open(), the captured log
 * lines and the state of the test's own child processes.
 */
#include "engine/url_opener.h"

#include "engine/log.h"
#include "log_capture.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::Log;
using engine::SystemUrlOpener;
namespace fs = std::filesystem;

TEST(SystemUrlOpener, AcceptsAbsoluteWebAndAppAddressesOnly) {
    struct Case {
        std::string url;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/details?id=com.tarnwick.dominoes", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Path", true},
        {"https://example.com:8443/a/b?c=d&e=f#top", true},
        {"https://example.com/p%20q", true},
        {"market://details?id=com.tarnwick.dominoes", true},
        {"fb://page/123456789", true},
        {"twitter://user?user_id=987654", true},
        {"https://example.com/" + std::string(2048 - 20, 'a'), true},
        {"https://example.com/" + std::string(2048 - 19, 'a'), false},
        {"", false},
        {"example.com", false},
        {"//example.com/path", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://?q", false},
        {"market://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://example.com/", false},
        {"-https://example.com", false},
        {"--help", false},
        {"https://exa mple.com", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\nx", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://ex\xc3\xa9mple.com", false},
        {"https://example.com/\"onload", false},
        {"https://example.com/<script>", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/`id`", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemUrlOpener::isSafeUrl(c.url), c.safe) << c.url;
    }
}

// A handler that writes how many arguments it got and each one on its own line.
class RecordingHandler {
  public:
    RecordingHandler() {
        // The script writes to args.txt.tmp and renames it as its last step. A test that sees
        // args.txt therefore sees the complete record, not a count whose arguments are still being
        // added.
        folder.write("handler.sh",
                     "#!/bin/sh\n"
                     "out=\"$(dirname \"$0\")/args.txt\"\n"
                     "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                     "mv \"$out.tmp\" \"$out\"\n");
        // A freshly written file has no execute permission, and the opener could not start the
        // script without it.
        fs::permissions(folder.file("handler.sh"), fs::perms::owner_all);
    }
    std::string command() const { return folder.file("handler.sh"); }

    // The recorded lines, once the handler has run (it runs detached, so wait for it).
    std::string recorded() const {
        // The deadline keeps a handler that never starts from hanging the test. After 20 seconds
        // the read finds no file and gives an empty string, which fails the caller's comparison.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(folder.file("args.txt")) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return folder.read("args.txt");
    }
    // Looks once and does not wait, unlike recorded().
    bool ran() const { return fs::exists(folder.file("args.txt")); }

    TempFolder folder;
};

TEST(SystemUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    Log log;
    LogCapture capture(log);
    RecordingHandler handler;
    SystemUrlOpener opener(log, handler.command());
    // A shell would split this at ';', expand '$(...)' and glob '*'.
    const std::string url = "https://example.com/p?x=1&y=$(touch%20pwned);z='a'*(b)";
    // Asserted first, so that a refusal by the address check is not mistaken for a fault in how
    // the handler is started.
    ASSERT_TRUE(SystemUrlOpener::isSafeUrl(url));
    EXPECT_TRUE(opener.open(url));
    // The first line is the argument count and the second the address itself. A split address
    // would raise the count, and an expanded one would change the text.
    EXPECT_EQ(handler.recorded(), "1\n" + url + "\n");
    EXPECT_TRUE(capture.lines.empty());
}

TEST(SystemUrlOpener, LeavesNoChildToReap) {
    Log log;
    LogCapture capture(log);
    RecordingHandler handler;
    SystemUrlOpener opener(log, handler.command());
    EXPECT_TRUE(opener.open("market://details?id=com.tarnwick.dominoes"));
    // The text is not needed here; the call only waits until the handler has done its work.
    handler.recorded();
    // The handler belonged to a child that has already been waited for; init adopted it.
    errno = 0;
    // With WNOHANG, waitpid gives 0 while a child is still running and a process id for one that
    // has ended but was not collected. Only -1 with ECHILD means that no child is left at all.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(SystemUrlOpener, HandlerDoesNotInheritTheGamesFiles) {
    Log log;
    LogCapture capture(log);
    TempFolder folder;
    // Opened without close-on-exec, as a library might leave a socket or file.
    int inheritable = ::open(folder.path().c_str(), O_RDONLY);
    // Descriptors 0 to 2 are the standard streams, which a handler may rightly have open, so the
    // test needs a higher one.
    ASSERT_GE(inheritable, 3);
    // The descriptor number is written into the script, which looks for it among its own open
    // files under /proc. This is why the folder is opened before the script is created.
    folder.write("handler.sh", "#!/bin/sh\n"
                               "dir=\"$(dirname \"$0\")\"\n"
                               "if [ -e /proc/$$/fd/" +
                                   std::to_string(inheritable) +
                                   " ]; then echo open; else echo closed; fi > \"$dir/fd.tmp\"\n"
                                   "mv \"$dir/fd.tmp\" \"$dir/fd.txt\"\n");
    fs::permissions(folder.file("handler.sh"), fs::perms::owner_all);
    SystemUrlOpener opener(log, folder.file("handler.sh"));
    EXPECT_TRUE(opener.open("https://example.com/"));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(folder.file("fd.txt")) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // If the deadline passes, the text is empty and matches neither answer, so the test fails.
    EXPECT_EQ(folder.read("fd.txt"), "closed\n");
    ::close(inheritable);
}

TEST(SystemUrlOpener, RefusedAddressIsLoggedAndNothingRuns) {
    Log log;
    LogCapture capture(log);
    RecordingHandler handler;
    SystemUrlOpener opener(log, handler.command());
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(handler.ran());
    // Comparing the whole list fixes both the wording and the number of lines: a second message
    // would fail too.
    EXPECT_EQ(capture.lines,
              std::vector<std::string>{"Refused to open the address: file:///etc/passwd"});
}

TEST(SystemUrlOpener, MissingHandlerIsReportedAsFailure) {
    Log log;
    LogCapture capture(log);
    TempFolder folder;
    SystemUrlOpener opener(log, folder.file("no-such-handler"));
    // The handler runs detached, yet a failed start has to be known by the time open() returns,
    // because the caller gets it as the return value.
    EXPECT_FALSE(opener.open("https://example.com/"));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("no-such-handler"), std::string::npos) << capture.lines[0];
    // A bare name instead of a path: a failed lookup must be reported in the same way as a missing
    // file.
    SystemUrlOpener notOnPath(log, "dominoes-no-such-handler-on-path");
    EXPECT_FALSE(notOnPath.open("https://example.com/"));
}

} // namespace
