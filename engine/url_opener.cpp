#include "engine/url_opener.h"

#include "engine/log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

namespace engine {

namespace {

constexpr std::string_view kSchemes[] = {"http", "https", "market", "fb", "twitter"};

// RFC 3986: unreserved, reserved and the percent sign. Everything else must be percent-encoded.
bool isUrlCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

std::string lowercase(std::string_view text) {
    std::string lower;
    for (char c : text) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void runHandler(const char* command, const char* url, int errorPipe) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Its own session: a Ctrl-C meant for the game does not reach the browser.
    setsid();
#ifdef CLOSE_RANGE_CLOEXEC
    // Sockets and files of the game stay with the game.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    char* const argv[] = {const_cast<char*>(command), const_cast<char*>(url), nullptr};
    execvp(command, argv);
    int error = errno;
    ssize_t ignored = write(errorPipe, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// Runs the handler in a grandchild, so that it is re-parented to init and never becomes our
// zombie. Returns 0 when it was started, else the errno of what failed.
int startDetached(const std::string& command, const std::string& url) {
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        return errno;
    }
    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(errorPipe[0]);
        close(errorPipe[1]);
        return error;
    }
    if (child == 0) {
        close(errorPipe[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            runHandler(command.c_str(), url.c_str(), errorPipe[1]);
        }
        if (grandchild < 0) {
            int error = errno;
            ssize_t ignored = write(errorPipe[1], &error, sizeof error);
            (void)ignored;
        }
        _exit(0);
    }
    close(errorPipe[1]);
    // The middle child exits right after its fork; this wait is that short.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on exec (success) or carries exec's errno.
    int error = 0;
    ssize_t got;
    do {
        got = read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

} // namespace

SystemUrlOpener::SystemUrlOpener(Log& log, std::string command)
    : log_(log), command_(std::move(command)) {}

bool SystemUrlOpener::isSafeUrl(const std::string& url) {
    if (url.empty() || url.size() > kMaxUrlBytes) {
        return false;
    }
    for (unsigned char c : url) {
        if (!isUrlCharacter(c)) {
            return false;
        }
    }
    size_t separator = url.find("://");
    if (separator == std::string::npos) {
        return false;
    }
    std::string scheme = lowercase(std::string_view(url).substr(0, separator));
    bool known = false;
    for (auto allowed : kSchemes) {
        known = known || scheme == allowed;
    }
    if (!known) {
        return false;
    }
    std::string_view rest = std::string_view(url).substr(separator + 3);
    if (scheme == "http" || scheme == "https") {
        // The authority (host) runs up to the path, query or fragment and must not be empty.
        std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        return !authority.empty() && authority.find_first_not_of("@:") != std::string_view::npos;
    }
    return !rest.empty();
}

bool SystemUrlOpener::open(const std::string& url) {
    if (!isSafeUrl(url)) {
        log_.warning("Refused to open the address: " + url.substr(0, 200));
        return false;
    }
    if (int error = startDetached(command_, url); error != 0) {
        log_.error("Could not start " + command_ + " for " + url + ": " + std::strerror(error));
        return false;
    }
    return true;
}

} // namespace engine
