// The engine's HTTP client against servers that fail in every way a network can: each request
// ends (with the right kind of result) without any poll blocking the frame that makes it.

#include "tests/reliability/fault_server.h"
#include "tests/reliability/frame_clock.h"

#include "engine/http.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using reliability::answer;
using reliability::fault;
using reliability::FaultServer;
using reliability::RefusingPort;
using reliability::Reply;
using Kind = reliability::Reply::Kind;
using namespace std::chrono_literals;

// Sends requests to servers told to misbehave and polls the client as a frame loop would, keeping
// the slowest poll as the measure of blocking. The table of faults and the trickle test go through
// runToCompletion; the memory and transfer-limit tests have their own loops because they sample
// something after each poll. This limit ends those loops even when a request never finishes, so it
// must stay well above the client's own time-outs, which run from 300 to 5000 ms here.
constexpr auto kRequestDeadline = 10s;

struct Outcome {
    std::shared_ptr<engine::HttpRequest> request;
    reliability::SlowestCall polls;
};

// Polls until the request is done, timing every poll.
Outcome runToCompletion(engine::Http& http, const std::string& url, engine::HttpOptions options) {
    Outcome outcome{http.get(url, std::move(options)), {}};
    // When this deadline passes, the request comes back unfinished and no failure is raised here,
    // so callers assert done() before they read the response.
    auto deadline = std::chrono::steady_clock::now() + kRequestDeadline;
    while (!outcome.request->done() && std::chrono::steady_clock::now() < deadline) {
        // Only the poll is inside the timed call; the 1 ms pause below would otherwise count as
        // blocking.
        outcome.polls.time([&] { http.poll(); });
        std::this_thread::sleep_for(1ms);
    }
    return outcome;
}

engine::HttpOptions shortOptions() {
    engine::HttpOptions options;
    options.connectTimeoutMs = 500;
    options.totalTimeoutMs = 700;
    // This is 65536 bytes, the number that the "body larger than 65536" rows expect in the error
    // text, so the two change together.
    options.maxBodyBytes = 64 * 1024;
    return options;
}

struct FaultCase {
    const char* name;
    Reply reply; // ignored when refused
    // A refused case takes its address from RefusingPort, and the fault server gets no request.
    bool refused;
    bool networkError;
    // Cases that end in a network error expect 0 here, since no usable answer came.
    long status;
    const char* errorPart; // "" when any error text will do
};

class HttpFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HttpFault, EndsWithoutBlockingAPoll) {
    const FaultCase& c = GetParam();
    // The client is declared after the server, so it is destroyed first, while the server still
    // exists.
    FaultServer server([&](const std::string&) { return c.reply; });
    RefusingPort refusing;
    engine::Http http;
    std::string url = c.refused ? refusing.url("/feed") : server.url("/feed");

    Outcome outcome = runToCompletion(http, url, shortOptions());

    ASSERT_TRUE(outcome.request->done())
        << "still in flight after " << kRequestDeadline.count() << " s, past every time-out";
    // The bare counts are compared, so both durations must be in the same unit.
    EXPECT_LT(outcome.polls.slowest().count(), reliability::kFrameBudget.count());
    const engine::HttpResponse& response = outcome.request->response();
    EXPECT_EQ(response.networkError, c.networkError) << response.errorText;
    EXPECT_EQ(response.status, c.status) << response.errorText;
    // Searching for "" finds it at position 0, so a case with no expected text passes with any
    // message.
    EXPECT_NE(response.errorText.find(c.errorPart), std::string::npos) << response.errorText;
    if (c.networkError) {
        // A body that broke off partway must not reach the caller as if it were usable.
        EXPECT_TRUE(response.body.empty());
    }
    // A finished request must also have left the client's own count, or later requests would find
    // its place taken.
    EXPECT_EQ(http.inFlight(), 0u);
}

const std::string kErrorPage = "<html><body><h1>500 Internal Server Error</h1></body></html>";
const std::string kFeed = R"({"EN": [], "FR": []})";

