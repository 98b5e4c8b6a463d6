/*
 * Checks the HTTP client against a real local server and against sockets that never answer. A
 * get() only hands in a request; poll() moves transfers forward and completes them, so the tests
 * keep calling it until done() is true and then read the response. The main distinction is between
 * an answer from the server, whatever its status, and a network error, which has status 0 and an
 * error text. The server runs on its own thread, while the client is driven from the test's
 * thread.
 */
#include "engine/http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::Http;
using engine::HttpOptions;
using engine::HttpRequest;

// Polls like the main loop does, one call per "frame", until the request is done.
bool pollUntilDone(Http& http, const HttpRequest& request) {
    // The limit is far above what a local request needs; it turns a request that never completes
    // into a failed test instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request.done() && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.done();
}

// A loopback socket that is bound and optionally listening, but never accepts: a connection
// to it is refused (not listening) or is made and never answered (listening).
class SilentSocket {
  public:
    explicit SilentSocket(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed structure leaves the port at 0, which lets the system pick a free one;
        // getsockname then reads back which port it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listening) {
            // Once the socket listens, the system itself completes incoming connections and queues
            // them, so a client gets connected although nothing here calls accept.
            listen(fd_, 16);
        }
    }
    ~SilentSocket() { close(fd_); }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.Get("/fail", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("boom", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(200'000, 'b'), "text/plain");
        });
        server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            // The body is sent in chunks with no length announced and never ends, so a size cap
            // can only work by counting the bytes as they arrive.
            response.set_chunked_content_provider("text/plain",
                                                  [](size_t, httplib::DataSink& sink) {
                                                      std::string chunk(16 * 1024, 'x');
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        server.Get("/away-target", [this](const httplib::Request&, httplib::Response& response) {
            // The counter is atomic because handlers run on server threads while the test reads it
            // from its own.
            ++awayTargetHits;
            response.set_content("should not be read", "text/plain");
        });
        server.Get("/redirect-home", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/ok");
        });
        server.Get("/redirect-away", [this](const httplib::Request&, httplib::Response& response) {
            // Same server, other host name: a different origin.
            response.set_redirect("http://localhost:" + std::to_string(port) + "/away-target");
        });
        server.Get("/redirect-scheme",
                   [this](const httplib::Request&, httplib::Response& response) {
                       response.set_redirect("https://127.0.0.1:" + std::to_string(port) + "/ok");
                   });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        // Binding happens before the thread starts, so the port is known to the tests and only the
        // accepting loop runs in the background.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server loop is up, so that requests find it ready and stop() in TearDown
        // has a running server to end.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void TearDown() override {
        // stop() makes listen_after_bind() return, which lets the join finish; a thread still
        // joinable when destroyed would terminate the program.
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> awayTargetHits{0};
};

TEST_F(HttpTest, SuccessfulGetGivesStatusAndBody) {
    Http http;
    auto request = http.get(url("/ok"));
    // Nothing completes inside get(), even for a fast local server, so a caller can always store
    // the request before its result appears.
    EXPECT_FALSE(request->done());
    EXPECT_EQ(http.inFlight(), 1u);
    ASSERT_TRUE(pollUntilDone(http, *request));
    EXPECT_FALSE(request->response().networkError);
    EXPECT_EQ(request->response().status, 200);
    EXPECT_EQ(request->response().body, "hello");
    EXPECT_EQ(request->url(), url("/ok"));
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_EQ(http.requestsMade(), 1u);
}

TEST_F(HttpTest, ServerErrorStatusIsNotANetworkError) {
    Http http;
    auto request = http.get(url("/fail"));
    ASSERT_TRUE(pollUntilDone(http, *request));
    // The transfer itself worked, so status and body are handed over and judging the 500 is left
    // to the caller.
    EXPECT_FALSE(request->response().networkError);
    EXPECT_EQ(request->response().status, 500);
    EXPECT_EQ(request->response().body, "boom");
}

TEST_F(HttpTest, BodyOverTheCapEndsTheRequestAsANetworkError) {
    HttpOptions options;
    // 64 * 1024 is the 65536 that the error text must name. "/big" exceeds it with a body of known
    // length, "/endless" with one that has no end.
    options.maxBodyBytes = 64 * 1024;
    for (const char* path : {"/big", "/endless"}) {
        Http http;
        auto request = http.get(url(path), options);
        ASSERT_TRUE(pollUntilDone(http, *request)) << path;
        const auto& response = request->response();
        EXPECT_TRUE(response.networkError) << path;
        // Going over the cap discards what had already arrived, the 200 status included, so a
        // cut-off body cannot pass for a whole one.
        EXPECT_EQ(response.status, 0) << path;
        EXPECT_TRUE(response.body.empty()) << path;
        EXPECT_NE(response.errorText.find("larger than 65536"), std::string::npos)
            << path << ": " << response.errorText;
    }
    // Under the cap the same body comes through whole.
    Http http;
    // The cap equals the body's size exactly, which shows that the limit itself is still allowed.
    options.maxBodyBytes = 200'000;
    auto request = http.get(url("/big"), options);
    ASSERT_TRUE(pollUntilDone(http, *request));
    EXPECT_EQ(request->response().body.size(), 200'000u);
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyWhenAskedAndOnlyToTheSameOrigin) {
    struct Case {
        const char* path;
        bool follow;
        bool networkError;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/redirect-home", true, false, 200, "hello"}, {"/redirect-home", false, false, 302, ""},
        {"/redirect-away", true, false, 302, ""},      {"/redirect-away", false, false, 302, ""},
        {"/redirect-scheme", true, false, 302, ""},    {"/loop", true, true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.follow ? " following" : " not following"));
        Http http;
        HttpOptions options;
        options.followRedirects = c.follow;
        auto request = http.get(url(c.path), options);
        ASSERT_TRUE(pollUntilDone(http, *request));
        const auto& response = request->response();
        EXPECT_EQ(response.networkError, c.networkError) << response.errorText;
        EXPECT_EQ(response.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(response.body, c.body);
        }
        if (c.status == 302) {
            // A redirect that was not followed is no network error, yet the error text still has
            // to say something about it.
            EXPECT_FALSE(response.errorText.empty());
        }
    }
    // Looking at the status alone would not prove that the other host was left alone; the counter
    // shows that its page was never requested.
    EXPECT_EQ(awayTargetHits.load(), 0);
}

TEST_F(HttpTest, TransfersInFlightAreBoundedAndTheRestWaitTheirTurn) {
    // At most two transfers may run at once, so of 7 requests 2 start immediately and 5 wait.
    // inFlight() counts both groups.
    Http http(2);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 7; ++i) {
        requests.push_back(http.get(url("/ok")));
    }
    EXPECT_EQ(http.running(), 2u);
    EXPECT_EQ(http.queued(), 5u);
    EXPECT_EQ(http.inFlight(), 7u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        // Checked after every poll, because the limit could be broken when a finished transfer
        // makes room for waiting ones.
        ASSERT_LE(http.running(), 2u);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const auto& request : requests) {
        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->response().status, 200);
        EXPECT_EQ(request->response().body, "hello");
    }
}

