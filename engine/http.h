#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBodyBytes = 1 << 20; // longer bodies end the request with a network error
    bool followRedirects = false;  // redirects are only followed to the same host
    std::vector<std::string> allowedSchemes{"https", "http"};
};

struct HttpResponse {
    bool networkError = false; // no connection, no name resolution, time-out, body too large
    std::string errorText;     // what went wrong, for the log
    long status = 0;           // HTTP status code, 0 on a network error
    std::string body;          // empty on a network error
};

// A request in flight. Completion is seen on the main loop, in Http::poll().
class HttpRequest {
  public:
    bool done() const { return done_; }
    const HttpResponse& response() const { return response_; }
    const std::string& url() const { return url_; }

  private:
    friend class Http;
    std::string url_;
    HttpOptions options_;
    bool done_ = false;
    HttpResponse response_;
    void* easy_ = nullptr; // the transfer while it runs
};

// HTTP GET that never blocks a frame: libcurl's multi interface, advanced once per frame.
// At most maxTransfers run at once; later requests wait their turn in order.
// A redirect is never followed unless the request asks for it, and then only to the same
// scheme, host and port (at most 5 times); a refused redirect completes with its 3xx status.
class Http {
  public:
    static constexpr size_t kDefaultMaxTransfers = 16;
    static constexpr int kMaxRedirects = 5;

    explicit Http(size_t maxTransfers = kDefaultMaxTransfers);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts a GET. A malformed address or a scheme outside options.allowedSchemes completes
    // at once (on the next poll) with a network error.
    std::shared_ptr<HttpRequest> get(const std::string& url, HttpOptions options = {});
    // Advances every transfer without waiting; called by the engine at the start of each frame.
    void poll();
    // Requests not done yet: running, waiting for a free transfer, or refused and waiting for
    // the next poll.
    size_t inFlight() const;
    // Transfers running now (at most maxTransfers).
    size_t running() const;
    // Requests waiting for a free transfer.
    size_t queued() const;
    // Every get() since construction.
    size_t requestsMade() const;
    // Ends every transfer (completed with a network error "aborted").
    void abortAll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
