// The texture layer's rules that need no device: the size table, the piece
// layouts under the device's limits, GetTexture, the format choice and the
// texel writers and readers.
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/d3d/TextureData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Engine;

namespace {

// Limits of a device that takes any power of two up to 1024 at any aspect.
class TextureLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The limits and the format mask are globals, so they are set before each test and put
        // back in TearDown; otherwise one test's device would leak into the next.
        SetTextureLimits(1, 1, 1024, 1024, 0);
        gSupportedTextureFormats = TEXTURE_FORMAT_A8R8G8B8 | TEXTURE_FORMAT_A4R4G4B4 | TEXTURE_FORMAT_R5G6B5;
    }
    void TearDown() override
    {
        ResetTextureLimits();
        gSupportedTextureFormats = 0;
    }

    static std::unique_ptr<MemoryImage> Image(int width, int height, uint32_t pixel = 0xFF336699)
    {
        auto image = std::make_unique<MemoryImage>(nullptr);
        std::vector<uint32_t> pixels(static_cast<size_t>(width * height), pixel);
        image->SetBits(pixels.data(), width, height, true);
        return image;
    }
};

TEST(TextureSizeTable, KeepsTheWasteOfAPieceSmall)
{
    // The entry is the size of the first piece, not one that covers the whole length. For 400 it
    // is 128: three pieces cover 384 and leave 16, whereas one of 256 would leave 144 and need
    // another 256. For 600 it is 64: nine pieces cover 576 and leave 24.
    int const rows[][2] = { { 1, 1 }, { 3, 4 }, { 63, 64 }, { 65, 128 }, { 100, 128 }, { 129, 128 }, { 192, 256 },
        { 300, 256 }, { 400, 128 }, { 500, 512 }, { 600, 64 }, { 640, 512 }, { 700, 128 }, { 768, 512 }, { 800, 256 },
        { 900, 128 }, { 1000, 1024 } };
    for (auto const& row : rows)
        EXPECT_EQ(TextureSizeTableEntry(row[0]), row[1]) << row[0];
}

TEST(TextureLimitsTest, FollowTheDevice)
{
    // A device that reports nothing gets the narrowest assumption, square textures of 64 by 64.
    SetTextureLimits(0, 0, 0, 0, 0);
    EXPECT_EQ(gMinTextureWidth, 64);
    EXPECT_EQ(gMaxTextureWidth, 64);
    EXPECT_EQ(gMaxTextureAspectRatio, 1);
    // With a maximum given, a zero minimum becomes 1 and a zero aspect ratio becomes 65536, which
    // is no limit in practice at these sizes. The 2048 is cut to 1024.
    SetTextureLimits(0, 0, 2048, 2048, 0);
    EXPECT_EQ(gMaxTextureWidth, 1024);
    EXPECT_EQ(gMinTextureWidth, 1);
    EXPECT_EQ(gMaxTextureAspectRatio, 65536);
    // This test does not use the fixture, so it has to restore the globals itself.
    ResetTextureLimits();
}

// An image with its options and device limits, followed by the expected size of a regular piece,
// the grid, and the size of the last piece in the bottom right corner.
struct LayoutCase {
    char const* m_Name;
    int m_Width, m_Height;
    uint32_t m_Options;
    int m_MaxSide, m_Aspect;
    int m_PieceWidth, m_PieceHeight, m_Columns, m_Rows;
    int m_CornerWidth, m_CornerHeight;
};

class PieceLayout : public TextureLimits, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(PieceLayout, CutsTheImageIntoPowersOfTwo)
{
    LayoutCase const& c = GetParam();
    // Replaces the limits from the fixture's SetUp with those of the case; TearDown still resets
    // them.
    SetTextureLimits(1, 1, c.m_MaxSide, c.m_MaxSide, c.m_Aspect);
    auto image = Image(c.m_Width, c.m_Height);
    // Set before the layout is computed, because the options take part in choosing the piece size.
    image->m_TextureFlags = c.m_Options;
    TextureData data;
    data.CreateTextureDimensions(*image);
    EXPECT_EQ(data.m_TexPieceWidth, c.m_PieceWidth);
    EXPECT_EQ(data.m_TexPieceHeight, c.m_PieceHeight);
    EXPECT_EQ(data.m_TexVecWidth, c.m_Columns);
    EXPECT_EQ(data.m_TexVecHeight, c.m_Rows);
    EXPECT_EQ(data.m_Textures.back().m_Width, c.m_CornerWidth);
    EXPECT_EQ(data.m_Textures.back().m_Height, c.m_CornerHeight);
}