TEST(Http, RefusedConnectionIsANetworkError) {
    // The socket stays bound for the whole test, which keeps another program from taking the port
    // and answering on it.
    SilentSocket closed(false);
    Http http;
    auto request = http.get(closed.url());
    ASSERT_TRUE(pollUntilDone(http, *request));
    EXPECT_TRUE(request->response().networkError);
    EXPECT_EQ(request->response().status, 0);
    EXPECT_FALSE(request->response().errorText.empty());
}

TEST(Http, ServerThatNeverAnswersTimesOut) {
    SilentSocket silent(true);
    Http http;
    HttpOptions options;
    // 300 ms is far below the 30 s that pollUntilDone allows, so it is the client's own timeout
    // that ends the request.
    options.totalTimeoutMs = 300;
    auto request = http.get(silent.url(), options);
    ASSERT_TRUE(pollUntilDone(http, *request));
    EXPECT_TRUE(request->response().networkError);
    EXPECT_EQ(request->response().status, 0);
    EXPECT_FALSE(request->response().errorText.empty());
}

TEST(Http, AddressesThatMayNotBeFetchedFailOnTheNextPollWithoutATransfer) {
    struct Case {
        std::string url;
        std::vector<std::string> schemes;
    };
    // The rows cover schemes that are not allowed, text that is no address, a missing host, and an
    // empty address. The last row is a well-formed http address that fails only because its list
    // allows nothing but https.
    const std::vector<Case> cases = {
        {"file:///etc/passwd", {"https", "http"}},
        {"ftp://127.0.0.1/", {"https", "http"}},
        {"not an address", {"https", "http"}},
        {"http://", {"https", "http"}},
        {"", {"https", "http"}},
        {"http://127.0.0.1/", {"https"}},
    };
    for (const auto& c : cases) {
        Http http;
        HttpOptions options;
        options.allowedSchemes = c.schemes;
        auto request = http.get(c.url, options);
        // The refused request never becomes a transfer, but it counts as in flight until the next
        // poll reports the failure. Callers thus see the same order as with a real request: first
        // pending, then done.
        EXPECT_EQ(http.running(), 0u) << c.url;
        EXPECT_EQ(http.inFlight(), 1u) << c.url;
        EXPECT_FALSE(request->done()) << c.url;
        http.poll();
        ASSERT_TRUE(request->done()) << c.url;
        EXPECT_TRUE(request->response().networkError) << c.url;
        EXPECT_FALSE(request->response().errorText.empty()) << c.url;
        EXPECT_EQ(http.inFlight(), 0u) << c.url;
    }
}

TEST(Http, AbortAllEndsEveryRequestAsANetworkError) {
    SilentSocket silent(true);
    // With a limit of one, the second request is still queued, so both a running and a waiting
    // request are put through the abort.
    Http http(1);
    auto running = http.get(silent.url("/a"));
    auto waiting = http.get(silent.url("/b"));
    http.poll();
    EXPECT_EQ(http.running(), 1u);
    EXPECT_EQ(http.queued(), 1u);
    // Both requests are complete as soon as this returns; no further poll is needed.
    http.abortAll();
    for (const auto& request : {running, waiting}) {
        ASSERT_TRUE(request->done());
        EXPECT_TRUE(request->response().networkError);
        EXPECT_EQ(request->response().errorText, "aborted");
    }
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(Http, DestroyingTheClientCompletesWhatWasStillRunning) {
    SilentSocket silent(true);
    // Declared outside the block so that the request outlives the client. Its holder must still
    // see it finish, since no poll can come once the client is gone.
    std::shared_ptr<HttpRequest> request;
    {
        Http http;
        request = http.get(silent.url());
        http.poll();
    }
    ASSERT_TRUE(request->done());
    EXPECT_TRUE(request->response().networkError);
}

} // namespace
