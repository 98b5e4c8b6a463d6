/*
 * Checks a loader that, when asked for one picture, also takes on the other PNGs of the same
 * folder and hands them out on later requests. Each test writes its pictures into its own
 * temporary folder, loads them through a fresh prefetcher and watches how many are still waiting.
 * Pictures are told apart by their red value, and the caller frees every surface it receives.
 */
#include "engine/sdl/image_prefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::sdl::ImagePrefetch;

class ImagePrefetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("prefetch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since a stray PNG would change the waiting
        // count.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A 2x2 PNG whose pixels all have the given red value.
    std::string png(const std::string& name, Uint8 red) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
        std::string path = (folder / name).string();
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }
    static int redOf(SDL_Surface* s) {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        // Reads only the first pixel, which is enough because the picture has a single colour.
        SDL_GetRGBA(*static_cast<Uint32*>(s->pixels), s->format, &r, &g, &b, &a);
        return r;
    }

    fs::path folder;
};

TEST_F(ImagePrefetchTest, GivesEachPictureOfTheFolderAsDecodingItAloneWould) {
    const std::string one = png("one.png", 10), two = png("two.png", 20),
                      three = png("three.png", 30);
    std::ofstream(folder / "broken.png") << "not a picture";
    std::ofstream(folder / "notes.txt") << "other files are left alone";
    ImagePrefetch prefetch;

    SDL_Surface* first = prefetch.load(two);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(redOf(first), 20);
    // Four files are named .png; one was handed out, which leaves one, three and broken. The text
    // file doesn't count.
    EXPECT_EQ(prefetch.waiting(), 3u) << "the folder's other PNGs, the broken one included";
    SDL_FreeSurface(first);

    for (const auto& [path, red] : {std::pair{one, 10}, std::pair{three, 30}}) {
        SDL_Surface* s = prefetch.load(path);
        ASSERT_NE(s, nullptr) << path;
        EXPECT_EQ(redOf(s), red) << path;
        SDL_FreeSurface(s);
    }
    // A failed picture gives null but still uses up its entry, so the count reaches zero.
    EXPECT_EQ(prefetch.load((folder / "broken.png").string()), nullptr);
    EXPECT_EQ(prefetch.waiting(), 0u);

    // Asked again, a picture is decoded again: each caller owns what it gets.
    SDL_Surface* again = prefetch.load(one);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(redOf(again), 10);
    SDL_FreeSurface(again);
    EXPECT_EQ(prefetch.load((folder / "missing.png").string()), nullptr);
}

TEST_F(ImagePrefetchTest, AFolderOfManyPicturesIsDecodedOneAtATime) {
    std::string wanted;
    // The <= writes kMaxFiles + 1 pictures, one more than the limit, and leaves the last path in
    // wanted.
    for (size_t i = 0; i <= ImagePrefetch::kMaxFiles; ++i) {
        wanted = png("tile" + std::to_string(i) + ".png", 7);
    }
    ImagePrefetch prefetch;
    SDL_Surface* s = prefetch.load(wanted);
    ASSERT_NE(s, nullptr);
    SDL_FreeSurface(s);
    // Above the limit only the requested picture is decoded and nothing is held for later.
    EXPECT_EQ(prefetch.waiting(), 0u);
}

} // namespace
