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
    std::string body;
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
class Http {
  public:
    Http();
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts a GET. A malformed address or a scheme outside options.allowedSchemes completes
    // at once (on the next poll) with a network error.
    std::shared_ptr<HttpRequest> get(const std::string& url, HttpOptions options = {});
    // Advances every transfer without waiting; called by the engine at the start of each frame.
    void poll();
    size_t inFlight() const;
    // Ends every transfer (completed with a network error "aborted").
    void abortAll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
