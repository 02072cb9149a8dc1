// The screen's recorder: frames drawn only where they change give the pixels
// of the same frames drawn whole, and the present shows them.
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// The default screen size, also used by the present test at the end. The fixed positions drawn
// there fit inside it: the moving image ends at 5 + 11 * 9 + 20 = 124 across.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A screen the frames are drawn on.
struct Screen {
    TestMode m_Mode = TestMode::Windowed8888;
    int m_Width = kWidth;
    int m_Height = kHeight;
};

// GoogleTest finds this function by the parameter's type and uses it to print the screen of a
// failing test, so it has to stay in the same namespace as Screen.
void PrintTo(Screen const& screen, std::ostream* out)
{
    *out << ModeName(screen.m_Mode) << " " << screen.m_Width << " x " << screen.m_Height;
}

// Every pixel of a surface, row after row.
std::vector<uint32_t> SurfacePixels(plat::Surface& surface)
{
    // The pixel at (x, y) has index y * width + x. CheckFrame relies on this order.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            pixels.push_back(SurfacePixel(surface, x, y));
    return pixels;
}

// One thing drawn in every frame, in one of the ways the game draws.
struct Sprite {
    // KindCount must stay last: RandomSprite takes a random number modulo it to pick a kind, and
    // Draw gives it no drawing.
    enum Kind { Plain, Mirrored, Unscaled, Scaled, Smooth, Rotated, Offset, Fill, Line, Additive, Tinted, KindCount };
    Kind m_Kind = Plain;
    int m_Image = 0;
    // Rotated and Offset use the fraction of the position. The other kinds cut it off toward zero,
    // so -0.5 becomes 0.
    float m_X = 0.0f;
    float m_Y = 0.0f;
    int m_Width = 0;
    int m_Height = 0;
    // In radians for a rotated sprite. A scaled one uses it as a switch instead and is mirrored
    // when the value is above 3.0.
    double m_Angle = 0.0;
    Color m_Color = Color::White;
};

// Draws the same frames on two displays, m_Reference without a recorder and m_Test with one, and
// compares their draw surfaces. DrawFrame feeds both and CheckFrame compares them, then holds the
// reported rectangles against the pixels that really changed. The expected picture is thus never
// written down: it comes from the reference.
class FrameRecorderTest : public ::testing::TestWithParam<Screen> {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    void SetUp() override
    {
        ASSERT_EQ(m_Reference.InitResult(), DDInterface::RESULT_OK);
        ASSERT_EQ(m_Test.InitResult(), DDInterface::RESULT_OK);
        // The reference draws every frame whole, as a screen without a recorder does.
        m_Reference.Screen().m_Recorder.reset();
        // Without a recorder here both screens would draw whole frames and the comparison would
        // prove nothing.
        ASSERT_TRUE(m_Test.Screen().m_Recorder);
        // Three images for three kinds of blending: this one is opaque. The red and blue values
        // stay below 256 (39 * 6 = 234, 29 * 8 = 232), so they do not run into other channels.
        m_Images.push_back(
            m_Test.MakeImageOf(40, 30, [](int x, int y) { return 0xFF000000u | (x * 6) << 16 | y * 8; }));
        // Alpha rises along the diagonal from 0 to (35 + 35) * 3 = 210, so this image is partly
        // transparent nearly everywhere and cannot have a surface.
        m_Images.push_back(m_Test.MakeImageOf(36, 36, [](int x, int y) {
            uint32_t alpha = static_cast<uint32_t>((x + y) * 3) & 0xFF;
            return alpha << 24 | 0x40C080u;
        }));
        // Every third diagonal is fully transparent and the rest is opaque, the case a colour key
        // can handle.
        m_Images.push_back(m_Test.MakeImageOf(
            32, 24, [](int x, int y) { return (x + y) % 3 == 0 ? 0u : 0xFFE0E0E0u - static_cast<uint32_t>(x) * 5; }));
    }

    Sprite RandomSprite()
    {
        Sprite sprite;
        sprite.m_Kind = static_cast<Sprite::Kind>(m_Random() % Sprite::KindCount);
        sprite.m_Image = static_cast<int>(m_Random() % m_Images.size());
        Move(sprite);
        return sprite;
    }

