/*
 * Checks the frames that CAnimatedImage composes from a colour strip and its mask, the strip of
 * scenery it scrolls inside a rectangle, and the row-by-row sway of CWaverImage. The fixture
 * supplies tiny images and named constants, and the constructors find them by image id and by
 * group name. Composed frames are read straight from the bits of a MemoryImage, while drawing goes
 * through a Graphics context into a RecordingImage, whose noted calls are compared.
 */
#include "game/core/sprites/AnimatedImage.h"

#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/sprites/LayerImage.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/core/TestResources.h"

using kelvo::CAnimatedImage;

namespace {

// A colour strip one pixel wide and 64 rows high whose row r is blue r, and its
// mask of four rows: opaque mask pixels cut holes, the others give the alpha.
class AnimatedImage : public TestResources {
protected:
    void SetUp() override
    {
        // With the row number as its blue value, a composed pixel tells which strip row it came
        // from.
        AddImage("IMAGE_STRIP", 1, 64, [](int, int y) { return 0xFF000000u | static_cast<uint32_t>(y); });
        // Alpha 255 in the first row cuts a hole, while 254 in the second is kept as alpha, so
        // these rows lie on either side of that border.
        uint32_t const mask[4] = { 0xFF000000u, 0xFE000000u, 0x80000000u, 0x00000000u };
        AddImage("IMAGE_STRIP_MASK", 1, 4, [&](int, int y) { return mask[y]; });
        // The scenery is 100 rows high, so a scroll offset in rows is also the percentage of the
        // cycle that has passed.
        AddImage("IMAGE_SCENERY", 20, 100, [](int, int) { return 0xFFFFFFFFu; });
        AddConstant("IMAGE_STRIP", "frame_delay", "50");
        AddConstant("IMAGE_STRIP", "cols", "4");
        AddConstant("IMAGE_STRIP", "alpha", "255");
        AddConstant("IMAGE_STRIP", "anim_x", "3");
        AddConstant("scroll", "time", "2000");
        AddConstant("scroll", "alpha", "128");
        AddConstant("scroll", "rect", "0 10 30 40");
        AddConstant("scroll_down", "time", "2000");
        AddConstant("scroll_down", "rect", "0 10 30 40");
        AddConstant("scroll_down", "direct", "-1");
        // This group has a rectangle but no time, so there is no cycle to scroll by.
        AddConstant("no_cycle", "rect", "0 10 30 40");
        Load();
    }
};

}

TEST_F(AnimatedImage, FramesAreTheStripMovedDownThroughTheMask)
{
    CAnimatedImage piece("IMAGE_SCENERY", Engine::Vector2(0, 0), "IMAGE_STRIP", "");
    auto* frames = dynamic_cast<Engine::MemoryImage*>(piece.m_AnimSprite.m_Image);
    ASSERT_NE(frames, nullptr);
    // Four frames of the strip's single pixel lie side by side; the height is the mask's 4 rows,
    // not the strip's 64.
    ASSERT_EQ(frames->GetWidth(), 4);
    ASSERT_EQ(frames->GetHeight(), 4);
    EXPECT_EQ(frames->m_NumCols, 4);
    ASSERT_TRUE(frames->m_Animation);
    // 4 frames x a frame_delay of 50.
    EXPECT_EQ(frames->m_Animation->m_TotalTime, 200);
    uint32_t const* bits = frames->GetBits();
    // Row 1 of frame k shows strip row 1 - shift (wrapping), shift = k x 16.
    int const expectedRow[4] = { 1, 49, 33, 17 };
    // Each frame shifts by 64 / 4 = 16 rows. For frame 1, strip row 1 - 16 = -15 wraps to 49.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(bits[0 * 4 + frame], 0u) << "an opaque mask pixel cuts a hole";
        uint32_t const pixel = bits[1 * 4 + frame];
        // The scaling by 255 / 256 rounds down, so strip row 49 shows up as blue 48 and row 1 as
        // blue 0.
        EXPECT_EQ(pixel & 0xFFu, static_cast<uint32_t>(expectedRow[frame] * 255 >> 8)) << frame;
        EXPECT_EQ(pixel >> 24, 0xFEu * 255 >> 8) << "the mask's alpha, times the alpha setting";
    }
}

TEST_F(AnimatedImage, MissingMaskComposesNothing)
{
    // The scenery has no mask image beside it, so neither the sprite's image nor the composed one
    // is set.
    CAnimatedImage piece("IMAGE_SCENERY", Engine::Vector2(0, 0), "IMAGE_SCENERY", "");
    EXPECT_EQ(piece.m_AnimSprite.m_Image, nullptr);
    EXPECT_FALSE(piece.m_AnimImage);
}

