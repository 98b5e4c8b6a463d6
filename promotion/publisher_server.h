#pragma once

#include <optional>
#include <string>

namespace promotion {

// The publisher's web server, which serves the ranking feed and the icons: a scheme, a host and
// a port, and nothing else. Only https and http are spoken; https when no scheme is given.
class PublisherServer {
  public:
    // "https://host", "http://127.0.0.1:8123", "host:443"; nullopt, with the reason in
    // `error`, for anything with a path, a query, user information or another scheme.
    static std::optional<PublisherServer> parse(const std::string& text, std::string* error);

    const std::string& scheme() const { return scheme_; }
    // "scheme://host[:port]".
    const std::string& origin() const { return origin_; }
    std::string feedUrl() const;
    // The icon's address under the icon folder, percent-encoded; nullopt when the name is not a
    // plain file name.
    std::optional<std::string> iconUrl(const std::string& iconName) const;

    // A single path segment: no "/" or "\", not ".", no "..", no ":" (so no scheme), no control
    // characters, not empty, at most 255 bytes.
    static bool isPlainFileName(const std::string& name);
    // Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
    static std::string percentEncode(const std::string& text);

  private:
    std::string scheme_;
    std::string origin_;
};

} // namespace promotion