// In 800x600, three columns of 256 leave 32 and nine rows of 64 leave 24, so the corner piece is
// 32 by 32. With an aspect limit of 1 the 256 by 64 piece is not allowed: pieces become 256 by 256
// in 4 columns and 3 rows, and the corner keeps the full size. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, PieceLayout,
    ::testing::Values(LayoutCase{ "Screen800x600", 800, 600, 0, 1024, 0, 256, 64, 4, 10, 32, 32 },
        LayoutCase{ "Screen1024x768", 1024, 768, 0, 1024, 0, 1024, 512, 1, 2, 1024, 256 },
        LayoutCase{ "Wide300x200", 300, 200, 0, 1024, 0, 256, 256, 2, 1, 64, 256 },
        LayoutCase{ "Small100x50", 100, 50, 0, 1024, 0, 128, 64, 1, 1, 128, 64 },
        LayoutCase{ "MinSubdivide", 800, 600, TEXTURE_MIN_SUBDIVIDE, 1024, 0, 1024, 1024, 1, 1, 1024, 1024 },
        LayoutCase{ "SquareOnly", 800, 600, 0, 1024, 1, 256, 256, 4, 3, 256, 256 },
        LayoutCase{ "Max256", 1000, 1000, 0, 256, 0, 256, 256, 4, 4, 256, 256 },
        LayoutCase{ "Max256MinSubdivide", 1000, 1000, TEXTURE_MIN_SUBDIVIDE, 256, 0, 256, 256, 4, 4, 256, 256 },
        LayoutCase{ "Pieces64", 100, 100, TEXTURE_64_PIECES, 1024, 0, 64, 64, 2, 2, 64, 64 }),
    [](auto const& info) { return std::string(info.param.m_Name); });

TEST_F(TextureLimits, EdgePiecesAndTotalsOf800x600)
{
    auto image = Image(800, 600);
    TextureData data;
    data.CreateTextureDimensions(*image);
    ASSERT_EQ(data.m_Textures.size(), 40u);
    EXPECT_EQ(data.PieceAt(3, 0).m_Width, 32);
    EXPECT_EQ(data.PieceAt(3, 0).m_Height, 64);
    EXPECT_EQ(data.PieceAt(0, 9).m_Width, 256);
    EXPECT_EQ(data.PieceAt(0, 9).m_Height, 32);
    // Totals are counted in pieces: 800 / 256 = 3.125 and 600 / 64 = 9.375.
    EXPECT_FLOAT_EQ(data.m_MaxTotalU, 3.125f);
    EXPECT_FLOAT_EQ(data.m_MaxTotalV, 9.375f);

    // A request across a piece edge is cut to the piece under its corner.
    int width = 100, height = 20;
    float uL = 0, vT = 0, uR = 0, vB = 0;
    // Width and height go in as the wanted size and come back as the size served. From x = 250 the
    // first piece has 256 - 250 = 6 pixels left, while rows 10 to 29 fit into its 64.
    TexturePiece const* piece = data.GetTexture(250, 10, width, height, uL, vT, uR, vB);
    EXPECT_EQ(piece, &data.PieceAt(0, 0));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 20);
    EXPECT_FLOAT_EQ(uL, 250.0f / 256.0f);
    EXPECT_FLOAT_EQ(uR, 1.0f);
    EXPECT_FLOAT_EQ(vT, 10.0f / 64.0f);
    // The call above has overwritten both sizes, so they are set again. The remaining 94 pixels
    // start at 256, which is column 0 of the next piece.
    width = 94;
    height = 20;
    EXPECT_EQ(data.GetTexture(256, 10, width, height, uL, vT, uR, vB), &data.PieceAt(1, 0));
    EXPECT_FLOAT_EQ(uL, 0.0f);
}

