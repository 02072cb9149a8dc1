/*
 * Writes encoded TGA bytes to a scratch folder and loads them back through ImageLib::ReadTGAImage.
 * One test compares size and pixels with the source values; the other expects a null result for
 * each unsupported or truncated file and for a missing one.
 */
#include <gtest/gtest.h>

#include "engine/graphics/imagefile/TgaReader.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace ImageTest;

namespace {

TEST(TgaReaderTest, TopLeftThirtyTwoBitImageLoadsExactly)
{
    // The alpha values differ, and one pixel has zero alpha with a non-zero colour, so a change to
    // either part would show.
    std::vector<uint32_t> pixels = { 0x80112233, 0xFF445566, 0x00778899, 0x12ABCDEF, 0xFFFFFFFF, 0x01020304 };
    Engine::Testing::ScratchFolder folder;
    auto image = ImageLib::ReadTGAImage(folder.Write("a.tga", EncodeTga(3, 2, 32, 0x28, pixels)).c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(Pixels(*image), pixels);
}

TEST(TgaReaderTest, OtherKindsAndShortFilesAreRefused)
{
    std::vector<uint32_t> six(6, 0xFF000000);
    // The truncated cases are cut from this image; 17 bytes is one short of the 18-byte TGA
    // header, and 18 leaves the header alone.
    Bytes valid = EncodeTga(3, 2, 32, 0x28, six);
    struct Case {
        char const* m_Name;
        Bytes m_Bytes;
    } const cases[] = {
        { "depth 24", EncodeTga(3, 2, 24, 0x28, six) },
        { "bottom-left origin", EncodeTga(3, 2, 32, 0x08, six) },
        { "header cut short", Bytes(valid.begin(), valid.begin() + 17) },
        { "pixel data cut short", Bytes(valid.begin(), valid.end() - 1) },
        { "no pixel data", Bytes(valid.begin(), valid.begin() + 18) },
        { "width 0", EncodeTga(0, 2, 32, 0x28, {}) },
        { "over the size limit", EncodeTga(65535, 65535, 32, 0x28, six) },
        { "empty file", {} },
    };
    Engine::Testing::ScratchFolder folder;
    for (Case const& c : cases)
        EXPECT_FALSE(ImageLib::ReadTGAImage(folder.Write("b.tga", c.m_Bytes).c_str())) << c.m_Name;
    EXPECT_FALSE(ImageLib::ReadTGAImage(folder.Path("missing.tga").c_str()));
}

}
