/*
 * Turns configured text into an origin and builds the feed and icon addresses on it.
 * PublisherServer::parse splits off the scheme, drops one trailing slash and lets checkAuthority
 * judge the rest, so the URL methods can append their fixed paths to a lowercase origin without
 * checking it again. Icon names must pass isPlainFileName and are then percent-encoded before they
 * join an address.
 */
#include "promotion/publisher_server.h"

#include <charconv>

namespace promotion {

namespace {

constexpr size_t kMaxFileName = 255;

void setError(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
}

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// Changes ASCII letters only, so the result does not depend on the C locale, as it would with
// std::tolower.
std::string lowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// "host" or "host:port"; "" when it is fine, otherwise what is wrong.
std::string checkAuthority(const std::string& authority) {
    auto colon = authority.find(':');
    // Without a colon the position is npos, and substr then returns the whole text as the host.
    std::string host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') {
        return "has no host name";
    }
    for (char c : host) {
        if (!isHostCharacter(c)) {
            return "has a character that a host name cannot hold";
        }
    }
    if (colon == std::string::npos) {
        return "";
    }
    std::string port = authority.substr(colon + 1);
    int number = 0;
    auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars stops at the first character it cannot use, so the end pointer must have reached
    // the end of the text: "80a" yields 80 but is still refused, as are "0", "70000" and the empty
    // port of "host:".
    if (port.empty() || failure != std::errc() || end != port.data() + port.size() || number < 1 ||
        number > 65535) {
        return "has a port that is not a number from 1 to 65535";
    }
    return "";
}

} // namespace

std::optional<PublisherServer> PublisherServer::parse(const std::string& text, std::string* error) {
    std::string rest = text;
    std::string scheme = "https";
    if (auto separator = rest.find("://"); separator != std::string::npos) {
        scheme = lowercase(rest.substr(0, separator));
        rest = rest.substr(separator + 3);
    }
    if (scheme != "https" && scheme != "http") {
        setError(error, "\"" + text + "\" is not an https or http address");
        return std::nullopt;
    }
    // Only one slash is dropped: "host/" passes as "host", while "host//" keeps a slash that
    // checkAuthority refuses.
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    if (auto problem = checkAuthority(rest); !problem.empty()) {
        setError(error,
                 "\"" + text + "\" " + problem + " (expected scheme://host:port, with no path)");
        return std::nullopt;
    }
    PublisherServer server;
    server.scheme_ = scheme;
    server.origin_ = scheme + "://" + lowercase(rest);
    return server;
}

std::string PublisherServer::feedUrl() const {
    return origin_ + "/Carousel/ranking.json";
}

std::optional<std::string> PublisherServer::iconUrl(const std::string& iconName) const {
    if (!isPlainFileName(iconName)) {
        return std::nullopt;
    }
    return origin_ + "/Carousel/icons/" + percentEncode(iconName);
}

bool PublisherServer::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name.size() > kMaxFileName ||
        name.find("..") != std::string::npos) {
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

std::string PublisherServer::percentEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type keeps both table indexes within 0 to 15 for bytes above 0x7f: 0xE9 gives
    // 14 and 9, hence "%E9".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0f];
        }
    }
    return encoded;
}

} // namespace promotion
