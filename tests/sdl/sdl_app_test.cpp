/*
 * Runs the SDL app headless against the engine of a test world and checks what comes out: frame
 * count, clock, canvas size, exit code and screenshot files. Each test builds its options,
 * constructs an app, and calls open() before run(), since open() reports set-up trouble as text
 * and an empty string means success. run() then steps the engine and calls the given callback
 * after each frame, whose FrameRequests can ask for a screenshot or for the end of the run.
 */
#include "engine/sdl/sdl_app.h"

#include "engine/sdl/sdl_image_loader.h"
#include "scene/test_scene.h"
#include "tests/support/test_world.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using engine::sdl::FrameRequests;
using engine::sdl::SdlApp;
using engine::sdl::SdlAppOptions;

class HeadlessAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folder, which TearDown deletes whole.
        folder = fs::temp_directory_path() /
                 ("dominoes-sdl-app-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // An empty `frames` sets no frame limit, so such a run has to be ended by a quit request from
    // the callback.
    SdlAppOptions options(std::optional<uint64_t> frames) const {
        SdlAppOptions o;
        o.headless = true;
        o.frames = frames;
        o.windowWidth = 480;
        o.windowHeight = 270;
        o.fontFolder = testing_support::resourceDir() + "/fonts";
        return o;
    }

    fs::path folder;
    testing_support::TestWorld world;
};

TEST_F(HeadlessAppTest, RunsExactlyTheAskedNumberOfFixedSteps) {
    SdlApp app(options(7), world.services.log);
    ASSERT_EQ(app.open(), "");
    int afterFrameCalls = 0;
    int code = app.run(*world.engine, [&] {
        ++afterFrameCalls;
        return FrameRequests{};
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(world.engine->frameCount(), 7u);
    EXPECT_EQ(afterFrameCalls, 7);
    // Time advances by a fixed 1/60 s per frame, not by the wall clock: 7 frames give about 0.1167
    // s however fast the machine is.
    EXPECT_NEAR(world.engine->time(), 7.0 / 60.0, 1e-6);
}

TEST_F(HeadlessAppTest, SetsTheCanvasFromTheFrameShape) {
    SdlAppOptions tall = options(1);
    tall.windowWidth = 540;
    tall.windowHeight = 1170;
    SdlApp app(tall, world.services.log);
    ASSERT_EQ(app.open(), "");
    // An empty callback is accepted when a test has nothing to ask for between frames.
    app.run(*world.engine, {});
    // The canvas is 1920 wide here and its height follows the window's shape: 1920 * 1170 / 540 =
    // 4160.
    EXPECT_NEAR(world.engine->canvasSize().x, 1920.0f, 0.01f);
    EXPECT_NEAR(world.engine->canvasSize().y, 4160.0f, 0.01f);
}

TEST_F(HeadlessAppTest, AQuitRequestEndsTheRunWithItsExitCode) {
    SdlApp app(options(std::nullopt), world.services.log);
    ASSERT_EQ(app.open(), "");
    int code = app.run(*world.engine, [&] {
        FrameRequests r;
        // The callback sees the count after the frame has run, so the quit is asked for once frame
        // 3 is complete and no fourth frame starts. The exit code is filled in on every frame but
        // ends nothing without `quit`.
        r.quit = world.engine->frameCount() == 3;
        r.exitCode = 5;
        return r;
    });
    EXPECT_EQ(code, 5);
    EXPECT_EQ(world.engine->frameCount(), 3u);
}

// What the test scene looks like in a headless screenshot: not blank, tiles and text in it.
TEST_F(HeadlessAppTest, ScreenshotOfTheTestSceneShowsTilesAndText) {
    fs::path shot = folder / "last.png";
    fs::path early = folder / "early.png";
    SdlAppOptions o = options(4);
    o.screenshotPath = shot.string();
    SdlApp app(o, world.services.log);
    ASSERT_EQ(app.open(), "");
    scene::buildTestScene(*world.engine);
    world.engine->loadScene();
    int code = app.run(*world.engine, [&] {
        FrameRequests r;
        // Asks for a second picture halfway through the 4 frames, to show that it is written
        // besides the one that the options request for the end.
        if (world.engine->frameCount() == 2) {
            r.screenshotPath = early.string();
        }
        return r;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(fs::exists(early)) << "a shot asked for during the run";

    engine::sdl::SdlImageLoader loader;
    auto picture = loader.loadFile(shot.string());
    ASSERT_NE(picture, nullptr) << "no screenshot at the end";
    EXPECT_EQ(picture->width, 480);
    EXPECT_EQ(picture->height, 270);
    SDL_Surface* s = engine::sdl::SdlImageLoader::surfaceOf(*picture);
    std::set<uint32_t> colours;
    int ivory = 0, pipDark = 0, backRed = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, not by width * 4, because SDL may pad the end of a row.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + x * 4;
            // Packs red, green and blue into one number, so that (1, 2, 3) becomes 0x010203; alpha
            // is left out and cannot add to the colour count.
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
            // The three ranges cannot overlap: ivory needs red above 235, pips need it below 50,
            // and backs need red above 110 with green below 40.
            ivory += (p[0] > 235 && p[1] > 230 && p[2] > 200) ? 1 : 0;
            pipDark += (p[0] < 50 && p[1] < 50 && p[2] < 50) ? 1 : 0;
            backRed += (p[0] > 110 && p[1] < 40 && p[2] < 50) ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 200u) << "the frame is nearly blank";
    EXPECT_GT(ivory, 2000) << "tile faces";
    EXPECT_GT(pipDark, 200) << "pips";
    EXPECT_GT(backRed, 100) << "tile backs";
}

TEST_F(HeadlessAppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    SdlAppOptions o = options(1);
    // The parent folder is never created, so saving fails after the frame has run; the run must
    // then return 1 and log the path.
    o.screenshotPath = (folder / "missing-folder" / "shot.png").string();
    SdlApp app(o, world.services.log);
    ASSERT_EQ(app.open(), "");
    EXPECT_EQ(app.run(*world.engine, {}), 1);
    EXPECT_TRUE(world.loggedContaining("missing-folder/shot.png"));
}

TEST_F(HeadlessAppTest, MissingFontsAreReportedByName) {
    SdlAppOptions o = options(1);
    o.fontFolder = (folder / "no-fonts").string();
    SdlApp app(o, world.services.log);
    std::string error = app.open();
    EXPECT_NE(error.find("no-fonts/DejaVuSans.ttf"), std::string::npos) << error;
}

} // namespace