// The trickle row sends 200 bytes 10 ms apart, about 2000 ms against a total time-out of 700 ms,
// so it must end although bytes keep arriving. The garbage row passes its length because a zero
// byte inside would otherwise cut the string short. A 500 page is a complete HTTP answer, hence a
// status and no network error. Each name becomes part of a test name, so it must be unique and
// hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Network, HttpFault,
    ::testing::Values(
        FaultCase{"ConnectionRefused", {}, true, true, 0, ""},
        FaultCase{"AcceptsAndNeverAnswers", fault(Kind::Silent), false, true, 0, "timed out"},
        FaultCase{"AnswersAByteAtATimePastTheTimeOut",
                  {.kind = Kind::Trickle, .body = std::string(200, ' '), .byteDelay = 10ms},
                  false,
                  true,
                  0,
                  "timed out"},
        FaultCase{"EndlessBody", fault(Kind::Endless), false, true, 0, "body larger than 65536"},
        FaultCase{"AnnouncesAHugeBody", fault(Kind::HugeLength), false, true, 0,
                  "body larger than 65536"},
        FaultCase{"DropsBeforeAnswering", fault(Kind::Drop), false, true, 0, ""},
        FaultCase{"DropsHalfwayThroughTheBody",
                  {.kind = Kind::DropMidBody, .body = std::string(4000, 'x')},
                  false,
                  true,
                  0,
                  ""},
        FaultCase{"AnswersGarbageInsteadOfHttp",
                  fault(Kind::Raw, std::string("\x16\x03\x01\x02\x00garbage\r\n\r\n", 17)), false,
                  true, 0, ""},
        FaultCase{"ServerError", answer(kErrorPage, 500, "text/html"), false, false, 500, ""}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(HttpFaults, AnAnswerThatTricklesInWithinTheTimeOutArrivesWhole) {
    const std::string body = R"({"EN": [1, 2, 3]})";
    FaultServer server([&](const std::string&) {
        Reply reply = answer(body);
        // Changing the kind after answer() keeps the rest of that reply and alters only how it is
        // delivered.
        reply.kind = Kind::Trickle;
        reply.byteDelay = 2ms;
        return reply;
    });
    engine::Http http;
    engine::HttpOptions options = shortOptions();
    // The 17 body bytes at 2 ms each need about 34 ms; the wide margin keeps a slow machine from
    // turning this into a time-out.
    options.totalTimeoutMs = 5000;
    Outcome outcome = runToCompletion(http, server.url("/feed"), options);
    ASSERT_TRUE(outcome.request->done());
    EXPECT_LT(outcome.polls.slowest().count(), reliability::kFrameBudget.count());
    EXPECT_FALSE(outcome.request->response().networkError) << outcome.request->response().errorText;
    EXPECT_EQ(outcome.request->response().body, body);
}

// Resident memory now, in bytes.
size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    // The first number is the total size and is read only to reach the second, the resident size.
    // Both count pages, hence the multiplication below.
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// An endless body is cut at the cap: memory does not follow the bytes the server sends, and the
// connection is closed, so the server stops sending.
TEST(HttpFaults, AnEndlessBodyCostsNoMoreMemoryThanItsCap) {
    FaultServer server([](const std::string&) { return fault(Kind::Endless); });
    engine::Http http;
    engine::HttpOptions options = shortOptions();
    // The time-out is raised so that the size cap, not the clock, ends the request.
    options.totalTimeoutMs = 5000;
    options.maxBodyBytes = 1 << 20;
    size_t before = residentBytes();
    // Starting from the baseline keeps most - before from wrapping below zero if memory shrinks.
    size_t most = before;
    auto request = http.get(server.url("/feed"), options);
    auto deadline = std::chrono::steady_clock::now() + kRequestDeadline;
    while (!request->done() && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        // Sampled after every poll and without a pause, so that a short peak is less likely to be
        // missed.
        most = std::max(most, residentBytes());
    }
    ASSERT_TRUE(request->done());
    // A time-out would also finish the request, so the text has to show that the cap did it.
    EXPECT_NE(request->response().errorText.find("body larger than"), std::string::npos)
        << request->response().errorText;
    // The figure covers the whole process, so the bound of 48 MiB is far looser than the 1 MiB
    // cap.
    EXPECT_LT(most - before, size_t{48} << 20) << "memory grew with the body";
    size_t sent = server.bytesSent();
    // A connection left open would show in this pause as a growing count; the 8 MiB below allows
    // for bytes already on their way.
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(server.bytesSent(), FaultServer::kEndlessSafetyBytes)
        << "the connection stayed open and the body kept coming";
    EXPECT_LT(server.bytesSent() - sent, size_t{8} << 20) << "still receiving after the cap";
}

// A server that takes every connection and never answers: no more transfers run at once than
// the client's limit, the rest wait their turn, and every one of them ends at its time-out.
TEST(HttpFaults, StalledRequestsStayWithinTheTransferLimitAndAllEnd) {
    FaultServer server([](const std::string&) { return fault(Kind::Silent); });
    constexpr size_t kLimit = 4;
    constexpr int kRequests = 12;
    engine::Http http(kLimit);
    engine::HttpOptions options = shortOptions();
    // Twelve requests, four at a time, make three rounds of 300 ms, about 0.9 s and far inside the
    // deadline.
    options.totalTimeoutMs = 300;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (int i = 0; i < kRequests; ++i) {
        requests.push_back(http.get(server.url("/probe/" + std::to_string(i)), options));
    }
    reliability::SlowestCall polls;
    size_t mostRunning = 0;
    auto deadline = std::chrono::steady_clock::now() + kRequestDeadline;
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        polls.time([&] { http.poll(); });
        mostRunning = std::max(mostRunning, http.running());
        // Each unfinished request is either running or queued, never both and never neither.
        EXPECT_EQ(http.inFlight(), http.running() + http.queued());
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_LE(mostRunning, kLimit);
    // Counted at the server, as a check that does not rely on the client's own figures.
    EXPECT_LE(server.mostOpenConnections(), static_cast<int>(kLimit));
    EXPECT_LT(polls.slowest().count(), reliability::kFrameBudget.count());
    for (const auto& request : requests) {
        // The && keeps the response of an unfinished request from being read, since the loop may
        // have stopped at its deadline.
        EXPECT_TRUE(request->done() && request->response().networkError) << request->url();
    }
    // A queued request must not use up its time-out while waiting, or it would end without
    // reaching the server.
    EXPECT_EQ(server.requestsFor("/probe/"), kRequests) << "a queued request was never sent";
}

} // namespace
