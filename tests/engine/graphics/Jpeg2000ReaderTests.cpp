/*
 * Checks the JPEG 2000 reader by comparing decoded files with pictures computed by formula, pixel
 * for pixel. The codec must be loaded before reading, and a global flag decides whether stored
 * alpha survives. The fixture puts both back after each test, so one test's changes don't reach
 * the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace ImageTest;

namespace {

// The pictures the committed files were encoded from (losslessly).
uint32_t Grey(int x, int y)
{
    // In the 6 x 5 file the highest level is 5 x 40 + 4 x 13 = 252, so the mask cuts nothing off.
    uint32_t g = static_cast<uint32_t>(x * 40 + y * 13) & 0xFF;
    return 0xFF000000u | g * 0x10101u;
}

uint32_t Rgba(int x, int y)
{
    uint32_t red = static_cast<uint32_t>(x * 30 + y) & 0xFF;
    uint32_t green = static_cast<uint32_t>(y * 50) & 0xFF;
    // Blue can pass 255 and wrap: at (6, 3) 6 x 3 x 17 + 5 = 311 becomes 55.
    uint32_t blue = static_cast<uint32_t>(x * y * 17 + 5) & 0xFF;
    // Over the 5 x 3 picture this runs from 15 to 135, so no pixel is opaque by itself and forced
    // opacity shows.
    uint32_t alpha = static_cast<uint32_t>((x + y) * 20 + 15) & 0xFF;
    return alpha << 24 | red << 16 | green << 8 | blue;
}

std::string DataFile(char const* name)
{
    return std::string(FLOEWARD_TEST_DATA) + "/images/" + name;
}

class Jpeg2000ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ImageLib::LoadJpeg2000Codec(); }
    void TearDown() override
    {
        ImageLib::gForceOpaqueJPEG2000 = true;
        ImageLib::LoadJpeg2000Codec();
    }
};

TEST_F(Jpeg2000ReaderTest, CodestreamAndJp2FilesDecodeExactly)
{
    struct Case {
        char const* m_File;
        int m_Width;
        int m_Height;
        uint32_t (*m_Pixel)(int, int);
        bool m_Opaque;
    } const cases[] = {
        { "grey.j2k", 6, 5, Grey, true },
        { "rgb.jp2", 7, 4, [](int x, int y) { return Rgba(x, y) | 0xFF000000u; }, true },
        { "rgba.jp2", 5, 3, Rgba, false },
    };
    // With the flag on, rgba.jp2 would come back with alpha 255 and fail the comparison.
    ImageLib::gForceOpaqueJPEG2000 = false;
    for (Case const& c : cases) {
        auto image = ImageLib::ReadJPEG2000Image(DataFile(c.m_File).c_str());
        ASSERT_TRUE(image) << c.m_File;
        EXPECT_EQ(Pixels(*image), Pixels(*MakeImage(c.m_Width, c.m_Height, c.m_Pixel))) << c.m_File;
    }
}

TEST_F(Jpeg2000ReaderTest, ForcedOpaqueByDefault)
{
    auto image = ImageLib::ReadJPEG2000Image(DataFile("rgba.jp2").c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Pixels(*MakeImage(5, 3, [](int x, int y) { return Rgba(x, y) | 0xFF000000u; })));
}

TEST_F(Jpeg2000ReaderTest, NothingLoadsWithoutTheCodec)
{
    ImageLib::FreeJpeg2000Codec();
    EXPECT_FALSE(ImageLib::ReadJPEG2000Image(DataFile("grey.j2k").c_str()));
    ImageLib::LoadJpeg2000Codec();
    EXPECT_TRUE(ImageLib::ReadJPEG2000Image(DataFile("grey.j2k").c_str()));
}

TEST_F(Jpeg2000ReaderTest, DamagedFilesAreRefused)
{
    Bytes codestream = ReadBytes(DataFile("grey.j2k"));
    Bytes jp2 = ReadBytes(DataFile("rgb.jp2"));
    // A file that can't be opened reads as empty, and the slices of it below would then run past
    // its end.
    ASSERT_FALSE(codestream.empty());
    Bytes oversized = codestream; // SIZ: marker, length, capabilities, then the width (4 bytes)
    // Offset 8 is 2 bytes for the start marker plus 2 each for the SIZ marker, its length and the
    // capabilities. The width is big-endian, so 0x7F in its top byte asks for over 2 billion
    // columns.
    oversized[8] = 0x7F;
    struct Case {
        char const* m_Name;
        Bytes m_Bytes;
    } const cases[] = {
        { "empty file", {} },
        { "PNG signature", { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0 } },
        { "codestream start only", Bytes(codestream.begin(), codestream.begin() + 4) },
        { "codestream cut in half", Bytes(codestream.begin(), codestream.begin() + codestream.size() / 2) },
        { "jp2 cut after the signature", Bytes(jp2.begin(), jp2.begin() + 40) },
        { "jp2 cut in half", Bytes(jp2.begin(), jp2.begin() + jp2.size() / 2) },
        { "width over the size limit", oversized },
    };
    Engine::Testing::ScratchFolder folder;
    for (Case const& c : cases)
        EXPECT_FALSE(ImageLib::ReadJPEG2000Image(folder.Write("bad.j2k", c.m_Bytes).c_str())) << c.m_Name;
}

}
