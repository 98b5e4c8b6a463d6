// A picture from the network that is small on the wire and huge once decoded (an icon of the
// promotion feed): it must be refused before its pixels are decoded, or one frame spends seconds
// and most of a gigabyte on it.

#include "tests/reliability/frame_clock.h"
#include "tests/reliability/png_bomb.h"

#include "engine/sdl/sdl_image_loader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <span>
#include <string>

namespace {

std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

long peakResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(DecompressionBomb, IsRefusedWithoutDecodingItsPixels) {
    const std::string bomb = reliability::pngBomb(30000);
    ASSERT_LT(bomb.size(), size_t{1} << 20) << "it must fit under the icon download cap";
    engine::sdl::SdlImageLoader loader;
    // The same kind of picture at a sane size decodes: the bomb is refused for its size alone.
    auto small = loader.decode(bytesOf(reliability::pngBomb(64)), "small.png");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 64);

    long peakBefore = peakResidentKb();
    reliability::SlowestCall decode;
    std::shared_ptr<engine::Texture> texture;
    decode.time([&] { texture = loader.decode(bytesOf(bomb), "bomb.png"); });
    EXPECT_EQ(texture, nullptr);
    EXPECT_LT(decode.slowest().count(), reliability::kFrameBudget.count());
    EXPECT_LT(peakResidentKb() - peakBefore, 64 * 1024) << "kB of memory spent on the bomb";
}

} // namespace
