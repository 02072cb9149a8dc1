/*
 * Exercises the JPEG reader and writer on files made on the spot. Inputs come from libjpeg
 * directly, so that the reader is tested without the writer, or from WriteJPEG where a picture
 * with detail is needed; each is put into the fixture's scratch folder and read back with
 * ReadJPEGImage. Pixels are compared as 0xAARRGGBB words, exactly or within a tolerance that
 * allows for lossy coding. The pak test also changes the working folder and adds an archive to the
 * global gPakInterface.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <utility>

#include <jpeglib.h>

#include "engine/graphics/imagefile/JpegCodec.h"
#include "engine/support/pak/PakInterface.h"
#include "engine/support/pak/PakWriter.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace ImageTest;

namespace {

// A JPEG of one colour everywhere (one sample per component), written with
// libjpeg itself at full quality.
Bytes UniformJpeg(int width, int height, J_COLOR_SPACE colorSpace, std::vector<JSAMPLE> const& color)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which already reports
    // through it. The standard handler exits the process, so a libjpeg error here ends the whole
    // test run.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes libjpeg allocate one and grow it as needed. Pointer and size
    // are final only after jpeg_finish_compress, and the memory is the caller's to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = static_cast<int>(color.size());
    info.in_color_space = colorSpace;
    // The defaults depend on in_color_space, so it is set first; they also reset the quality, so
    // jpeg_set_quality follows.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), color.begin(), color.end());
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Bytes GreyJpeg(int width, int height, uint8_t value)
{
    return UniformJpeg(width, height, JCS_GRAYSCALE, { value });
}

// A smooth colour picture whose JPEG copy stays close to it.
std::unique_ptr<ImageLib::Image> Gradient(int width, int height)
{
    // Channels are x * 4 and y * 4, so sides up to 64 fit a byte: x = 49 gives red 196. Alpha is
    // 0x40, so an opaque result must come from the codec.
    return MakeImage(width, height, [](int x, int y) {
        return 0x40000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x80u;
    });
}

class JpegCodecTest : public ::testing::Test {
protected:
    Engine::Testing::ScratchFolder m_Folder;
};

TEST_F(JpegCodecTest, GreyPixelBecomesOpaqueGrey)
{
    auto image = ImageLib::ReadJPEGImage(m_Folder.Write("grey.jpg", GreyJpeg(16, 8, 0x80)).c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 16);
    EXPECT_EQ(image->GetHeight(), 8);
    // JPEG codes samples relative to 128, so a flat 0x80 becomes all zeros and comes back exactly;
    // no tolerance is needed.
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(16 * 8, 0xFF808080u));
}

// Files in other colour spaces deliver their first three components as red, green, blue.
TEST_F(JpegCodecTest, CmykFileTakesItsFirstThreeComponents)
{
    auto image = ImageLib::ReadJPEGImage(
        m_Folder.Write("cmyk.jpg", UniformJpeg(16, 8, JCS_CMYK, { 0x10, 0x80, 0xF0, 0x40 })).c_str());
    ASSERT_TRUE(image);
    for (uint32_t pixel : Pixels(*image)) {
        EXPECT_EQ(pixel >> 24, 0xFFu);
        EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 0x10, 2);
        EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 0x80, 2);
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 0xF0, 2);
    }
}

TEST_F(JpegCodecTest, WriteThenReadKeepsSizeAndColoursAndMakesAlphaOpaque)
{
    // An odd height leaves the decoder one row for its last call.
    for (auto [width, height] : { std::pair(50, 30), std::pair(37, 21) }) {
        auto original = Gradient(width, height);
        std::string path = m_Folder.Path("written.jpg");
        ASSERT_TRUE(ImageLib::WriteJPEG(path.c_str(), original.get()));
        auto image = ImageLib::ReadJPEGImage(path.c_str());
        ASSERT_TRUE(image);
        ASSERT_EQ(image->GetWidth(), width);
        ASSERT_EQ(image->GetHeight(), height);
        for (size_t i = 0; i < static_cast<size_t>(width * height); ++i) {
            uint32_t got = image->m_Bits[i];
            uint32_t want = original->m_Bits[i];
            ASSERT_EQ(got >> 24, 0xFFu) << i;
            // Shifts 0, 8 and 16 compare blue, green and red; alpha is left out because it changes
            // from 0x40 to 0xFF.
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 12)
                    << width << "x" << height << " at " << i;
        }
    }
}

TEST_F(JpegCodecTest, TruncatedFileKeepsTheDecodedPartWithoutCrashing)
{
    // A flat top band, then noise that fills most of the file.
    std::mt19937 random(3);
    auto original
        = MakeImage(128, 128, [&](int, int y) { return y < 16 ? 0xFF204060u : static_cast<uint32_t>(random()); });
    std::string path = m_Folder.Path("whole.jpg");
    ASSERT_TRUE(ImageLib::WriteJPEG(path.c_str(), original.get()));
    Bytes whole = ReadBytes(path);
    // The first half of the bytes still holds the headers, hence the full size below, and the flat
    // band; the cut falls in the noise.
    auto image = ImageLib::ReadJPEGImage(
        m_Folder.Write("cut.jpg", Bytes(whole.begin(), whole.begin() + whole.size() / 2)).c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 128);
    EXPECT_EQ(image->GetHeight(), 128);
    EXPECT_NEAR(static_cast<int>(image->m_Bits[0] >> 16 & 0xFF), 0x20, 4); // the first rows were decoded
    EXPECT_NEAR(static_cast<int>(image->m_Bits[0] & 0xFF), 0x60, 4);
}

// A file inside a pak is read from the archive's unscrambled copy: the same
// pixels as the plain file, whole or cut short.
TEST_F(JpegCodecTest, PakMemberDecodesAsThePlainFile)
{
    std::mt19937 random(5);
    auto original
        = MakeImage(64, 48, [&](int, int y) { return y < 8 ? 0xFF804020u : static_cast<uint32_t>(random()); });
    ASSERT_TRUE(ImageLib::WriteJPEG(m_Folder.Path("source.jpg").c_str(), original.get()));
    Bytes const whole = ReadBytes(m_Folder.Path("source.jpg"));
    Bytes const cut(whole.begin(), whole.begin() + whole.size() / 2);
    // Relative names now resolve in the scratch folder. No folder named packed is made there, so
    // the members have to come from the archive, whose backslash names are asked for with forward
    // slashes.
    Engine::Testing::WorkingFolder working(m_Folder.Root());
    PakWriter writer;
    writer.AddEntry("packed\\whole.jpg", whole, 0);
    writer.AddEntry("packed\\cut.jpg", cut, 0);
    std::string error;
    ASSERT_TRUE(writer.Write("images.pak", error)) << error;
    ASSERT_TRUE(gPakInterface->AddPakFile(m_Folder.Path("images.pak")));

    for (auto const& [name, bytes] : { std::pair("whole.jpg", whole), std::pair("cut.jpg", cut) }) {
        auto plain = ImageLib::ReadJPEGImage(m_Folder.Write(name, bytes).c_str());
        auto member = ImageLib::ReadJPEGImage((std::string("packed/") + name).c_str());
        ASSERT_TRUE(plain && member) << name;
        EXPECT_EQ(member->GetWidth(), 64);
        EXPECT_EQ(member->GetHeight(), 48);
        // For the cut file this also compares the part that could not be decoded, so both ways of
        // reading must fill it alike.
        EXPECT_EQ(Pixels(*member), Pixels(*plain)) << name;
    }
}

TEST_F(JpegCodecTest, DamagedFilesAreRefused)
{
    Bytes valid = GreyJpeg(16, 16, 0x40);
    // The frame header (SOF0, FF C0) holds the height and width after length and precision.
    size_t frame = 2;
    // The search starts after the two-byte start marker and has no end test, so valid must contain
    // a baseline frame header.
    while (!(valid[frame] == 0xFF && valid[frame + 1] == 0xC0))
        ++frame;
    // Both values are stored high byte first: 30000 is 0x7530, written as 75 30. Working on a copy
    // keeps valid unchanged for the other cases.
    auto withSize = [&](int width, int height) {
        Bytes bytes = valid;
        bytes[frame + 5] = static_cast<uint8_t>(height >> 8);
        bytes[frame + 6] = static_cast<uint8_t>(height);
        bytes[frame + 7] = static_cast<uint8_t>(width >> 8);
        bytes[frame + 8] = static_cast<uint8_t>(width);
        return bytes;
    };
    struct Case {
        char const* m_Name;
        Bytes m_Bytes;
    } const cases[] = {
        { "empty file", {} },
        { "not a JPEG", Bytes(100, 0x42) },
        { "start marker only", Bytes(valid.begin(), valid.begin() + 2) },
        { "cut inside the headers", Bytes(valid.begin(), valid.begin() + frame + 4) },
        { "width 0", withSize(0, 16) },
        { "over the size limit", withSize(30000, 30000) },
    };
    // Every case overwrites bad.jpg; EXPECT rather than ASSERT lets the later cases run after a
    // failure.
    for (Case const& c : cases)
        EXPECT_FALSE(ImageLib::ReadJPEGImage(m_Folder.Write("bad.jpg", c.m_Bytes).c_str())) << c.m_Name;
}

TEST_F(JpegCodecTest, WriteFailsWithoutAFileOrAnImage)
{
    auto image = Gradient(4, 4);
    EXPECT_FALSE(ImageLib::WriteJPEG(m_Folder.Path("no/such/folder/x.jpg").c_str(), image.get()));
    ImageLib::Image empty;
    EXPECT_FALSE(ImageLib::WriteJPEG(m_Folder.Path("empty.jpg").c_str(), &empty));
}

}
