/*
 * Draws small scenes through the frame fixture and checks colours at chosen canvas points:
 * orientation, rounded corners, rotation, clipping, opacity and text. Shapes use a flat colour and
 * are sampled at exact points, while text and pictures are judged by counting light or dark pixels
 * in an area, since their exact edges depend on the font or image. The last test needs no scene
 * and asks the font files directly for their glyphs.
 */
#include "frame_fixture.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"

#include <SDL_ttf.h>

namespace {

using engine::Rect;
using engine::Vec2;

const engine::Color kRed{220, 20, 20, 255};
const FramePixel kRedPixel{220, 20, 20};

// Gives an element a flat colour so that a sample inside it has one expected value.
engine::Image& paint(engine::Element& e, engine::Color color, float radius = 0.0f) {
    auto& image = e.addComponent<engine::Image>();
    image.setColor(color);
    image.setCornerRadius(radius);
    return image;
}

TEST_F(FrameTest, CanvasYGrowsUpwards) {
    paint(placeAt(canvas(), {300, 900}, {400, 200}), kRed);
    drawFrame();
    EXPECT_EQ(at({300, 900}), kRedPixel);
    // 180 is 1080 - 900, where the rectangle would land if y weren't flipped.
    EXPECT_EQ(at({300, 180}), table()) << "drawn upside down";
}

TEST_F(FrameTest, RoundedCornersLeaveTheCornerEmpty) {
    paint(placeAt(canvas(), {960, 540}, {400, 400}), kRed, 150.0f);
    drawFrame();
    EXPECT_EQ(at({960, 540}), kRedPixel);
    EXPECT_EQ(at({960, 350}), kRedPixel) << "edge middle";
    // The square spans x 760 to 1160 and y 340 to 740, so this point is 10 units inside both
    // edges. The corner arc is centred at (910, 490), about 198 units away, which is beyond the
    // radius of 150.
    EXPECT_EQ(at({770, 350}), table()) << "corner";
    EXPECT_EQ(at({1150, 730}), table()) << "corner";
}

TEST_F(FrameTest, RotatedRectanglesTurnAboutTheirCentre) {
    engine::Element& bar = placeAt(canvas(), {960, 540}, {800, 100});
    bar.setLocalRotation(90.0f);
    paint(bar, kRed);
    drawFrame();
    // Turned, the bar covers x 910 to 1010 and y 140 to 940. Unturned it would span x 560 to 1360
    // and cover the last point checked, (1300, 540), instead of these two.
    EXPECT_EQ(at({960, 850}), kRedPixel);
    EXPECT_EQ(at({960, 230}), kRedPixel);
    EXPECT_EQ(at({1300, 540}), table());
}

// Counter-clockwise on screen: an upright tile turned by 90 degrees shows its upper face on
// the left.
TEST_F(FrameTest, ImagesTurnCounterClockwise) {
    engine::Element& tile = placeAt(canvas(), {960, 540}, {300, 600});
    tile.setLocalRotation(90.0f);
    auto& image = tile.addComponent<engine::Image>();
    image.setSprite({world_.services.resources->loadImage("Sprites/Theme0/DOMINO_0-6"), {}, {}});
    drawFrame();
    auto dark = [](FramePixel p) { return p.r < 90 && p.g < 90 && p.b < 90; };
    // The turned tile covers x 660 to 1260 and y 390 to 690. Each area lies in one half, 30 units
    // from the outer edges and from the middle line, so borders and the divider aren't counted.
    int leftInk = countIn(Rect{690, 420, 240, 240}, dark);
    int rightInk = countIn(Rect{990, 420, 240, 240}, dark);
    EXPECT_EQ(leftInk, 0) << "the blank half belongs on the left";
    EXPECT_GT(rightInk, 20) << "the six belongs on the right";
}

TEST_F(FrameTest, ScrollViewsClipTheirChildren) {
    engine::Element& viewport = placeAt(canvas(), {960, 540}, {400, 400});
    viewport.addComponent<engine::ScrollView>();
    engine::Element& content = viewport.createChild("Content");
    // Far larger than the 400-unit viewport, so without clipping it would cover both outside
    // points below.
    content.setSizeDelta({1200, 1200});
    paint(content, kRed);
    drawFrame();
    EXPECT_EQ(at({960, 540}), kRedPixel);
    EXPECT_EQ(at({1250, 540}), table()) << "outside the viewport";
    EXPECT_EQ(at({960, 200}), table()) << "outside the viewport";
}

TEST_F(FrameTest, GroupOpacityBlendsWithWhatIsBelow) {
    engine::Element& faded = placeAt(canvas(), {960, 540}, {400, 400});
    faded.addComponent<engine::CanvasGroup>().setAlpha(0.5f);
    paint(faded, {255, 255, 255, 255});
    drawFrame();
    FramePixel p = at({960, 540});
    FramePixel t = table();
    // Half white over the table is the mean of the two; the margin of 3 allows for rounding in the
    // blend.
    EXPECT_NEAR(p.r, (255 + t.r) / 2, 3);
    EXPECT_NEAR(p.g, (255 + t.g) / 2, 3);
    EXPECT_NEAR(p.b, (255 + t.b) / 2, 3);
}

// An alignment, and whether text should show in the strips at the left and right ends of the
// rectangle.
struct AlignCase {
    engine::TextAlign align;
    bool inkLeft;
    bool inkRight;
};

TEST_F(FrameTest, LabelsAreAlignedInsideTheirRectangle) {
    const AlignCase cases[] = {{engine::TextAlign::Left, true, false},
                               {engine::TextAlign::Center, false, false},
                               {engine::TextAlign::Right, false, true}};
    auto light = [](FramePixel p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    for (const auto& c : cases) {
        // The rectangle spans x 60 to 1860. The strips below are its first and last 300 units and
        // the 300 around its centre at 960.
        engine::Element& box = placeAt(canvas(), {960, 540}, {1800, 200});
        auto& label = box.addComponent<engine::Label>();
        label.setText("Joueur 1 — à vous");
        label.setFontSize(60);
        label.setColor({255, 255, 255, 255});
        label.setAlign(c.align);
        drawFrame();
        int left = countIn(Rect{60, 440, 300, 200}, light);
        int middle = countIn(Rect{810, 440, 300, 200}, light);
        int right = countIn(Rect{1560, 440, 300, 200}, light);
        EXPECT_EQ(left > 0, c.inkLeft) << static_cast<int>(c.align);
        EXPECT_EQ(right > 0, c.inkRight) << static_cast<int>(c.align);
        if (c.align == engine::TextAlign::Center) {
            EXPECT_GT(middle, 0);
        }
        // Hides this label, or its text would still be in the frame of the next case.
        box.setActive(false);
    }
}

TEST_F(FrameTest, LongLabelsWrapToTheirWidth) {
    engine::Element& box = placeAt(canvas(), {960, 540}, {600, 600});
    auto& label = box.addComponent<engine::Label>();
    label.setText("Un texte plus long revient à la ligne quand il dépasse la largeur");
    label.setFontSize(60);
    label.setColor({255, 255, 255, 255});
    drawFrame();
    auto light = [](FramePixel p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    // The label spans x 660 to 1260; both side areas start 20 units away from it.
    EXPECT_EQ(countIn(Rect{0, 0, 640, 1080}, light), 0) << "text ran past the left edge";
    EXPECT_EQ(countIn(Rect{1280, 0, 640, 1080}, light), 0) << "text ran past the right edge";
    // One line would be about 70 units tall around the middle; wrapped lines reach further.
    EXPECT_GT(countIn(Rect{660, 630, 600, 80}, light), 0) << "nothing above the middle line";
    // This band spans y 370 to 450, while a single line around 540 would stay between about 505
    // and 575.
    EXPECT_GT(countIn(Rect{660, 370, 600, 80}, light), 0) << "nothing below the middle line";
}

TEST(BundledFont, CoversTheFrenchTexts) {
    // This test doesn't use the frame fixture, so it starts and stops SDL_ttf itself.
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* file : {"/DejaVuSans.ttf", "/DejaVuSans-Bold.ttf"}) {
        TTF_Font* font =
            TTF_OpenFont((testing_support::resourceDir() + "/fonts" + file).c_str(), 20);
        ASSERT_NE(font, nullptr) << file;
        for (uint32_t glyph : {0xE0u, 0xE2u, 0xE7u, 0xE8u, 0xE9u, 0xEAu, 0xEEu, 0xF4u, 0xF9u, 0xFBu,
                               0x153u, 0xC9u, 0xABu, 0xBBu, 0x2014u, 0x2019u}) {
            // A failure doesn't stop the loop, so one run lists all the missing glyphs by their
            // hexadecimal code.
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, glyph)) << file << " U+" << std::hex << glyph;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

} // namespace