TEST_F(AnimatedImage, PlainPieceDrawsItsSpriteAtTheTruncatedAnchor)
{
    CAnimatedImage piece("IMAGE_SCENERY", Engine::Vector2(5.9f, 7.2f), "", "");
    RecordingImage target;
    Engine::Graphics g(&target);
    piece.Draw(g);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_Destination, Engine::Rect(5, 7, 20, 100));
}

TEST_F(AnimatedImage, StripOffsetsFollowTheScrollClock)
{
    struct Case {
        char const* group;
        float clock;
        int offset;
        int firstHeight;
        int secondHeight;
    };
    // At 500 of 2000 a quarter of the 100 rows has passed: offset 25, with all 40 rows available.
    // At 1500 the offset is 75, so 25 rows remain and 15 follow from the top. With direct -1 the
    // clock counts the other way, and 500 gives 100 - 25 = 75.
    for (Case const& c : { Case{ "scroll", 500, 25, 40, 0 }, Case{ "scroll", 1500, 75, 25, 15 },
             Case{ "scroll_down", 500, 75, 25, 15 } }) {
        CAnimatedImage piece("IMAGE_SCENERY", Engine::Vector2(0, 0), "", c.group);
        piece.Update(c.clock);
        RecordingImage target;
        Engine::Graphics g(&target);
        // An unlikely colour, so that the last check of the loop shows that Draw puts the caller's
        // colour back.
        g.SetColor(Engine::Color(1, 2, 3, 4));
        piece.Draw(g);
        // Copies at x 0 and 20 (the last one reaches past the rectangle), each of
        // the rows from the offset on and, when they run out, the rows from the top.
        std::vector<RecordingImage::Call> drawn;
        for (RecordingImage::Call const& call : target.m_Calls) {
            // A part without rows may be recorded as a call of height 0; it shows nothing and is
            // not counted.
            if (call.m_Source.m_Height > 0)
                drawn.push_back(call);
        }
        size_t const perCopy = c.secondHeight ? 2 : 1;
        ASSERT_EQ(drawn.size(), 2 * perCopy) << c.group << " " << c.clock;
        EXPECT_EQ(drawn[0].m_Source, Engine::Rect(0, c.offset, 20, c.firstHeight));
        EXPECT_EQ(drawn[0].m_Destination.m_Y, 10);
        // The scroll_down group sets no alpha, and its strip is drawn with 0. The std::string
        // makes this compare text instead of pointers.
        EXPECT_EQ(drawn[0].m_Color.m_Alpha, c.group == std::string("scroll") ? 128 : 0);
        EXPECT_EQ(drawn.back().m_Destination.m_X, 20);
        if (c.secondHeight) {
            EXPECT_EQ(drawn[1].m_Source, Engine::Rect(0, 0, 20, c.secondHeight));
            EXPECT_EQ(drawn[1].m_Destination.m_Y, 10 + c.firstHeight);
        }
        EXPECT_EQ(g.GetColor(), Engine::Color(1, 2, 3, 4));
    }
}

TEST_F(AnimatedImage, StripWithoutCycleIsNotDrawn)
{
    CAnimatedImage piece("IMAGE_SCENERY", Engine::Vector2(0, 0), "", "no_cycle");
    RecordingImage target;
    Engine::Graphics g(&target);
    piece.Draw(g);
    EXPECT_TRUE(target.m_Calls.empty());
}

TEST_F(AnimatedImage, WaverSwaysFromTheMiddleOfItsPeriod)
{
    kelvo::CWaverImage waver(1000.0f, 4.0f, -1, "IMAGE_SCENERY", Engine::Vector2(0, 0), 3);
    // The phase starts at half the period, 1000 / 2.
    EXPECT_EQ(waver.m_Phase, 500.0f);
    waver.Update(100.0f);
    EXPECT_EQ(waver.m_Phase, 500.0f) << "still";
    waver.m_Still = false;
    waver.Update(499.0f);
    // 500 + 499 stays just inside the period; one more step reaches 1000 and wraps to 0.
    EXPECT_EQ(waver.m_Phase, 999.0f);
    waver.Update(1.0f);
    EXPECT_EQ(waver.m_Phase, 0.0f);

    RecordingImage target;
    Engine::Graphics g(&target);
    waver.Draw(g);
    EXPECT_EQ(target.m_Calls.size(), 100u) << "one draw per row";
    waver.m_Period = 0.0f;
    target.m_Calls.clear();
    waver.Draw(g);
    EXPECT_EQ(target.m_Calls.size(), 1u) << "without a period it stays as it is";
}
