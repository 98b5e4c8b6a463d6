#pragma once

// A real HTTP server on loopback that plays the publisher's server: it serves whatever ranking
// feed the test sets, icons drawn in code, and can hold feed requests until the test answers
// them (to make fetches overlap, or to change the world between a request and its response).

#include "tools/feed_icons.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class FeedTestServer {
  public:
    static constexpr int kIconSide = 48;

    FeedTestServer() {
        server_.Get("/Carousel/ranking.json",
                    [this](const httplib::Request&, httplib::Response& res) { serveFeed(res); });
        server_.Get(
            R"(/Carousel/icons/(.*))",
            [this](const httplib::Request& req, httplib::Response& res) { serveIcon(req, res); });
        // Headers and body go out in separate writes: without this, Nagle's algorithm and the
        // client's delayed acknowledgement hold every other response back by 40 ms.
        server_.set_tcp_nodelay(true);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            throw std::runtime_error("the loopback feed server could not bind");
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~FeedTestServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // What every feed request gets from now on (unless held).
    void setFeed(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        feed_ = std::move(body);
        feedStatus_ = status;
    }
    // Answers with a redirect instead of the feed.
    void redirectFeedTo(std::string location) {
        std::lock_guard lock(mutex_);
        redirect_ = std::move(location);
    }
    // Held feed requests wait until answer(n) gives the body of the n-th one (from 1).
    void holdFeeds(bool hold) {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    void answer(int requestNumber, std::string body) {
        {
            std::lock_guard lock(mutex_);
            answers_[requestNumber] = std::move(body);
        }
        changed_.notify_all();
    }
    // The body of one icon, instead of the drawn picture.
    void setIconBody(const std::string& name, std::string body) {
        std::lock_guard lock(mutex_);
        iconBodies_[name] = std::move(body);
    }

    int feedRequests() const {
        std::lock_guard lock(mutex_);
        return feedRequests_;
    }
    // Request targets as sent (still percent-encoded).
    std::vector<std::string> iconTargets() const {
        std::lock_guard lock(mutex_);
        return iconTargets_;
    }
    // The drawn icon every name gets by default.
    static const std::string& iconPng() {
        static const std::string png = feed_icons::drawIcon(
            kIconSide, {40, 90, 160, 255}, {250, 250, 250, 255}, feed_icons::Shape::Circle);
        return png;
    }

  private:
    void serveFeed(httplib::Response& res) {
        std::unique_lock lock(mutex_);
        int number = ++feedRequests_;
        if (!redirect_.empty()) {
            res.set_redirect(redirect_);
            return;
        }
        if (hold_) {
            changed_.wait(lock, [&] { return stopping_ || answers_.count(number) != 0; });
            if (stopping_) {
                res.status = 503;
                return;
            }
            res.set_content(answers_[number], "application/json");
            return;
        }
        res.status = feedStatus_;
        res.set_content(feed_, "application/json");
    }

    void serveIcon(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        iconTargets_.push_back(req.target);
        std::string name = req.matches[1];
        auto custom = iconBodies_.find(name);
        res.set_content(custom != iconBodies_.end() ? custom->second : iconPng(), "image/png");
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::string feed_;
    int feedStatus_ = 200;
    std::string redirect_;
    bool hold_ = false;
    std::map<int, std::string> answers_;
    std::map<std::string, std::string> iconBodies_;
    int feedRequests_ = 0;
    std::vector<std::string> iconTargets_;
};
