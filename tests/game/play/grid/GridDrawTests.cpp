/*
 * Checks what the grids draw: the glow, the background pictures, the holes that pieces cut into
 * them and a complete scene. The fixture registers the real grid pictures in its constructor,
 * before a test calls Load(); Build then makes the grids and Place puts pieces on them. Results
 * are compared with golden images or read pixel by pixel. The shared m_IsBonusLevel flag decides
 * whether a background gets a glow, so it has to be set before Build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "game/core/app/Random.h"
#include "game/play/grid/GridGlow.h"
#include "tests/game/play/grid/GridFixture.h"
#include "tests/support/SceneCapture.h"

using kelvo::CElement;
using kelvo::CGrid;

namespace {

// Grids drawn with the game's own grid and pearl pictures.
class GridDraw : public GridFixture {
protected:
    GridDraw()
    {
        char const* const files[][2] = { { "IMAGE_GRID_TRI_UP", "tri_up" }, { "IMAGE_GRID_TRI_DOWN", "tri_down" },
            { "IMAGE_GRID_TRI_EDGE01", "tri_edge01" }, { "IMAGE_GRID_TRI_EDGE02", "tri_edge02" },
            { "IMAGE_GRID_TRI_EDGE03", "tri_edge03" }, { "IMAGE_GRID_TRI_EDGE04", "tri_edge04" },
            { "IMAGE_GRID_TRI_EDGE05", "tri_edge05" }, { "IMAGE_GRID_TRI_EDGE06", "tri_edge06" },
            { "IMAGE_PEARL", "pearl" }, { "IMAGE_PEARL_GLOW", "pearl_glow" } };
        for (auto const& [id, file] : files) {
            std::string const path = std::string(FLOEWARD_TEST_DATA) + "/../../data/images/grid/" + file + ".png";
            std::shared_ptr<ImageLib::Image> picture = ImageLib::ReadPNGImage(path.c_str());
            // An ASSERT cannot be used in a constructor, so a missing file is recorded here and
            // skipped by the test below.
            EXPECT_TRUE(picture) << path;
            // The lambda holds the shared pointer by value, which keeps the decoded pixels alive
            // for as long as the lambda itself exists.
            if (picture)
                AddImage(id, picture->GetWidth(), picture->GetHeight(),
                    [picture](int x, int y) { return picture->GetBits()[y * picture->GetWidth() + x]; });
        }
    }

    // Copies the pixels into the image type that the golden comparison takes.
    static ::testing::AssertionResult MatchesGolden(Engine::MemoryImage& image, std::string const& golden)
    {
        ImageLib::Image copy(image.GetWidth(), image.GetHeight());
        std::copy(image.GetBits(), image.GetBits() + image.GetWidth() * image.GetHeight(), copy.GetBits());
        return Engine::Testing::MatchesGolden(copy, golden);
    }

    // Takes scene coordinates and subtracts the background's position: with the background at
    // (120, 80), the point (132, 132) is pixel (12, 52). The grid must have a background and the
    // point must lie within it, as neither is checked here.
    static uint32_t PixelAt(CGrid& grid, int32_t x, int32_t y)
    {
        Engine::MemoryImage& image = *grid.background.image;
        int32_t const px = x - static_cast<int32_t>(grid.background.x);
        int32_t const py = y - static_cast<int32_t>(grid.background.y);
        return image.GetBits()[py * image.GetWidth() + px];
    }
};

}

TEST_F(GridDraw, SummedAreaGlowEqualsTheDirectSum)
{
    // Unequal sides, so that swapping width and height would change the result.
    int32_t const width = 53;
    int32_t const height = 41;
    std::vector<uint32_t> source(static_cast<size_t>(width * height));
    // A fixed seed gives the same noise on every run.
    kelvo::SeedRandom(3);
    for (uint32_t& pixel : source)
        pixel = static_cast<uint32_t>(kelvo::Rand() & 0xFF) << 24 | 0x123456u;
    // A bright block, so that the clamp to 255 takes part.
    for (int32_t y = 5; y < 30; ++y)
        std::fill_n(source.begin() + y * width + 5, 25, 0xFF000000u);
    // Both outputs start with the same marker value, so pixels that neither function writes
    // compare equal and can be recognised afterwards.
    std::vector<uint32_t> fast(source.size(), 0x01020304u);
    std::vector<uint32_t> direct(source.size(), 0x01020304u);
    kelvo::MakeGlow(source.data(), width, height, fast.data());
    kelvo::MakeGlowDirect(source.data(), width, height, direct.data());
    EXPECT_EQ(fast, direct);
    EXPECT_EQ(fast[0], 0x01020304u); // the border stripe is kept
    // The block covers columns and rows 5 to 29, so (17, 17) is its centre, where the sum must
    // reach the clamp.
    EXPECT_EQ(fast[17 * width + 17], 0xFFFFFFFFu);
}

TEST_F(GridDraw, BackgroundsOfTheFixturesMatchTheirGoldens)
{
    Load();
    Build({ ReadLayer("ring.txt"), ReadLayer("parts.txt") });
    ASSERT_TRUE(Grid(0).background.image);
    // The picture has a margin of a column and a row around the figure's box.
    EXPECT_EQ(Grid(0).background.image->GetWidth(), (13 - 2 + 4) * 20);
    // The box is first column, first row, last column, last row, all inclusive. Rows 1 to 4 and
    // two margin rows make 6 * 35 = 210 pixels; in the width, (13 - 2 + 4) * 20 = 300.
    EXPECT_EQ(Grid(0).background.image->GetHeight(), (4 - 1 + 3) * 35);
    // The box begins at column 2 and the margin takes one column back, which leaves one step of
    // 20. In the rows, 1 - 1 leaves none.
    EXPECT_EQ(Grid(0).background.x, 100.0f + 20.0f);
    EXPECT_EQ(Grid(0).background.y, 80.0f);
    EXPECT_EQ(Grid(0).pattern_box, (std::array<int32_t, 4>{ 2, 1, 13, 4 }));
    EXPECT_TRUE(MatchesGolden(*Grid(0).background.image, "grids/ring.png"));
    EXPECT_TRUE(MatchesGolden(*Grid(1).background.image, "grids/parts.png"));

    // A bonus level's picture has no glow: nothing outside the figure.
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = true;
    Build({ ReadLayer("ring.txt") });
    // The point is 8 pixels left of column 2, where the box begins, and about half way down the
    // figure's first row.
    EXPECT_EQ(PixelAt(Grid(), 100 + 40 - 8, 80 + 35 + 17) >> 24, 0u);
}

TEST_F(GridDraw, ACutCellLeavesAHoleEdgedByItsNeighbours)
{
    Load();
    // Without a glow everything outside the figure is transparent, so the hole can be recognised
    // by alpha 0.
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = true;
    Build({ ReadLayer("parts.txt") });
    Cell const& cut = Grid().GetCell(2, 0); // an up cell with figure cells on three sides
    int32_t const cx = static_cast<int32_t>(cut.center.m_X);
    int32_t const cy = static_cast<int32_t>(cut.center.m_Y);
    EXPECT_NE(PixelAt(Grid(), cx, cy) >> 24, 0u);
    // The base toward (2, 1) has no outline while both cells are in the figure.
    int32_t const baseY = static_cast<int32_t>(cut.vertices[0].m_Y) - 1;
    // Has to be read before the piece is placed, since placing it changes the background.
    uint32_t const before = PixelAt(Grid(), cx, baseY);
    ASSERT_NE(Place(0, 2, 0), nullptr);
    EXPECT_EQ(PixelAt(Grid(), cx, cy) >> 24, 0u);
    // The cell below now shows its top edge along the hole.
    EXPECT_GT(PixelAt(Grid(), cx, baseY + 1) >> 24, 0u);
    EXPECT_NE(PixelAt(Grid(), cx, baseY + 1), before);
}

TEST_F(GridDraw, TwoGridsWithPiecesPearlAndOverlayMatchTheGolden)
{
    // A triangle with its apex at (20, 0) that widens to 20 pixels each side over 35 rows. At y =
    // 17 the limit is 340 / 35, so x runs from 11 to 29.
    AddImage("PIECE_UP", 40, 35, [](int x, int y) { return std::abs(x - 20) * 35 <= y * 20 ? 0xFF3070C0u : 0u; });
    Load();
    Engine::Image* piece = kelvo::FindImageResource("PIECE_UP");
    for (int32_t type : { 1, 5 }) {
        // The picture turns about its centroid into the down cell's triangle.
        kelvo::g_ElementTypes[static_cast<size_t>(type)].m_Image = piece;
        // The centroid lies two thirds of the height below the apex, about 23 of 35 rows.
        kelvo::g_ElementTypes[static_cast<size_t>(type)].m_ImageCenter = Engine::Vector2(20.0f, 23.0f);
    }
    Build({ ReadLayer("ring.txt"), ReadLayer("parts.txt") });
    ASSERT_NE(Place(0, 2, 2), nullptr);
    ASSERT_NE(Place(0, 4, 1, 5), nullptr);
    ASSERT_NE(Place(1, 0, 0), nullptr);
    // Raised after Build, so it applies to the next two placements and not to the backgrounds
    // already made. It is lowered again before the pearl is added and the scene drawn.
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = true;
    ASSERT_NE(Place(1, 12, 0), nullptr);
    ASSERT_NE(Place(1, 13, 1), nullptr);
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = false;
    // Seeded right before the pearl is added, so that the golden image can rely on where it
    // appears.
    kelvo::SeedRandom(5);
    Grid(1).AddPearl(0.0f);
    // The pieces reach their places and the pearl fades in.
    m_Grids.Update(1000.0f);

    Engine::MemoryImage picture;
    picture.Create(520, 500);
    {
        Engine::Graphics g(&picture);
        // An opaque fill gives translucent pixels a known colour to blend with.
        g.SetColor(Engine::Color(20, 40, 70));
        g.FillRect(0, 0, 520, 500);
        // The covered cells are drawn last and so lie over the grids and pieces.
        m_Grids.Draw(g);
        m_Grids.DrawCoveredCells(g);
    }
    EXPECT_TRUE(MatchesGolden(picture, "grids/two_grids.png"));
}
