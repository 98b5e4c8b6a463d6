// The stored-settings file can be truncated, hand-edited or left half-written by a crash: its
// parse must take any bytes, explain every refusal, and read back exactly what it writes.

#include "engine/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto values = engine::Settings::parse(text, &error);
    if (!values) {
        require(!error.empty());
        return 0;
    }
    auto again = engine::Settings::parse(engine::Settings::format(*values));
    require(again.has_value() && *again == *values);
    return 0;
}
