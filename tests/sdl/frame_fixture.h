/*
 * Gives tests a scene to fill and a way to ask what colour ended up at a canvas point. A test
 * places elements, calls drawFrame, which turns the scene into draw items, renders them and copies
 * the frame into memory, and then samples that copy through at and countIn. Sampling before the
 * first drawFrame would index an empty buffer, and later scene changes show only after another
 * drawFrame.
 */
#pragma once

// Draws the real engine's scene with the real SDL renderer into an off-screen frame, and reads
// the pixels back.

#include "engine/draw_list.h"
#include "engine/sdl/canvas_scaler.h"
#include "engine/sdl/font_set.h"
#include "engine/sdl/sdl_renderer.h"
#include "tests/support/test_world.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct FramePixel {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(FramePixel, FramePixel) = default;
};

// Lets GoogleTest print a colour when a comparison fails. The casts matter because a uint8_t would
// be written as a character.
inline std::ostream& operator<<(std::ostream& out, FramePixel p) {
    return out << "rgb(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ")";
}

class FrameTest : public ::testing::Test {
  protected:
    // A fifth of the reference resolution: 1 pixel = 5 canvas units.
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 216;

    void SetUp() override {
        // SDL_ttf has to be running before the font set is made.
        ASSERT_EQ(TTF_Init(), 0);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        fonts_ = std::make_unique<engine::sdl::FontSet>(testing_support::resourceDir() + "/fonts");
        drawer_ = std::make_unique<engine::sdl::SdlRenderer>(*renderer_, *fonts_);
        scaler_.resize(kWidth, kHeight);
        world_.engine->setCanvasSize(scaler_.canvasSize());
    }

    void TearDown() override {
        // Teardown runs against the order of creation: the drawer refers to the renderer and the
        // fonts, the renderer draws into the surface, and fonts must be closed before TTF_Quit.
        drawer_.reset();
        fonts_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        TTF_Quit();
    }

    engine::Engine& engine() { return *world_.engine; }
    engine::Element& canvas() { return world_.engine->root(); }

    // An element of the given size whose centre is at a canvas point.
    engine::Element& placeAt(engine::Element& parent, engine::Vec2 centre, engine::Vec2 size) {
        engine::Element& e = parent.createChild("Item");
        // Anchored at the parent's lower-left corner, so the position is a canvas point when the
        // parent is the root.
        e.setAnchors({0.0f, 0.0f});
        e.setAnchoredPosition(centre);
        e.setSizeDelta(size);
        return e;
    }

    void drawFrame() {
        engine::buildDrawList(engine(), items_);
        drawer_->draw(items_, scaler_);
        // SDL writes straight into this memory, so it must have its full size before the read.
        pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                       kWidth * 4),
                  0);
    }

    // The drawn colour at a canvas point.
    FramePixel at(engine::Vec2 canvasPoint) const {
        engine::Vec2 p = scaler_.toPixels(canvasPoint);
        // Points on the far edge fall one pixel outside: canvas x 1920 gives pixel 384, which is
        // clamped to 383. The same happens to y 0, since rows count downwards.
        int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        int y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
        uint32_t v = pixels_[static_cast<size_t>(y) * kWidth + x];
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v)};
    }

    // Pixels inside a canvas rectangle for which `test` holds.
    template <class Test> int countIn(engine::Rect area, Test test) const {
        int count = 0;
        // Starts half a pixel in and moves one pixel (5 units) at a time, so samples hit pixel
        // centres. A 240 by 240 area gives 48 * 48 = 2304 samples.
        for (float y = area.y + 2.5f; y < area.y + area.height; y += 5.0f) {
            for (float x = area.x + 2.5f; x < area.x + area.width; x += 5.0f) {
                count += test(at({x, y})) ? 1 : 0;
            }
        }
        return count;
    }

    // The colour expected wherever nothing was drawn.
    static FramePixel table() {
        auto c = engine::sdl::SdlRenderer::kTableColor;
        return {c.r, c.g, c.b};
    }

    testing_support::TestWorld world_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::sdl::FontSet> fonts_;
    std::unique_ptr<engine::sdl::SdlRenderer> drawer_;
    engine::sdl::CanvasScaler scaler_;
    std::vector<engine::DrawItem> items_;
    std::vector<uint32_t> pixels_;
};
