#include "engine/json_util.h"

namespace engine {

namespace {

struct TooDeep {};

void setError(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest reads well.
std::string withoutExceptionTag(const std::string& what) {
    if (!what.empty() && what.front() == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) {
            return what.substr(close + 2);
        }
    }
    return what;
}

} // namespace

std::optional<nlohmann::json> parseJsonLimited(std::string_view text, int maxDepth,
                                               std::string* error) {
    using nlohmann::json;
    // The callback's depth counts the containers around the event; a container that starts at
    // depth d is the (d + 1)-th level. Throwing stops the parse at once instead of reading on.
    auto limitDepth = [maxDepth](int depth, json::parse_event_t event, json&) {
        bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= maxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), limitDepth, true);
    } catch (const TooDeep&) {
        setError(error, "nested deeper than " + std::to_string(maxDepth) + " levels");
    } catch (const json::exception& e) {
        setError(error, withoutExceptionTag(e.what()));
    } catch (const std::exception& e) {
        setError(error, e.what());
    }
    return std::nullopt;
}

} // namespace engine
