#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/stream/Water.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/core/TestResources.h"
#include "tests/support/SceneCapture.h"

using kelvo::CWater;

namespace {

// The water over the game's own wave frames (128 x 32 each).
class Water : public TestResources {
protected:
    static void SetUpTestSuite() { CWater::RegisterSaveType(); }

    void LoadWaves()
    {
        AddDataImage("IMAGE_WATER_ANIM", "images/level/water_anim.png", "rows=\"22\"");
        Load();
    }
};

}

TEST_F(Water, TheSurfaceFollowsTwoWaves)
{
    LoadWaves();
    struct Case {
        int32_t m_X;
        float m_Time;
        int32_t m_Y;
    };
    // Both cosines 1 at x 48 and every half tile from it; the standing wave at
    // its trough a quarter tile on; the running wave's trough 11 frames on.
    for (Case const& c : { Case{ 48, 0.0f, 620 }, Case{ 112, 0.0f, 620 }, Case{ 80, 0.0f, 628 },
             Case{ 48, 550.0f, 628 }, Case{ 48, 1100.0f, 620 } }) {
        CWater water;
        water.Update(c.m_Time);
        EXPECT_EQ(water.GetSurfaceY(c.m_X), c.m_Y) << c.m_X << " at " << c.m_Time;
    }
    // Left of the screen the tile index truncates toward zero: -592 is in
    // tile -4, like 560 in tile 4, where the standing wave is at its crest too.
    CWater water;
    EXPECT_EQ(water.GetSurfaceY(-592), water.GetSurfaceY(560));
    EXPECT_NE(water.GetSurfaceY(-592), water.GetSurfaceY(688)); // tile 5
    for (int32_t x = -1000; x <= 1100; x += 7) {
        ASSERT_GE(water.GetSurfaceY(x), 620) << x;
        ASSERT_LE(water.GetSurfaceY(x), 628) << x;
    }
}

TEST_F(Water, WithoutItsPictureThereIsNoSurfaceAndNothingIsDrawn)
{
    Load();
    CWater water;
    EXPECT_EQ(water.GetSurfaceY(48), -1);
    Engine::MemoryImage picture;
    picture.Create(64, 64);
    Engine::Graphics g(&picture);
    water.m_Y = 10;
    water.Draw(&g);
    water.DrawFront(&g);
    EXPECT_TRUE(std::all_of(picture.GetBits(), picture.GetBits() + 64 * 64, [](uint32_t p) { return p == 0; }));
}

TEST_F(Water, StripsAtThreeTimesMatchTheGolden)
{
    LoadWaves();
    // Three waters one above the other, each with its back strips, a band of
    // the field's colour and its front strip.
    Engine::MemoryImage picture;
    picture.Create(300, 192);
    {
        Engine::Graphics g(&picture);
        g.SetColor(Engine::Color(20, 40, 70));
        g.FillRect(0, 0, 300, 192);
        float const times[] = { 0.0f, 375.0f, 1230.0f };
        for (int i = 0; i < 3; ++i) {
            CWater water;
            water.m_Y = 8 + 64 * i;
            water.Update(times[i]);
            water.Draw(&g);
            water.DrawFront(&g);
        }
    }
    ImageLib::Image copy(picture.GetWidth(), picture.GetHeight());
    std::copy(picture.GetBits(), picture.GetBits() + picture.GetWidth() * picture.GetHeight(), copy.GetBits());
    EXPECT_TRUE(Engine::Testing::MatchesGolden(copy, "stream/water.png"));
}

TEST_F(Water, ARowComesBackAndAMissingRowChangesNothing)
{
    CWater water;
    water.m_Amplitude = 3;
    water.m_Y = 600;
    water.Update(1234.5f);
    int32_t row = -1;
    std::string const text = SaveToText(
        m_Root / "game.sav",
        [&water] {
            // Another water takes row 0.
            EXPECT_EQ(CWater().Save(), 0);
            return water.Save();
        },
        row);
    EXPECT_EQ(row, 1);
    EXPECT_NE(text.find("amplitude=\"3\" y=\"600\" time=\"1234.5\""), std::string::npos) << text;

    kelvo::save::g_Reader->LoadText(text, "game.sav");
    CWater loaded;
    loaded.Load(row);
    EXPECT_EQ(loaded.m_Amplitude, 3);
    EXPECT_EQ(loaded.m_Y, 600);
    EXPECT_EQ(loaded.m_Time, 1234.5f);
    CWater untouched;
    untouched.Load(2);
    untouched.Load(-1);
    EXPECT_EQ(untouched.m_Y, 610);
    EXPECT_EQ(untouched.m_Amplitude, 4);
}
