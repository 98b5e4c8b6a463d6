// A name server that never answers. libcurl looks names up on a thread of its own; a transfer
// that ends while that lookup still hangs (its time-out, or the program closing) must not wait
// for the thread, or the frame that ends it freezes for as long as the lookup takes (about ten
// seconds with the system's default resolver settings).
//
// The test runs in a child process with its own mount and network namespaces, so that its
// /etc/resolv.conf can name a silent server on its own loopback. That needs root; elsewhere the
// test is skipped.

#include "tests/reliability/frame_clock.h"

#include "engine/http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kPassed = 0;
constexpr int kBlocked = 1;
constexpr int kNeverDone = 2;
constexpr int kNoNamespace = 3;

bool bringLoopbackUp() {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

// A UDP socket on port 53 that takes every query and answers none.
int silentNameServer() {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return -1;
    }
    return fd;
}

bool useSilentNameServer(const std::string& resolvConf) {
    return ::unshare(CLONE_NEWNS | CLONE_NEWNET) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(resolvConf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0 &&
           bringLoopbackUp() && silentNameServer() >= 0;
}

// In the child: a request to a name that cannot be looked up, polled as the frame loop would,
// then a second one cut short as the program's exit does.
int lookUpAHangingName(const std::string& resolvConf) {
    if (!useSilentNameServer(resolvConf)) {
        return kNoNamespace;
    }
    engine::Http http;
    engine::HttpOptions options;
    options.connectTimeoutMs = 300;
    options.totalTimeoutMs = 300;
    reliability::SlowestCall polls;
    auto request = http.get("http://promotion.example.invalid/Carousel/ranking.json", options);
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!request->done() && std::chrono::steady_clock::now() < deadline) {
        polls.time([&] { http.poll(); });
        std::this_thread::sleep_for(1ms);
    }
    if (!request->done()) {
        return kNeverDone;
    }
    auto cutShort = http.get("http://probe.example.invalid/generate_204", options);
    polls.time([&] { http.poll(); });
    std::this_thread::sleep_for(50ms);
    polls.time([&] { http.abortAll(); });
    return polls.slowest() < reliability::kFrameBudget ? kPassed : kBlocked;
}

TEST(NameLookupStall, EndsItsTransferWithoutWaitingForTheLookup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a child process its own name server";
    }
    fs::path resolvConf =
        fs::temp_directory_path() / ("dominoes-resolv-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(resolvConf) << "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    pid_t child = ::fork();
    if (child == 0) {
        // The lookup thread may still hang: leave without waiting for it.
        ::_exit(lookUpAHangingName(resolvConf.string()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::remove(resolvConf);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kNoNamespace) {
        GTEST_SKIP() << "cannot make a mount and network namespace here";
    }
    EXPECT_NE(WEXITSTATUS(status), kNeverDone) << "the request never ended";
    EXPECT_EQ(WEXITSTATUS(status), kPassed)
        << "a poll or the abort waited for the hanging name lookup";
}

} // namespace
