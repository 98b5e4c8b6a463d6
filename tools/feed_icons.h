/*
 * Draws an icon pixel by pixel and returns it as the bytes of a PNG file. drawIcon maps each pixel
 * to coordinates from -1 to 1, picks transparent, background or foreground, and hands the pixels
 * to encodePng. That adds a filter byte to each row, wraps the rows in a zlib stream without
 * compressing them, and frames the parts as chunks with length and checksum. The functions share
 * no changing state.
 */
#pragma once

// Icons for the development feed server and the promotion tests: small RGBA pictures drawn in
// code and written as PNG files (stored, uncompressed deflate blocks: valid and dependency-free).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace feed_icons {

struct Rgba {
    uint8_t r, g, b, a;
};

enum class Shape { Circle, Diamond, Ring, Stripes, Triangle, Cross, Pips, Square };

namespace detail {

// The CRC-32 that PNG prescribes, taken a byte at a time from a table built on the first call. The
// inversion before and after the loop is part of the definition; without it readers would reject
// the chunks.
inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

inline void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

inline void putChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below covers the four type letters as
    // well.
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// A zlib stream of stored blocks.
inline std::string storedZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    // Adler-32 over the uncompressed bytes, reduced at each step so that neither sum can overflow.
    // It closes the stream, with b in the high half.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t offset = 0;
    // The body runs at least once, so empty input still yields the final block that a valid stream
    // needs.
    do {
        // A stored block has a 16-bit length. An icon of side 192 gives 192 * (192 * 4 + 1) =
        // 147648 bytes, split into blocks of 65535, 65535 and 16578.
        size_t length = std::min<size_t>(raw.size() - offset, 65535);
        bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xff);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xff);
        out += static_cast<char>((~length >> 8) & 0xff);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    putBigEndian(out, (b << 16) | a);
    return out;
}

inline bool insideShape(Shape shape, float x, float y) {
    // x, y in [-1, 1], centre of the icon at 0.
    float r = std::sqrt(x * x + y * y);
    switch (shape) {
    case Shape::Circle:
        return r < 0.55f;
    case Shape::Diamond:
        return std::fabs(x) + std::fabs(y) < 0.65f;
    case Shape::Ring:
        return r < 0.6f && r > 0.35f;
    case Shape::Stripes:
        // Columns are 0.25 wide and every second one is filled: x = -0.9 falls in column 0 and is
        // inside, x = -0.6 in column 1 and is not.
        return std::fabs(y) < 0.6f && static_cast<int>(std::floor((x + 1.0f) * 4.0f)) % 2 == 0;
    case Shape::Triangle:
        return y > -0.5f && y < 0.55f && std::fabs(x) < (0.55f - y) * 0.6f;
    case Shape::Cross:
        return (std::fabs(x) < 0.18f && std::fabs(y) < 0.6f) ||
               (std::fabs(y) < 0.18f && std::fabs(x) < 0.6f);
    case Shape::Pips: {
        for (float px : {-0.4f, 0.0f, 0.4f}) {
            for (float py : {-0.4f, 0.4f}) {
                float dx = x - px, dy = y - py;
                if (dx * dx + dy * dy < 0.025f) {
                    return true;
                }
            }
        }
        return false;
    }
    case Shape::Square:
        return std::fabs(x) < 0.45f && std::fabs(y) < 0.45f;
    }
    return false;
}

} // namespace detail

// RGBA pixels, row by row from the top, as a PNG file.
inline std::string encodePng(int width, int height, const std::vector<Rgba>& pixels) {
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(x)];
            raw += static_cast<char>(p.r);
            raw += static_cast<char>(p.g);
            raw += static_cast<char>(p.b);
            raw += static_cast<char>(p.a);
        }
    }
    std::string header;
    detail::putBigEndian(header, static_cast<uint32_t>(width));
    detail::putBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    detail::putChunk(png, "IHDR", header);
    detail::putChunk(png, "IDAT", detail::storedZlib(raw));
    detail::putChunk(png, "IEND", "");
    return png;
}

// A square app icon: a rounded tile of one colour with a shape of another.
inline std::string drawIcon(int side, Rgba background, Rgba foreground, Shape shape) {
    std::vector<Rgba> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    float corner = 0.3f;
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
            float y = 1.0f - (static_cast<float>(py) + 0.5f) / static_cast<float>(side) * 2.0f;
            // Distance beyond the inner square that reaches to 0.7; it is 0 along the straight
            // edges, so only corners are cut. For pixel (0, 0) of 192, cx and cy are about 0.295,
            // and 0.174 exceeds 0.09: transparent.
            float cx = std::fmax(std::fabs(x) - (1.0f - corner), 0.0f);
            float cy = std::fmax(std::fabs(y) - (1.0f - corner), 0.0f);
            Rgba& out = pixels[static_cast<size_t>(py) * static_cast<size_t>(side) +
                               static_cast<size_t>(px)];
            if (cx * cx + cy * cy > corner * corner) {
                out = {0, 0, 0, 0};
            } else {
                out = detail::insideShape(shape, x, y) ? foreground : background;
            }
        }
    }
    return encodePng(side, side, pixels);
}

} // namespace feed_icons
