#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
    ImageFormat format;
    int width = 0;
    int height = 0;
};

// Reads the format and pixel size from the first bytes of a PNG or JPEG file, without decoding
// any pixel. nullopt for anything else, or a header that does not hold together. Lets a loader
// refuse a small file that would decode into a huge picture.
std::optional<ImageHeader> readImageHeader(std::span<const uint8_t> bytes);

} // namespace engine
