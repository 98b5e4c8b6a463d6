/*
 * Reads an image's format and size straight from its leading bytes. PNG is tried first and JPEG
 * second; both parsers begin with their own signature, so a buffer that fails one can still be
 * offered to the other. PNG keeps its size at a fixed offset, while JPEG needs a walk from segment
 * to segment until a frame header turns up. Both check the buffer's length before reading, because
 * the big-endian helpers do not.
 */
#include "engine/image_header.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

uint32_t bigEndian32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}

uint32_t bigEndian16(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 8) | uint32_t{b[at + 1]};
}

std::optional<ImageHeader> pngHeader(std::span<const uint8_t> b) {
    static constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), b.begin())) {
        return std::nullopt;
    }
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') {
        return std::nullopt;
    }
    uint32_t width = bigEndian32(b, 16), height = bigEndian32(b, 20);
    // Zero is refused, and so is anything above 0x7fffffff, which would not fit the int fields
    // filled below.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        return std::nullopt;
    }
    return ImageHeader{ImageFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

bool isStartOfFrame(uint8_t marker) {
    // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<ImageHeader> jpegHeader(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) {
        return std::nullopt;
    }
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) {
            return std::nullopt;
        }
        uint8_t marker = b[at + 1];
        if (marker == 0xff) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) { // end of image or start of scan before any frame
            return std::nullopt;
        }
        uint32_t length = bigEndian16(b, at + 2);
        // The length counts its own two bytes, so a smaller value cannot be valid.
        if (length < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (at + 9 > b.size()) {
                return std::nullopt;
            }
            uint32_t height = bigEndian16(b, at + 5), width = bigEndian16(b, at + 7);
            if (width == 0 || height == 0) {
                return std::nullopt;
            }
            return ImageHeader{ImageFormat::Jpeg, static_cast<int>(width),
                               static_cast<int>(height)};
        }
        // The marker's two bytes are not part of the length: a segment at 2 with length 16 puts
        // the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::span<const uint8_t> bytes) {
    if (auto png = pngHeader(bytes)) {
        return png;
    }
    return jpegHeader(bytes);
}

} // namespace engine