TEST_F(TextureLimits, FormatFollowsContentOptionsAndOffer)
{
    struct Case {
        char const* m_Name;
        uint32_t m_Pixel;
        uint32_t m_Options;
        uint32_t m_Offered;
        TextureFormat m_Format;
    };
    uint32_t const all = TEXTURE_FORMAT_A8R8G8B8 | TEXTURE_FORMAT_A4R4G4B4 | TEXTURE_FORMAT_R5G6B5;
    Case const cases[] = {
        { "opaque", 0xFF102030, 0, all, TEXTURE_FORMAT_R5G6B5 },
        { "opaque kept at 8 bits", 0xFF102030, TEXTURE_KEEP_A8R8G8B8, all, TEXTURE_FORMAT_A8R8G8B8 },
        { "transparency never 5-6-5", 0x00000000, 0, all, TEXTURE_FORMAT_A8R8G8B8 },
        { "alpha", 0x80102030, 0, all, TEXTURE_FORMAT_A8R8G8B8 },
        { "alpha at 4 bits", 0x80102030, TEXTURE_PREFER_A4R4G4B4, all, TEXTURE_FORMAT_A4R4G4B4 },
        { "4 bits not offered", 0x80102030, TEXTURE_PREFER_A4R4G4B4, TEXTURE_FORMAT_A8R8G8B8, TEXTURE_FORMAT_A8R8G8B8 },
        { "only 4 bits", 0x80102030, 0, TEXTURE_FORMAT_A4R4G4B4, TEXTURE_FORMAT_A4R4G4B4 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        gSupportedTextureFormats = c.m_Offered;
        auto image = Image(4, 4, 0xFF102030);
        // One pixel out of 16 carries the case's value and the others are opaque, so a single
        // transparent pixel must be enough to rule out 5-6-5.
        image->GetBits()[5] = c.m_Pixel;
        // The pixel was written straight into the bits, so the image has to be told before its
        // content is judged.
        image->MarkBitsChanged();
        image->m_TextureFlags = c.m_Options;
        EXPECT_EQ(TextureData::ChooseFormat(*image), c.m_Format);
    }
}

TEST(TexelConversion, WritersAndReaders)
{
    // The top four bits of each channel are kept: 80, FF, 40, 20 become 8, F, 4, 2.
    EXPECT_EQ(ToA4R4G4B4(0x80FF4020u), 0x8F42u);
    EXPECT_EQ(ToR5G6B5(0xFFFFFFFFu), 0xFFFFu);
    // Low bits are dropped, not rounded: red 08 gives 1, green 04 gives 1, and blue 0F gives 15 >>
    // 3 = 1, together 0x0800 + 0x0020 + 0x0001.
    EXPECT_EQ(ToR5G6B5(0xFF08040Fu), 0x0821u);
    // 5-6-5 comes back opaque with the low bits 0.
    EXPECT_EQ(FromR5G6B5(0xFFFF), 0xFFF8FCF8u);
    // 4-4-4-4 keeps its alpha: 15 is opaque again.
    EXPECT_EQ(FromA4R4G4B4(0xF842), 0xFF804020u);
    // Alpha 8 is repeated into both halves as 88, while the colours get zero low bits: F becomes
    // F0, 4 becomes 40 and 2 becomes 20.
    EXPECT_EQ(FromA4R4G4B4(0x8F42), 0x88F04020u);
}

TEST_F(TextureLimits, A63PixelImageRepeatsItsLastColumnAndRow)
{
    auto image = Image(63, 63);
    // Gives every pixel its own value, so a texel copied from the wrong column or row shows.
    for (int i = 0; i < 63 * 63; ++i)
        image->GetBits()[i] = 0xFF000000u | static_cast<uint32_t>(i);
    std::vector<uint32_t> texels(64 * 64, 0xDEADBEEF);
    WriteTexels(*image, 0, 0, 64, 64, TEXTURE_FORMAT_A8R8G8B8, reinterpret_cast<uint8_t*>(texels.data()), 64 * 4);
    EXPECT_EQ(texels[0 * 64 + 63], texels[0 * 64 + 62]);
    EXPECT_EQ(texels[63 * 64 + 10], texels[62 * 64 + 10]);
    EXPECT_EQ(texels[63 * 64 + 63], image->GetBits()[63 * 63 - 1]);

    // A 64-pixel image fills its texture without repeats; a piece at the
    // image's edge copies only what lies inside it.
    auto exact = Image(64, 64, 0xFF0000FF);
    std::vector<uint32_t> full(64 * 64, 0);
    WriteTexels(*exact, 0, 0, 64, 64, TEXTURE_FORMAT_A8R8G8B8, reinterpret_cast<uint8_t*>(full.data()), 64 * 4);
    EXPECT_EQ(std::count(full.begin(), full.end(), 0xFF0000FFu), 64 * 64);
    std::vector<uint16_t> edge(32 * 32, 0);
    WriteTexels(*exact, 48, 48, 32, 32, TEXTURE_FORMAT_R5G6B5, reinterpret_cast<uint8_t*>(edge.data()), 32 * 2);
    // From (48, 48) the image has 16 columns and rows left, texels 0 to 15. Texel 16 repeats the
    // last of them, so that filtering at the edge finds the image's colour, and from 17 on the
    // buffer keeps its zeros.
    EXPECT_EQ(edge[15 * 32 + 15], 0x001Fu);
    EXPECT_EQ(edge[16 * 32 + 16], 0x001Fu);
    EXPECT_EQ(edge[16 * 32 + 17], 0u);
    EXPECT_EQ(edge[17 * 32 + 0], 0u);

    // Reading back stays inside the image.
    auto target = Image(63, 63, 0);
    // The texture is 64 wide and the target 63, so the repeated column and row must be left out.
    ReadTexels(reinterpret_cast<uint8_t const*>(texels.data()), 64 * 4, TEXTURE_FORMAT_A8R8G8B8, 64, 64, *target, 0, 0);
    EXPECT_EQ(std::memcmp(target->m_Bits.get(), image->m_Bits.get(), 63 * 63 * 4), 0);
    // The guard word stands directly behind the last pixel; writing one texel too many would
    // change it.
    EXPECT_EQ(target->m_Bits[63 * 63], MemoryImage::kGuardWord);
}

}
