#pragma once

// An HTTP server on loopback written on raw sockets, so it can misbehave in ways a real
// server library would not: stay silent, answer a byte at a time, send a body without end,
// answer garbage, or drop the connection before or during its answer. Each connection is
// served on its own thread; every answer closes the connection.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace reliability {

struct Reply {
    enum class Kind {
        Answer,      // a whole HTTP response
        Silent,      // reads the request, then never writes a byte
        Trickle,     // the whole response, one byte at a time
        Endless,     // a 200 whose body never ends
        HugeLength,  // a 200 that announces a body of 10 GB
        Raw,         // `body` as the whole answer, no status line or headers
        Drop,        // closes the connection without answering
        DropMidBody, // headers and half the body, then closes
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::chrono::milliseconds byteDelay{5};
};

inline Reply answer(std::string body, int status = 200,
                    std::string contentType = "application/json") {
    return {.kind = Reply::Kind::Answer,
            .status = status,
            .body = std::move(body),
            .contentType = std::move(contentType)};
}
inline Reply fault(Reply::Kind kind, std::string body = "") {
    return {.kind = kind, .body = std::move(body)};
}

class FaultServer {
  public:
    // Chooses the reply to a request from its path ("/Carousel/ranking.json").
    using Route = std::function<Reply(const std::string& path)>;
    // An endless body stops here, so a client without a cap cannot take the machine down.
    static constexpr size_t kEndlessSafetyBytes = size_t{512} << 20;

    explicit FaultServer(Route route) : route_(std::move(route)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(listener_);
            throw std::runtime_error("the loopback fault server could not listen");
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~FaultServer() { stop(); }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // Closes the listening socket and every connection; later connections are refused.
    void stop() {
        if (stopping_.exchange(true)) {
            return;
        }
        acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& worker : workers) {
            worker.join();
        }
    }

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return origin() + path; }

    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    int requestsFor(const std::string& prefix) const {
        std::lock_guard lock(mutex_);
        int count = 0;
        for (const auto& path : paths_) {
            count += path.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }
    size_t bytesSent() const { return bytesSent_; }
    int openConnections() const { return openConnections_; }
    int mostOpenConnections() const { return mostOpenConnections_; }

  private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 10) <= 0) {
                continue;
            }
            int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0) {
                continue;
            }
            int open = ++openConnections_;
            for (int most = mostOpenConnections_; open > most;) {
                if (mostOpenConnections_.compare_exchange_weak(most, open)) {
                    break;
                }
            }
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, connection] {
                serve(connection);
                ::close(connection);
                --openConnections_;
            });
        }
    }

    // Waits until the socket is ready for `events`; false when the server stops first.
    bool waitFor(int fd, short events) const {
        while (!stopping_) {
            pollfd ready{fd, events, 0};
            int result = ::poll(&ready, 1, 10);
            if (result > 0) {
                return true;
            }
            if (result < 0 && errno != EINTR) {
                return false;
            }
        }
        return false;
    }

    // Reads up to the end of the headers; the path of the request line, or "" on failure.
    std::string readRequest(int fd) const {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            if (!waitFor(fd, POLLIN)) {
                return "";
            }
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                    continue;
                }
                return "";
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        size_t start = request.find(' ');
        size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        return end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    }

    // Holds the connection open until the client closes it or the server stops.
    void waitForClientToLeave(int fd) const {
        char buffer[256];
        while (waitFor(fd, POLLIN)) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                return;
            }
        }
    }

    // Sends all of `data`; false when the client has gone or the server stops.
    bool sendAll(int fd, const char* data, size_t size) {
        size_t sent = 0;
        while (sent < size) {
            if (!waitFor(fd, POLLOUT)) {
                return false;
            }
            ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
            bytesSent_ += static_cast<size_t>(n);
        }
        return true;
    }
    bool sendAll(int fd, const std::string& data) { return sendAll(fd, data.data(), data.size()); }

    static std::string head(int status, const std::string& contentType, const std::string& length) {
        std::string text = "HTTP/1.1 " + std::to_string(status) +
                           " Status\r\nContent-Type: " + contentType + "\r\nConnection: close\r\n";
        if (!length.empty()) {
            text += "Content-Length: " + length + "\r\n";
        }
        return text + "\r\n";
    }

    void serve(int fd) {
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::string path = readRequest(fd);
        if (path.empty()) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            paths_.push_back(path);
        }
        Reply reply = route_(path);
        std::string whole =
            head(reply.status, reply.contentType, std::to_string(reply.body.size())) + reply.body;
        switch (reply.kind) {
        case Reply::Kind::Answer:
            sendAll(fd, whole);
            break;
        case Reply::Kind::Silent:
            waitForClientToLeave(fd);
            break;
        case Reply::Kind::Trickle:
            for (char c : whole) {
                if (!sendAll(fd, &c, 1)) {
                    return;
                }
                std::this_thread::sleep_for(reply.byteDelay);
            }
            break;
        case Reply::Kind::Endless: {
            if (!sendAll(fd, head(200, reply.contentType, ""))) {
                return;
            }
            const std::string chunk(64 * 1024, '[');
            for (size_t total = 0; total < kEndlessSafetyBytes; total += chunk.size()) {
                if (!sendAll(fd, chunk)) {
                    return;
                }
            }
            break;
        }
        case Reply::Kind::HugeLength:
            if (sendAll(fd, head(200, reply.contentType, "10000000000"))) {
                const std::string chunk(64 * 1024, 'x');
                for (int i = 0; i < 16 && sendAll(fd, chunk); ++i) {
                }
            }
            break;
        case Reply::Kind::Raw:
            sendAll(fd, reply.body);
            break;
        case Reply::Kind::Drop:
            break;
        case Reply::Kind::DropMidBody:
            sendAll(fd, whole.substr(0, whole.size() - reply.body.size() / 2));
            break;
        }
    }

    Route route_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<std::string> paths_;
    std::atomic<size_t> bytesSent_{0};
    std::atomic<int> openConnections_{0};
    std::atomic<int> mostOpenConnections_{0};
};

// A loopback port with nothing listening on it: every connection is refused.
class RefusingPort {
  public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Bound but not listening keeps the port from being reused while the test runs.
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return origin() + path; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace reliability
