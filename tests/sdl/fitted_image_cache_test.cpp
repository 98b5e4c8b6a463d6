/*
 * Checks the cache of pictures fitted to a size and a quarter turn, on a software renderer that
 * draws into a small surface. A four-pixel picture goes through PNG bytes and the image loader to
 * become a texture, the cache turns it, and the result is drawn and read back to see where each
 * corner went. A second test follows the cache's size as fits are added and the picture is
 * released.
 */
#include "engine/sdl/fitted_image_cache.h"
#include "engine/sdl/sdl_image_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using engine::sdl::FittedImageCache;

// A 2x2 picture whose corners are told apart by their red value.
std::shared_ptr<engine::Texture> corners() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto put = [s](int x, int y, Uint8 red) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        row[x] = SDL_MapRGBA(s->format, red, 0, 0, 255);
    };
    put(0, 0, 10); // top left
    put(1, 0, 20); // top right
    put(0, 1, 30); // bottom left
    put(1, 1, 40); // bottom right
    std::vector<uint8_t> bytes(4096);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The last argument 0 leaves the stream open, because its position is still needed to learn
    // how many bytes the PNG took.
    IMG_SavePNG_RW(s, out, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(s);
    static engine::sdl::SdlImageLoader loader;
    return loader.decode(bytes, "corners");
}

class FittedImageCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(frame);
    }
    void TearDown() override {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }
    // The red values of the fitted picture's top-left, top-right, bottom-left and bottom-right.
    std::array<int, 4> cornersOf(SDL_Texture* texture) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect whole{0, 0, 2, 2};
        // Source and target are both 2x2 here, so each texture pixel lands on one frame pixel
        // without blending.
        SDL_RenderCopy(renderer, texture, nullptr, &whole);
        Uint32 pixels[4] = {};
        // The pitch of 8 bytes is one row of two 4-byte pixels.
        SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ARGB8888, pixels, 8);
        // In ARGB8888 red sits in bits 16 to 23.
        return {int(pixels[0] >> 16 & 0xFF), int(pixels[1] >> 16 & 0xFF),
                int(pixels[2] >> 16 & 0xFF), int(pixels[3] >> 16 & 0xFF)};
    }
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(FittedImageCacheTest, QuarterTurnsGoCounterClockwiseOnScreen) {
    auto picture = corners();
    ASSERT_NE(picture, nullptr);
    // A local of the test body, so it is destroyed before TearDown destroys the renderer it refers
    // to.
    FittedImageCache cache(*renderer);
    struct Case {
        int quarterTurns;
        std::array<int, 4> corners; // top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = {
        {0, {10, 20, 30, 40}},
        {1, {20, 40, 10, 30}}, // the top-right corner comes to the top left
        {2, {40, 30, 20, 10}},
        {3, {30, 10, 40, 20}},
    };
    for (const Case& c : cases) {
        SDL_Texture* fitted = cache.get(picture, {}, 2, 2, c.quarterTurns);
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(cornersOf(fitted), c.corners) << c.quarterTurns << " quarter turns";
    }
}

TEST_F(FittedImageCacheTest, KeepsOneCopyPerSizeAndTurnWithinItsCapacity) {
    auto picture = corners();
    FittedImageCache cache(*renderer, 2);
    SDL_Texture* small = cache.get(picture, {}, 4, 8, 0);
    EXPECT_EQ(cache.get(picture, {}, 4, 8, 0), small) << "the same fit is made once";
    EXPECT_NE(cache.get(picture, {}, 4, 8, 1), small) << "another turn";
    // A third distinct fit in a cache of two: one earlier copy has to give way for the size to
    // stay 2.
    cache.get(picture, {}, 6, 12, 0);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get(nullptr, {}, 4, 8, 0), nullptr);
    EXPECT_EQ(cache.get(picture, {}, 0, 8, 0), nullptr) << "nothing to draw";

    // This was the test's own reference. The cache can reach zero entries only if its copies do
    // not keep the picture alive.
    picture.reset();
    cache.dropExpired();
    EXPECT_EQ(cache.size(), 0u) << "the copies of a freed picture go";
}

} // namespace
