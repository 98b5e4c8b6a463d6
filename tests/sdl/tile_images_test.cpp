#include "engine/sdl/sdl_image_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::sdl::SdlImageLoader;

const std::string kTileFolder = std::string(DOMINOES_SOURCE_DIR) + "/resources/Sprites/Theme0/";

struct Pixel {
    uint8_t r, g, b, a;
    int brightness() const { return (r + g + b) / 3; }
};

Pixel pixelAt(const engine::Texture& texture, int x, int y) {
    SDL_Surface* s = SdlImageLoader::surfaceOf(texture);
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Where a pip can sit in one half of a 120x240 tile: the centre, the four corners and the two
// middle sides, 30 px from the centre of the half.
struct Spot {
    int dx, dy;
};
constexpr std::array<Spot, 7> kSpots{
    {{0, 0}, {-30, -30}, {30, -30}, {-30, 30}, {30, 30}, {-30, 0}, {30, 0}}};

int pipsInHalf(const engine::Texture& tile, int halfCentreY) {
    int pips = 0;
    for (Spot spot : kSpots) {
        if (pixelAt(tile, 60 + spot.dx, halfCentreY + spot.dy).brightness() < 80) {
            ++pips;
        }
    }
    return pips;
}

TEST(TileImages, EveryFaceAndTheBackLoadAsPortraitTiles) {
    SdlImageLoader loader;
    std::vector<std::string> names{"DOMINO_BACK"};
    for (int a = 0; a <= 6; ++a) {
        for (int b = a; b <= 6; ++b) {
            names.push_back("DOMINO_" + std::to_string(a) + "-" + std::to_string(b));
        }
    }
    ASSERT_EQ(names.size(), 29u);
    for (const auto& name : names) {
        auto tile = loader.loadFile(kTileFolder + name + ".png");
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_EQ(tile->width, 120) << name;
        EXPECT_EQ(tile->height, 240) << name;
        // Rounded corners: the very corner is see-through, the middle is opaque.
        EXPECT_EQ(pixelAt(*tile, 0, 0).a, 0) << name;
        EXPECT_EQ(pixelAt(*tile, 60, 120).a, 255) << name;
    }
}

TEST(TileImages, FirstFaceIsOnTheUpperHalfWithItsPipCount) {
    SdlImageLoader loader;
    for (int upper = 0; upper <= 6; ++upper) {
        for (int lower = upper; lower <= 6; ++lower) {
            std::string name = "DOMINO_" + std::to_string(upper) + "-" + std::to_string(lower);
            auto tile = loader.loadFile(kTileFolder + name + ".png");
            ASSERT_NE(tile, nullptr) << name;
            EXPECT_EQ(pipsInHalf(*tile, 60), upper) << name << " upper half";
            EXPECT_EQ(pipsInHalf(*tile, 180), lower) << name << " lower half";
            // Classic layout: odd counts have a centre pip, even ones never do.
            bool centre = pixelAt(*tile, 60, 60).brightness() < 80;
            EXPECT_EQ(centre, upper % 2 == 1) << name;
            // The divider crosses the middle; the face around the pips is ivory.
            EXPECT_LT(pixelAt(*tile, 60, 120).brightness(), 120) << name;
            EXPECT_GT(pixelAt(*tile, 60, 105).brightness(), 200) << name;
        }
    }
}

TEST(TileImages, TheBackIsNotIvory) {
    SdlImageLoader loader;
    auto back = loader.loadFile(kTileFolder + "DOMINO_BACK.png");
    ASSERT_NE(back, nullptr);
    // Away from the emblem and the lattice the back is deep red.
    Pixel p = pixelAt(*back, 30, 60);
    EXPECT_GT(p.r, p.g + 60);
    EXPECT_GT(p.r, p.b + 60);
}

} // namespace
