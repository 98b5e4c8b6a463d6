/*
 * Checks that rendered text is cached as textures by key, that the cache keeps to its capacity,
 * and that text which cannot be drawn gives a null texture. Drawing goes through a software
 * renderer onto a small memory surface, so no window is needed. Each cache is a local of its test
 * body and is therefore gone before TearDown destroys the renderer and fonts it was built on.
 */
#include "engine/sdl/font_set.h"
#include "engine/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

namespace {

using engine::sdl::FontSet;
using engine::sdl::TextCache;

class TextCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        fonts = std::make_unique<FontSet>(std::string(DOMINOES_SOURCE_DIR) + "/resources/fonts");
    }
    void TearDown() override {
        // The order matters: fonts have to be closed while SDL_ttf is still initialised, and the
        // software renderer goes before the surface it draws into.
        fonts.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    // Wrap width is fixed, so keys made here differ only by text and size.
    static TextCache::Key key(const char* text, int size = 20) {
        TextCache::Key k;
        k.text = text;
        k.pixelSize = size;
        k.wrapWidth = 400;
        return k;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FontSet> fonts;
};

TEST_F(TextCacheTest, ReusesTheTextureOfTheSameText) {
    TextCache cache(*renderer, *fonts, 8);
    TextCache::Entry first = cache.get(key("à vous"));
    ASSERT_NE(first.texture, nullptr);
    EXPECT_GT(first.width, 0);
    EXPECT_EQ(cache.get(key("à vous")).texture, first.texture);
    EXPECT_NE(cache.get(key("à vous", 30)).texture, first.texture) << "another size";
    // Three lookups but two distinct keys, sizes 20 and 30, so the repeat added no entry.
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextCacheTest, DropsTheLeastRecentlyUsedText) {
    // With room for two, the lookups A, B, A leave B as the oldest, and C pushes it out.
    TextCache cache(*renderer, *fonts, 2);
    SDL_Texture* a = cache.get(key("A")).texture;
    cache.get(key("B"));
    cache.get(key("A")); // A is now the most recent
    cache.get(key("C")); // B goes
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get(key("A")).texture, a) << "A was used recently and must stay";
}

TEST_F(TextCacheTest, EmptyTextOrAMissingFontDrawsNothing) {
    TextCache cache(*renderer, *fonts, 4);
    EXPECT_EQ(cache.get(key("")).texture, nullptr);
    // A missing folder does not stop construction; the problem shows up through valid(), which
    // names the font file.
    FontSet missing("/nonexistent");
    std::string error;
    EXPECT_FALSE(missing.valid(error));
    EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
    TextCache broken(*renderer, missing, 4);
    EXPECT_EQ(broken.get(key("texte")).texture, nullptr);
}

} // namespace
