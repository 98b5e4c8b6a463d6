#pragma once

// Starts a program as a child process without a shell, with its output captured, optionally as
// an unprivileged user (so that file permissions hold even when the tests run as root).

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace reliability {

struct ChildOptions {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> environment;
    // Run as the user "nobody" when the tests run as root.
    bool unprivileged = false;
    // Standard output and error go to this file.
    std::string outputFile;
};

struct ChildOutcome {
    bool exited = false; // false: killed by a signal (or never started)
    int exitCode = -1;
    int signal = 0;
    std::string output;
    // Lines of the output that contain `part`.
    int linesContaining(const std::string& part) const {
        std::istringstream lines(output);
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

inline constexpr uid_t kNobody = 65534;

// The exit code of a child that could not give up root's rights.
inline constexpr int kCannotDropRights = 125;

inline pid_t startChild(const std::string& program, const ChildOptions& options) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    // In the child: only async-signal-safe work would be strictly right here, but the test
    // process runs no other thread when it starts a child.
    int out = ::open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0) {
        ::_exit(126);
    }
    for (const auto& [name, value] : options.environment) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    if (options.unprivileged && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(kCannotDropRights);
        }
    }
    std::vector<char*> pointers;
    for (auto& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    ::execv(program.c_str(), pointers.data());
    ::_exit(127);
}

// Waits for the child; kills it when it runs past `timeout`.
inline ChildOutcome waitForChild(pid_t pid, const std::string& outputFile,
                                 std::chrono::seconds timeout = std::chrono::seconds(120)) {
    ChildOutcome outcome;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    outcome.output = text.str();
    return outcome;
}

inline ChildOutcome runChild(const std::string& program, const ChildOptions& options) {
    return waitForChild(startChild(program, options), options.outputFile);
}

} // namespace reliability
