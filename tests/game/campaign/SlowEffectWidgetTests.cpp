/*
 * Checks the ice overlay that freezes over the screen tile by tile and melts away again. The
 * overlay takes its tile size, times and alpha steps from the constants and its picture from the
 * resources, so Settings has to run before one is constructed. StartFreeze or StartMelt then
 * starts a phase and UpdateF moves it on, one unit being 10 ms. A freeze ends in the idle state, a
 * melt also sets m_Finished, and both must happen even when there are no tiles to draw.
 */
#include "game/screens/SlowEffectWidget.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/graphics/MemoryImage.h"
#include "tests/game/core/TestResources.h"

using kelvo::CSlowEffectWidget;

namespace {

// The freeze's settings with a given tile size and alpha steps, and the ice tile.
class SlowEffect : public TestResources {
protected:
    void Settings(char const* size, char const* freezeSteps = "0", bool withIce = true)
    {
        // Everything has to be added before Load, which writes the manifest and the constants file
        // and reads them in.
        if (withIce)
            AddImage("IMAGE_GUI_SLOWEFFECT_ICE_TILE", 64, 64, [](int, int) { return 0xFFC0E0F0u; });
        AddConstant("between_windows_widget", "freeze_time", "1000");
        AddConstant("between_windows_widget", "size", size);
        AddConstant("between_windows_widget", "freeze_step_count", freezeSteps);
        AddConstant("between_windows_widget", "melt_step_count", "0");
        AddConstant("between_windows_widget", "max_alpha", "200");
        AddConstant("between_windows_widget", "koef_time", "0.6");
        Load();
    }

    // An overlay without tiles still freezes and melts, so the change still happens.
    static void ExpectTimersWithoutTiles()
    {
        CSlowEffectWidget overlay;
        EXPECT_EQ(overlay.m_Columns, 0);
        EXPECT_TRUE(overlay.m_Tiles.empty());
        overlay.StartFreeze();
        // A phase lasts 1000 x 0.6 = 600 ms, so 60 units run it to its end in one step.
        overlay.UpdateF(60.0f);
        EXPECT_EQ(overlay.m_State, CSlowEffectWidget::STATE_IDLE);
        overlay.StartMelt();
        overlay.UpdateF(60.0f);
        EXPECT_TRUE(overlay.m_Finished);
    }

    static std::set<int> Alphas(CSlowEffectWidget const& overlay)
    {
        // A set keeps each value once, so a result with a single element means that all tiles
        // share that alpha.
        std::set<int> alphas;
        for (auto const& column : overlay.m_Tiles) {
            for (auto const& tile : column)
                alphas.insert(tile.m_Alpha);
        }
        return alphas;
    }
};

}

TEST_F(SlowEffect, TilesCoverTheScreenInWholeTiles)
{
    Settings("100 100");
    CSlowEffectWidget overlay;
    // Parts of a tile are not counted: 1024 / 100 = 10.24 gives 10 columns.
    EXPECT_EQ(overlay.m_Columns, 10);
    EXPECT_EQ(overlay.m_Rows, 7);
    ASSERT_EQ(overlay.m_Tiles.size(), 10u);
    // The ice picture is 64 pixels wide, so the tile image must have been scaled to the configured
    // size.
    EXPECT_EQ(overlay.m_Tiles[0][0].m_Image->GetWidth(), 100);
    EXPECT_EQ(CSlowEffectWidget::s_FreezeTime, 1000);
    EXPECT_EQ(overlay.m_Width, 1024);
}

TEST_F(SlowEffect, FreezesFromTheCornersAndMeltsBackToFinished)
{
    Settings("64 64");
    CSlowEffectWidget overlay;
    ASSERT_EQ(overlay.m_Columns, 16);
    ASSERT_EQ(overlay.m_Rows, 12);
    overlay.StartFreeze();
    overlay.UpdateF(10.0f); // 100 ms
    int const corner = overlay.m_Tiles[0][0].m_Alpha;
    // Tiles are indexed by column, then row; 8 and 6 are the middle of 16 x 12.
    int const centre = overlay.m_Tiles[8][6].m_Alpha;
    EXPECT_GT(corner, centre);
    // The centre tile is fully frozen at half the freeze time; the freeze ends at
    // freeze_time x koef_time.
    overlay.UpdateF(40.0f);
    // 10 + 40 units are 500 ms, half of freeze_time. The phase itself runs on to 600 ms, so the
    // state is still freezing.
    EXPECT_EQ(overlay.m_Tiles[8][6].m_Alpha, 200);
    EXPECT_EQ(overlay.m_State, CSlowEffectWidget::STATE_FREEZING);
    overlay.UpdateF(10.0f);
    EXPECT_EQ(overlay.m_State, CSlowEffectWidget::STATE_IDLE);
    EXPECT_EQ(Alphas(overlay), std::set<int>{ 200 });

    overlay.StartMelt();
    EXPECT_FLOAT_EQ(overlay.m_Timer, 600.0f);
    overlay.UpdateF(1.0f);
    EXPECT_EQ(Alphas(overlay), std::set<int>{ 200 }) << "the melt starts from the picture the freeze left";
    overlay.UpdateF(59.0f);
    EXPECT_TRUE(overlay.m_Finished);
    EXPECT_EQ(overlay.m_State, CSlowEffectWidget::STATE_IDLE);
    EXPECT_EQ(Alphas(overlay), std::set<int>{ 0 });
}

TEST_F(SlowEffect, StepsLimitTheAlphas)
{
    Settings("64 64", "4");
    CSlowEffectWidget overlay;
    overlay.StartFreeze();
    std::set<int> seen;
    // Sixty frames of 10 ms cover the whole freeze. Four steps up to an alpha of 200 are 50 apart,
    // so no value between them may turn up in any frame.
    for (int frame = 0; frame < 60; ++frame) {
        overlay.UpdateF(1.0f);
        std::set<int> const alphas = Alphas(overlay);
        seen.insert(alphas.begin(), alphas.end());
    }
    EXPECT_EQ(seen, (std::set<int>{ 0, 50, 100, 150, 200 }));
}

TEST_F(SlowEffect, WithoutIceTheChangeStillHappens)
{
    Settings("64 64", "0", false);
    ExpectTimersWithoutTiles();
}

TEST_F(SlowEffect, TilesBelowOnePixelAreNone)
{
    // Half a pixel of width is enough to leave the overlay without tiles, although the height is
    // valid.
    Settings("0.5 64");
    ExpectTimersWithoutTiles();
}
