#pragma once

// A "decompression bomb": a small, valid PNG (well under the icon download cap) whose pixels
// take hundreds of megabytes once decoded. Written by hand with one fixed-Huffman deflate block
// that repeats a zero byte, so the test needs no compression library.

#include <cstdint>
#include <string>

namespace reliability {

namespace png_detail {

class BitWriter {
  public:
    // Deflate packs bits from the lowest; Huffman codes go in from their highest bit.
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            put((value >> i) & 1u);
        }
    }
    void code(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            put((value >> i) & 1u);
        }
    }
    std::string finish() {
        if (used_ > 0) {
            out_ += static_cast<char>(current_);
        }
        return out_;
    }

  private:
    void put(uint32_t bit) {
        current_ |= static_cast<uint8_t>(bit << used_);
        if (++used_ == 8) {
            out_ += static_cast<char>(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    std::string out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

inline uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void bigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

inline std::string chunk(const std::string& type, const std::string& data) {
    std::string out;
    bigEndian(out, static_cast<uint32_t>(data.size()));
    out += type + data;
    bigEndian(out, crc32(type + data));
    return out;
}

// A zlib stream of `count` zero bytes.
inline std::string zlibZeros(uint64_t count) {
    BitWriter writer;
    writer.bits(1, 1); // last block
    writer.bits(1, 2); // fixed Huffman codes
    auto literalZero = [&] { writer.code(0x30, 8); };
    literalZero();
    uint64_t left = count - 1;
    for (; left >= 258; left -= 258) {
        writer.code(0xc5, 8); // length 258 (symbol 285)
        writer.code(0, 5);    // distance 1
    }
    for (; left > 0; --left) {
        literalZero();
    }
    writer.code(0, 7); // end of block
    std::string stream = "\x78\x01" + writer.finish();
    // Adler-32 of zeros: the byte sum stays 1, the running sum grows by 1 per byte.
    bigEndian(stream, static_cast<uint32_t>((count % 65521) << 16 | 1));
    return stream;
}

} // namespace png_detail

// A black-and-white PNG of side x side pixels.
inline std::string pngBomb(uint32_t side) {
    using namespace png_detail;
    std::string header;
    bigEndian(header, side);
    bigEndian(header, side);
    header += std::string("\x01\x00\x00\x00\x00", 5); // 1 bit, greyscale, no interlace
    uint64_t rowBytes = 1 + (side + 7) / 8;           // a filter byte, then the row's bits
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", zlibZeros(rowBytes * side)) + chunk("IEND", "");
}

} // namespace reliability
