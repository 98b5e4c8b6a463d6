/*
 * Builds small PNG and JPEG byte strings in memory and checks what readImageHeader makes of them:
 * format and pixel size when the header can be read, an empty result when it cannot. One table
 * drives the test, so another input needs just another row.
 */
#include "engine/image_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stops after the IHDR data, with no checksum or pixels: 29 bytes in all. Width and height are
// big-endian, so 64 becomes 0, 0, 0, 64.
std::vector<uint8_t> png(uint32_t w, uint32_t h, const char* chunk = "IHDR") {
    std::vector<uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    b.insert(b.end(), chunk, chunk + 4);
    for (uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            b.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    b.insert(b.end(), {8, 6, 0, 0, 0});
    return b;
}

// SOI, an APP0 segment, then a frame header of the given kind.
std::vector<uint8_t> jpeg(uint8_t frameMarker, uint16_t w, uint16_t h) {
    // The APP0 length of 4 counts its own two bytes plus J and F, so skipping 4 bytes from there
    // lands on the frame marker. Height comes before width.
    return {0xff,
            0xd8,
            0xff,
            0xe0,
            0x00,
            0x04,
            'J',
            'F',
            0xff,
            frameMarker,
            0x00,
            0x0b,
            0x08,
            static_cast<uint8_t>(h >> 8),
            static_cast<uint8_t>(h),
            static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(w),
            0x03};
}

// Cutting png(5, 5) to 20 bytes keeps the width at offsets 16 to 19 and loses the height.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

} // namespace

TEST(ImageHeader, ReadsThePixelSizeWithoutDecoding) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool readable;
        engine::ImageFormat format;
        int width, height;
    } cases[] = {
        {"png", png(64, 32), true, engine::ImageFormat::Png, 64, 32},
        {"a png bomb still tells its size", png(30000, 30000), true, engine::ImageFormat::Png,
         30000, 30000},
        {"png with a zero side", png(0, 5), false, {}, 0, 0},
        {"png whose first chunk is not IHDR", png(5, 5, "IDAT"), false, {}, 0, 0},
        {"png cut inside its header", cut(png(5, 5), 20), false, {}, 0, 0},
        {"baseline jpeg after an APP0 segment", jpeg(0xc0, 640, 480), true,
         engine::ImageFormat::Jpeg, 640, 480},
        {"progressive jpeg", jpeg(0xc2, 10, 20), true, engine::ImageFormat::Jpeg, 10, 20},
        {"a huffman table is not a frame", jpeg(0xc4, 10, 20), false, {}, 0, 0},
        {"html error page", {'<', 'h', 't', 'm', 'l', '>'}, false, {}, 0, 0},
        {"nothing", {}, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        auto header = engine::readImageHeader(c.bytes);
        // For an unreadable row the format and size columns are not compared.
        ASSERT_EQ(header.has_value(), c.readable) << c.what;
        if (header) {
            EXPECT_EQ(header->format, c.format) << c.what;
            EXPECT_EQ(header->width, c.width) << c.what;
            EXPECT_EQ(header->height, c.height) << c.what;
        }
    }
}