    // Gives the sprite a new place, size, angle and colour but keeps its kind and image.
    // RandomSprite uses it to fill in a new sprite too.
    void Move(Sprite& sprite)
    {
        // Positions start at -20 and run up to the far edge, so sprites also get cut at the
        // borders or miss the screen entirely.
        std::uniform_real_distribution<float> x(-20.0f, m_Width);
        std::uniform_real_distribution<float> y(-20.0f, m_Height);
        sprite.m_X = x(m_Random);
        sprite.m_Y = y(m_Random);
        sprite.m_Width = 4 + static_cast<int>(m_Random() % 40);
        sprite.m_Height = 4 + static_cast<int>(m_Random() % 30);
        // Gives 0 to 6.27, just short of a full turn.
        sprite.m_Angle = static_cast<double>(m_Random() % 628) / 100.0;
        // Alpha runs from 40 to 255, so a coloured sprite is never fully invisible.
        sprite.m_Color = Color(static_cast<int>(m_Random() % 256), static_cast<int>(m_Random() % 256),
            static_cast<int>(m_Random() % 256), 40 + static_cast<int>(m_Random() % 216));
    }

    void Draw(Graphics& g, Sprite const& sprite)
    {
        Image* image = m_Images[static_cast<size_t>(sprite.m_Image)].get();
        Rect whole(0, 0, image->GetWidth(), image->GetHeight());
        int x = static_cast<int>(sprite.m_X);
        int y = static_cast<int>(sprite.m_Y);
        // The state is restored at the end so that a sprite's draw mode, tint, colour or stretch
        // setting does not reach the next sprite.
        g.PushState();
        g.SetColor(Color::White);
        switch (sprite.m_Kind) {
        case Sprite::Plain: g.DrawImage(image, x, y); break;
        case Sprite::Mirrored: g.DrawImageRegionMirrored(image, x, y, whole, true); break;
        // The target has the size of the source, so this goes through the stretching call without
        // any scaling.
        case Sprite::Unscaled: g.DrawImageToRect(image, Rect(x, y, whole.m_Width, whole.m_Height), whole); break;
        case Sprite::Scaled:
            g.DrawImageToRectMirrored(image, Rect(x, y, sprite.m_Width, sprite.m_Height), whole, sprite.m_Angle > 3.0);
            break;
        case Sprite::Smooth:
            // DrawFrame switches fast stretching on for the frame. This turns it off until
            // PopState, which gives the smooth path.
            g.SetFastStretch(false);
            g.DrawImageToRect(image, Rect(x, y, sprite.m_Width, sprite.m_Height), whole);
            break;
        case Sprite::Rotated: g.DrawImageRotatedF(image, sprite.m_X, sprite.m_Y, sprite.m_Angle, 8.0f, 6.0f); break;
        case Sprite::Offset: g.DrawImageF(image, sprite.m_X, sprite.m_Y, whole); break;
        case Sprite::Fill:
            g.SetColor(sprite.m_Color);
            g.FillRect(x, y, sprite.m_Width, sprite.m_Height);
            break;
        case Sprite::Line:
            g.SetColor(sprite.m_Color);
            g.DrawLine(x, y, x + sprite.m_Width, y + sprite.m_Height);
            break;
        case Sprite::Additive:
            g.SetDrawMode(DRAWMODE_ADDITIVE);
            g.DrawImage(image, x, y);
            break;
        case Sprite::Tinted:
            g.SetTintImages(true);
            g.SetColor(sprite.m_Color);
            g.DrawImage(image, x, y);
            break;
        case Sprite::KindCount: break;
        }
        g.PopState();
    }

    // The frame on both screens: the recorded one between its frame's ends.
    void DrawFrame(std::vector<Sprite> const& sprites)
    {
        // Both screens get exactly the same calls. The sprites are chosen beforehand, because
        // drawing random numbers in this loop would give each screen a different picture.
        for (DDImage* screen : { &m_Reference.Screen(), &m_Test.Screen() }) {
            screen->BeginFrame();
            Graphics g(screen);
            g.SetFastStretch(true);
            g.SetColor(Color(0, 0, 40));
            // Covers the whole screen, so on the reference nothing of the previous frame can
            // remain. The recorder has to find out by itself which parts of this fill make a
            // difference.
            g.FillRect(0, 0, m_Width, m_Height);
            for (Sprite const& sprite : sprites)
                Draw(g, sprite);
            screen->EndFrame();
        }
    }

