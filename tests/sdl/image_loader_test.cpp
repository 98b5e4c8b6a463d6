/*
 * Checks that the image loader turns encoded bytes into an RGBA surface and answers with null for
 * input it can't or won't decode. The PNG inputs are encoded in memory by a helper, so no picture
 * files are needed.
 */
#include "engine/sdl/sdl_image_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::sdl::SdlImageLoader;

// A PNG of the given size in memory, made with SDL_image itself.
std::vector<uint8_t> pngOfSize(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    // Room for the raw pixels plus 4096 bytes for what PNG adds around them; the vector is cut to
    // the written length below.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4 + 4096);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // With 0 as the last argument the stream stays open, so its position can be read as the PNG's
    // length.
    IMG_SavePNG_RW(s, out, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(s);
    return bytes;
}

TEST(SdlImageLoader, DecodesBytesIntoRgba) {
    SdlImageLoader loader;
    auto bytes = pngOfSize(3, 2);
    auto texture = loader.decode(bytes, "icon");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texture->debugName, "icon");
    SDL_Surface* surface = SdlImageLoader::surfaceOf(*texture);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on either byte order, so the
    // first pixel can be checked byte by byte.
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 200);
    EXPECT_EQ(p[2], 30);
}

TEST(SdlImageLoader, RefusesWhatIsNotAReasonableImage) {
    SdlImageLoader loader;
    const std::vector<uint8_t> garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    auto png = pngOfSize(4, 4);
    // Half a PNG still starts with a valid signature, so this fails later in decoding than the
    // garbage does.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_EQ(loader.decode({}, "empty"), nullptr);
    EXPECT_EQ(loader.decode(garbage, "garbage"), nullptr);
    EXPECT_EQ(loader.decode(truncated, "truncated"), nullptr);
    // The limit is inclusive: one pixel more is refused, exactly kMaxSide is accepted.
    EXPECT_EQ(loader.decode(pngOfSize(SdlImageLoader::kMaxSide + 1, 1), "too wide"), nullptr);
    EXPECT_NE(loader.decode(pngOfSize(SdlImageLoader::kMaxSide, 1), "widest"), nullptr);
    EXPECT_EQ(loader.loadFile("/nonexistent/picture.png"), nullptr);
}

} // namespace
