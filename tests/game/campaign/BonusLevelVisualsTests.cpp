// The bonus level's underwater light: the scrolling strips' pieces, the rays'
// phases, swings and drift, and visuals without a usable period.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "game/campaign/BonusLevelVisuals.h"
#include "tests/game/core/TestResources.h"
#include "tests/support/SceneCapture.h"

namespace {

class BonusVisuals : public TestResources {
protected:
    void LoadRays(char const* count, char const* period)
    {
        AddImage("IMAGE_BONUS_UNDERWATER_LIGHT", 8, 40, [](int, int) { return 0xFFFFFFFFu; });
        AddConstant("bonus_level", "ray_count", count);
        AddConstant("bonus_level", "ray_time", period);
        AddConstant("bonus_level", "ray_alphas", "10 20 30 40 50 60 70 80");
        Load();
    }
};

}

// A 256-pixel strip a quarter into its period of 1000: the first piece shows
// the strip from x 64 at 0, and copies follow until the 1024 pixels are covered.
TEST(BonusStrip, PiecesCoverTheWidthFromWhereTheStripHasMoved)
{
    struct Case {
        int32_t width;
        float time;
        int32_t sourceX;
        std::vector<int32_t> copies;
    };
    Case const cases[] = {
        { 256, 250.0f, 64, { 192, 448, 704, 960 } },
        { 256, 0.0f, 0, { 256, 512, 768, 1024 } },
        { 1024, 500.0f, 512, { 512 } },
        { 2048, 750.0f, 1536, { 512 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.width);
        kelvo::StripLayout const layout = kelvo::LayOutStrip(c.width, c.time, 1000.0f);
        EXPECT_EQ(layout.m_SourceX, c.sourceX);
        EXPECT_EQ(layout.m_CopyOffsets, c.copies);
    }
}

TEST_F(BonusVisuals, RaysArePhasedAcrossThePeriodAndTheLastReversesAtOnce)
{
    LoadRays("4", "6000");
    kelvo::CRayBonusLevel rays;
    ASSERT_EQ(rays.m_Rays.size(), 4u);
    float const phases[] = { 0.0f, 2000.0f, 4000.0f, 6000.0f };
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(rays.m_Rays[k]->m_Time, phases[k]) << k;
        EXPECT_EQ(rays.m_Rays[k]->m_AlphaFrom, static_cast<int32_t>(20 * k + 10));
        EXPECT_EQ(rays.m_Rays[k]->m_AlphaTo, static_cast<int32_t>(20 * k + 20));
    }
    rays.Update(10.0f);
    EXPECT_FLOAT_EQ(rays.m_Rays[3]->m_Time, 0.0f);
    EXPECT_FALSE(rays.m_Rays[3]->m_Forward);
    EXPECT_TRUE(rays.m_Rays[2]->m_Forward);
    EXPECT_FLOAT_EQ(rays.m_Rays[2]->m_Time, 4010.0f);
}

TEST_F(BonusVisuals, OneRayExistsEvenWithoutACount)
{
    LoadRays("0", "6000");
    kelvo::CRayBonusLevel rays;
    ASSERT_EQ(rays.m_Rays.size(), 1u);
    EXPECT_FLOAT_EQ(rays.m_Rays[0]->m_Period, 6000.0f);
}

// Within each half swing the ray turns from the second limit to the first (even
// half swings) or back (odd ones).
TEST(BonusRay, TheSwingRunsBetweenTheLimits)
{
    float const degree = 3.1415f / 180.0f;
    EXPECT_NEAR(kelvo::RaySwingAngle(0.0f, 1000.0f, -10.0f, 20.0f), 20.0f * degree, 1e-5f);
    EXPECT_NEAR(kelvo::RaySwingAngle(500.0f, 1000.0f, -10.0f, 20.0f), 5.0f * degree, 1e-5f);
    EXPECT_NEAR(kelvo::RaySwingAngle(999.0f, 1000.0f, -10.0f, 20.0f), -9.97f * degree, 1e-4f);
    EXPECT_NEAR(kelvo::RaySwingAngle(1000.0f, 1000.0f, -10.0f, 20.0f), -10.0f * degree, 1e-5f);
    EXPECT_NEAR(kelvo::RaySwingAngle(1500.0f, 1000.0f, -10.0f, 20.0f), 5.0f * degree, 1e-5f);
}

// Periods of 0 and half periods under 1 ms leave the visuals undrawn instead
// of dividing by them.
TEST_F(BonusVisuals, VisualsWithoutAUsablePeriodDrawNothing)
{
    AddImage("IMAGE_BONUS_WAVES", 16, 4, [](int, int) { return 0xFFFFFFFFu; });
    AddImage("IMAGE_BONUS_UNDERWATER_LIGHT", 8, 40, [](int, int) { return 0xFFFFFFFFu; });
    AddConstant("bonus_level", "ray_count", "2");
    AddConstant("bonus_level", "ray_time", "6000");
    AddConstant("bonus_level", "ray_rot_count", "4000");
    AddConstant("bonus_level", "ray_alph_change_count", "1");
    AddConstant("bonus_level", "ray_pos", "20 20");
    AddImage("IMAGE_STREAM", 16, 4, [](int, int) { return 0xFFFFFFFFu; });
    AddConstant("IMAGE_STREAM", "time_stream", "1000");
    AddConstant("IMAGE_STREAM", "alpha_stream", "255");
    AddConstant("IMAGE_STREAM", "pos_stream", "0 30");
    Load();
    Engine::DDImage canvas;
    canvas.Create(64, 64);
    Engine::Graphics g(&canvas);
    g.SetColor(Engine::Color(0, 0, 0, 255));
    g.FillRect(0, 0, 64, 64);
    kelvo::CBonusLevelWaves waves;
    kelvo::CRayBonusLevel rays;
    for (int step = 0; step < 3; ++step) {
        waves.Update(10.0f);
        rays.Update(10.0f);
        waves.Draw(g);
        rays.Draw(g);
    }
    std::unique_ptr<ImageLib::Image> picture = Engine::Testing::CaptureImage(canvas);
    uint32_t const* bits = picture->GetBits();
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_EQ(bits[i] & 0xFFFFFFu, 0u) << i;

    // A stream with its period draws its strip across the canvas.
    kelvo::CBonusLevelStreams stream("IMAGE_STREAM");
    ASSERT_NE(stream.m_Image, nullptr);
    ASSERT_FLOAT_EQ(stream.m_Period, 1000.0f);
    EXPECT_EQ(stream.m_Alpha, 255);
    stream.Update(250.0f);
    stream.Draw(g);
    picture = Engine::Testing::CaptureImage(canvas);
    bits = picture->GetBits();
    EXPECT_GE(bits[31 * 64 + 5] & 0xFFu, 0xF0u);
    EXPECT_GE(bits[31 * 64 + 60] & 0xFFu, 0xF0u);
    EXPECT_EQ(bits[29 * 64 + 5] & 0xFFFFFFu, 0u);
}