    // The pixels the last frames changed lie within the rectangles reported,
    // which do not overlap; the recorded screen equals the reference.
    void CheckFrame(std::vector<uint32_t>& before, char const* what)
    {
        std::vector<uint32_t> after = SurfacePixels(*m_Test.Display().m_DrawSurface);
        // A failed assertion leaves only this function, so the caller goes on with its next frame
        // and before keeps the older pixels.
        ASSERT_EQ(after, SurfacePixels(*m_Reference.Display().m_DrawSurface)) << what;
        std::vector<Rect> rects;
        // TakeChanges comes first in the condition so that it is also called for the first frame,
        // when there is nothing to compare with yet. When it returns false, only the pixel
        // comparison above counts.
        if (m_Test.Screen().m_Recorder->TakeChanges(rects) && !before.empty()) {
            // Counts how many rectangles cover each pixel. The index is not checked, so the
            // rectangles must lie inside the screen.
            std::vector<int> cover(after.size(), 0);
            for (Rect const& rect : rects)
                for (int y = rect.m_Y; y < rect.m_Y + rect.m_Height; ++y)
                    for (int x = rect.m_X; x < rect.m_X + rect.m_Width; ++x)
                        ++cover[static_cast<size_t>(y) * m_Width + x];
            for (size_t i = 0; i < after.size(); ++i) {
                ASSERT_LE(cover[i], 1) << what << ": rectangles overlap at " << i % m_Width << "," << i / m_Width;
                // A changed pixel must be covered exactly once. An unchanged one may be covered
                // too, since a rectangle can be larger than the change.
                if (after[i] != before[i]) {
                    ASSERT_EQ(cover[i], 1) << what << ": change outside at " << i % m_Width << "," << i / m_Width;
                }
            }
        }
        before = after;
    }

    // The two sizes are declared before the displays because members are initialised in that order
    // and both displays use them. m_Images comes after m_Test so that the images are destroyed
    // before their display.
    int const m_Width = GetParam().m_Width;
    int const m_Height = GetParam().m_Height;
    TestDisplay m_Reference{ m_Width, m_Height, GetParam().m_Mode };
    TestDisplay m_Test{ m_Width, m_Height, GetParam().m_Mode };
    std::vector<std::unique_ptr<DDImage>> m_Images;
    // The fixed seed makes the same sprites come back when a failing test is run again.
    std::mt19937 m_Random{ 20261227 };
};

TEST_P(FrameRecorderTest, FramesDrawnWhereTheyChangeMatchFramesDrawnWhole)
{
    std::vector<Sprite> sprites;
    for (int i = 0; i < 30; ++i)
        sprites.push_back(RandomSprite());
    std::vector<uint32_t> before;
    for (int frame = 0; frame < 60; ++frame) {
        // Some frames change nothing; most move a few sprites; some add or
        // drop one or change an image's pixels.
        int change = frame % 10;
        // The last digit of the frame number picks the change: 0 does nothing, 3 adds a sprite, 6
        // removes one, 8 alters an image and the others move sprites. Each ten frames add one
        // before removing one, so the count goes from 30 to 31 and back.
        if (change == 3) {
            sprites.push_back(RandomSprite());
        } else if (change == 6 && !sprites.empty()) {
            sprites.erase(sprites.begin() + static_cast<long>(m_Random() % sprites.size()));
        } else if (change == 8) {
            DDImage& image = *m_Images[m_Random() % m_Images.size()];
            uint32_t* bits = image.GetBits();
            bits[m_Random() % static_cast<uint32_t>(image.GetWidth() * image.GetHeight())] = 0xFFFF00FF;
            // The draw calls of the next frame can be the same as before, so this call is what
            // tells that the image's pixels differ. Without it an old picture of the image could
            // stay on the screen.
            image.MarkBitsChanged();
        } else if (change != 0) {
            // Moves one to four sprites: 4 % 4 + 1 = 1 in frame 4 and 7 % 4 + 1 = 4 in frame 7.
            // The same sprite may be picked twice.
            for (int moved = 0; moved < change % 4 + 1; ++moved)
                Move(sprites[m_Random() % sprites.size()]);
        }
        DrawFrame(sprites);
        CheckFrame(before, ("frame " + std::to_string(frame)).c_str());
    }
}

