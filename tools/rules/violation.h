#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace rules {

// A broken rule, tied to the event of the round at which it shows (none: the round as a whole).
struct Violation {
    std::optional<std::size_t> event;
    std::string message;
};

} // namespace rules