TEST_P(FrameRecorderTest, WhatTheFrameCannotKnowOfIsDrawnWhole)
{
    std::vector<Sprite> sprites;
    for (int i = 0; i < 12; ++i)
        sprites.push_back(RandomSprite());
    std::vector<uint32_t> before;
    DrawFrame(sprites);
    // An identical second frame gives the recorder nothing new to draw, and the screen must still
    // equal the reference.
    DrawFrame(sprites);
    CheckFrame(before, "still");

    // A draw between frames.
    for (DDImage* screen : { &m_Reference.Screen(), &m_Test.Screen() }) {
        Graphics g(screen);
        g.SetColor(Color(255, 0, 0));
        g.FillRect(10, 10, 30, 30);
    }
    // The frame repeats the draws of the last one, but the red square was put on the screen in
    // between. A recorder that compared just the two frames would leave it there.
    DrawFrame(sprites);
    CheckFrame(before, "after a draw between frames");

    // An image that goes, and another drawn in its place with other pixels.
    m_Images[0].reset();
    // The old image is freed first, so the new one may get the same address and it has the same
    // size. Neither the pointer nor the draw calls then show that the pixels are different.
    m_Images[0] = m_Test.MakeImageOf(40, 30, [](int x, int y) { return 0xFF2080FFu - static_cast<uint32_t>(x * y); });
    DrawFrame(sprites);
    CheckFrame(before, "after an image was replaced");

    // The screen drawn onto itself, and an image changed while the frame
    // holds draws of it.
    for (DDImage* screen : { &m_Reference.Screen(), &m_Test.Screen() }) {
        screen->BeginFrame();
        Graphics g(screen);
        g.SetColor(Color(0, 0, 40));
        g.FillRect(0, 0, m_Width, m_Height);
        g.DrawImage(m_Images[1].get(), 5, 5);
        // Reads back part of what this same frame has just drawn: the image at (5, 5) lies partly
        // in the 30 x 30 source. Those draws must have reached the surface before the copy is
        // made.
        g.DrawImageRegion(screen, 60, 40, Rect(0, 0, 30, 30));
        screen->EndFrame();
    }
    CheckFrame(before, "with the screen as a source");
    // Each screen draws its own copy of an image, changes it and draws it again.
    auto pattern = [](int x, int y) { return 0xFF808080u + static_cast<uint32_t>(x + y); };
    // Two copies are needed because the pixels change in the middle of the frame. With a shared
    // image, the reference's pass would have altered it before the recorded screen made its first
    // draw.
    std::unique_ptr<DDImage> copies[2] = { m_Test.MakeImageOf(16, 12, pattern), m_Test.MakeImageOf(16, 12, pattern) };
    DDImage* screens[2] = { &m_Reference.Screen(), &m_Test.Screen() };
    for (int i = 0; i < 2; ++i) {
        screens[i]->BeginFrame();
        Graphics g(screens[i]);
        g.SetColor(Color(0, 0, 40));
        g.FillRect(0, 0, m_Width, m_Height);
        g.DrawImage(copies[i].get(), 5, 5);
        // The draw at (5, 5) must keep the old grey corner and the one at (40, 5) must show green,
        // so a recorded draw may not pick up pixels written after it was made.
        copies[i]->GetBits()[0] = 0xFF00FF00u;
        copies[i]->MarkBitsChanged();
        g.DrawImage(copies[i].get(), 40, 5);
        screens[i]->EndFrame();
    }
    CheckFrame(before, "with an image changed within the frame");
}

// Each mode, and a screen wider than the 64 columns of tiles that one word
// of the recorder's changed bits holds.
INSTANTIATE_TEST_SUITE_P(Modes, FrameRecorderTest,
    ::testing::Values(Screen{ TestMode::FullScreen565 }, Screen{ TestMode::FullScreen555 },
        Screen{ TestMode::Windowed8888 }, Screen{ TestMode::FullScreen565, 1104, 48 }),
    [](auto const& info) {
        // The width is part of the name because FullScreen565 occurs twice and test names must be
        // unique.
        return std::string(ModeName(info.param.m_Mode)) + "_" + std::to_string(info.param.m_Width);
    });

// A display whose frames are presented by their changes shows what it drew.
TEST(FrameRecorderPresentTest, TheWindowShowsEveryFrame)
{
    // This test has no fixture to choose the video driver, so it does that itself before creating
    // the display.
    UseOffscreenVideo();
    TestDisplay test(kWidth, kHeight, TestMode::Windowed8888);
    ASSERT_EQ(test.InitResult(), DDInterface::RESULT_OK);
    auto image = test.MakeImageOf(20, 16, [](int x, int y) { return 0xFF000000u | (x * 12) << 8 | y * 15; });
    DDImage& screen = test.Screen();
    for (int frame = 0; frame < 12; ++frame) {
        screen.BeginFrame();
        Graphics g(&screen);
        g.SetColor(Color(10, 20, 30));
        g.FillRect(0, 0, kWidth, kHeight);
        g.DrawImage(image.get(), 40, 30);
        // Frames 4-6 change nothing; frame 8 also draws between frames.
        int moving = frame >= 4 && frame <= 6 ? 4 : frame;
        // The image moves 9 pixels a frame. Frames 4, 5 and 6 all draw it at 5 + 4 * 9 = 41, and
        // frame 7 jumps to 68.
        g.DrawImage(image.get(), 5 + moving * 9, 70);
        screen.EndFrame();
        if (frame == 8) {
            // Comes after EndFrame and before Redraw, so the present of frame 8 must include the
            // square. Frame 9 must remove it again, although the frames' own draws never differ
            // there.
            Graphics outside(&screen);
            outside.SetColor(Color(200, 0, 0));
            outside.FillRect(100, 10, 20, 20);
        }
        ASSERT_TRUE(test.Display().Redraw());
        // Checked after each present, because a part wrongly left out of one present might be put
        // right by a later one.
        ASSERT_TRUE(WindowShowsFrame(test)) << "frame " << frame;
    }
}

}
