/*
 * Checks the PNG reader and writer with files built on the spot. MakeCase turns a PngCase into a
 * PngDescription, which EncodePng makes into a file, and into the ARGB pixels worked out from the
 * same samples; the parameterised test decodes the file and compares the two. The other tests
 * damage one valid file in many ways, or send an image through WritePNG and back. Files go through
 * a scratch folder because reader and writer take paths.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <zlib.h>

#include "engine/graphics/imagefile/PngCodec.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/engine/graphics/PngTestEncoder.h"
#include "tests/support/ScratchFolder.h"

using namespace ImageTest;

namespace {

// A sample of channel c at (x, y) that uses the whole range of the bit depth;
// 16-bit samples differ in their high and low bytes.
uint16_t Sample(int x, int y, int c, int depth)
{
    // At (1, 1), channel 0, the value is 37 + 101 + 3 = 141, which 8 bits keep whole and 2 bits
    // cut to 1.
    uint32_t value = static_cast<uint32_t>(x * 37 + y * 101 + c * 59 + x * y * 3);
    // The sum never passes 1595 for these image sizes, so without this the high byte would stay at
    // 6 or less; 141 becomes 37168, or 0x9130.
    if (depth == 16)
        value = value * 263 + 0x55;
    return static_cast<uint16_t>(value & ((1u << depth) - 1));
}

// What libpng's expansion makes of a sample: low-bit grey is scaled to 0..255,
// 16-bit samples keep their high byte.
uint32_t To8(uint32_t sample, int depth)
{
    if (depth == 16)
        return sample >> 8;
    // At depth 2 the samples 0 to 3 become 0, 85, 170 and 255; at depth 8 nothing changes.
    return sample * 255 / ((1u << depth) - 1);
}

struct PngCase {
    char const* m_Name;
    int m_ColorType;
    int m_Depth;
    bool m_Interlaced = false;
    bool m_Transparency = false; // tRNS: one grey or RGB value, or palette alphas
    // Plays no part in the expected pixels, so the gAMA cases require the reader to leave the
    // samples unadjusted.
    double m_Gamma = 0;
};

// googletest finds this by argument-dependent lookup and prints the name in a failure instead of
// the struct's raw bytes.
void PrintTo(PngCase const& c, std::ostream* out)
{
    *out << c.m_Name;
}

constexpr int kWidth = 11; // odd, so sub-byte rows end in a partial byte
constexpr int kHeight = 9; // every Adam7 pass has rows

class PngStandardImages : public ::testing::TestWithParam<PngCase> {
protected:
    Engine::Testing::ScratchFolder m_Folder;
};

// Builds the test file for the case and the pixels the reader must produce.
void MakeCase(PngCase const& c, PngDescription& description, std::vector<uint32_t>& expected)
{
    description.m_Width = kWidth;
    description.m_Height = kHeight;
    description.m_ColorType = c.m_ColorType;
    description.m_BitDepth = c.m_Depth;
    description.m_Interlaced = c.m_Interlaced;
    description.m_Gamma = c.m_Gamma;
    int channels = PngChannels(c.m_ColorType);
    bool palette = c.m_ColorType == PNG_COLOR_TYPE_PALETTE;
    // Sizes are 2, 4, 16 and 200: at depth 8 the palette is shorter than the 256 indices a byte
    // can name, and the modulo below keeps the samples inside it.
    int paletteSize = palette ? std::min(1 << c.m_Depth, 200) : 0;
    for (int i = 0; i < paletteSize; ++i)
        description.m_Palette.push_back(
            { static_cast<png_byte>(i * 7 + 3), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 29 + 11) });
    // The alphas may cover fewer entries than the palette has, 9 of 16 at depth 4, and the rest
    // stay opaque. The first is 0, and products past 255 wrap in the cast.
    if (palette && c.m_Transparency) {
        for (int i = 0; i < paletteSize / 2 + 1; ++i)
            description.m_PaletteAlpha.push_back(static_cast<uint8_t>(i * 37));
    }
    if (!palette && c.m_Transparency) {
        // Taking the colour from (1, 1) ensures a pixel that has it; for 8-bit RGB it is 141, 200,
        // 3.
        for (int ch = 0; ch < channels; ++ch)
            description.m_TransparentSamples.push_back(Sample(1, 1, ch, c.m_Depth));
    }

    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::vector<uint16_t> samples;
            for (int ch = 0; ch < channels; ++ch)
                samples.push_back(
                    palette ? static_cast<uint16_t>((x * 5 + y * 3) % paletteSize) : Sample(x, y, ch, c.m_Depth));
            // Make the tRNS colour appear more than once.
            if (!palette && c.m_Transparency && (x + y) % 4 == 0)
                samples = description.m_TransparentSamples;
            description.m_Samples.push_back(samples);

            uint32_t red, green, blue, alpha = 255;
            if (palette) {
                png_color const& entry = description.m_Palette[samples[0]];
                red = entry.red;
                green = entry.green;
                blue = entry.blue;
                if (samples[0] < description.m_PaletteAlpha.size())
                    alpha = description.m_PaletteAlpha[samples[0]];
            } else if (channels <= 2) {
                red = green = blue = To8(samples[0], c.m_Depth);
                if (channels == 2)
                    alpha = To8(samples[1], c.m_Depth);
            } else {
                red = To8(samples[0], c.m_Depth);
                green = To8(samples[1], c.m_Depth);
                blue = To8(samples[2], c.m_Depth);
                if (channels == 4)
                    alpha = To8(samples[3], c.m_Depth);
            }
            // Compares the raw samples, not the To8 results: two 16-bit values may share a high
            // byte and still differ, and only an exact match is transparent.
            if (!palette && c.m_Transparency && samples == description.m_TransparentSamples)
                alpha = 0;
            expected.push_back(alpha << 24 | red << 16 | green << 8 | blue);
        }
    }
}

TEST_P(PngStandardImages, DecodeToTheExpectedPixels)
{
    PngDescription description;
    std::vector<uint32_t> expected;
    MakeCase(GetParam(), description, expected);
    std::string path = m_Folder.Write("test.png", EncodePng(description));
    auto image = ImageLib::ReadPNGImage(path.c_str());
    ASSERT_TRUE(image);
    // The pixel list is flat, so it alone could not tell 11 x 9 from 9 x 11.
    EXPECT_EQ(image->GetWidth(), kWidth);
    EXPECT_EQ(image->GetHeight(), kHeight);
    EXPECT_EQ(Pixels(*image), expected);
}

constexpr int kGrey = PNG_COLOR_TYPE_GRAY;
constexpr int kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int kRgb = PNG_COLOR_TYPE_RGB;
constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;

// These are all fifteen pairs of colour type and depth that PNG allows. The lambda names each test
// after its case, so names must be unique within one instantiation.
INSTANTIATE_TEST_SUITE_P(EveryColorTypeAndDepth, PngStandardImages,
    ::testing::Values(PngCase{ "grey1", kGrey, 1 }, PngCase{ "grey2", kGrey, 2 }, PngCase{ "grey4", kGrey, 4 },
        PngCase{ "grey8", kGrey, 8 }, PngCase{ "grey16", kGrey, 16 }, PngCase{ "greyalpha8", kGreyAlpha, 8 },
        PngCase{ "greyalpha16", kGreyAlpha, 16 }, PngCase{ "rgb8", kRgb, 8 }, PngCase{ "rgb16", kRgb, 16 },
        PngCase{ "rgba8", kRgba, 8 }, PngCase{ "rgba16", kRgba, 16 }, PngCase{ "palette1", kPalette, 1 },
        PngCase{ "palette2", kPalette, 2 }, PngCase{ "palette4", kPalette, 4 }, PngCase{ "palette8", kPalette, 8 }),
    [](auto const& info) { return std::string(info.param.m_Name); });

INSTANTIATE_TEST_SUITE_P(Interlaced, PngStandardImages,
    ::testing::Values(PngCase{ "grey1", kGrey, 1, true }, PngCase{ "grey4", kGrey, 4, true },
        PngCase{ "grey16", kGrey, 16, true }, PngCase{ "greyalpha8", kGreyAlpha, 8, true },
        PngCase{ "rgb8", kRgb, 8, true }, PngCase{ "rgb16", kRgb, 16, true }, PngCase{ "rgba8", kRgba, 8, true },
        PngCase{ "rgba16", kRgba, 16, true }, PngCase{ "palette2", kPalette, 2, true },
        PngCase{ "palette8tRNS", kPalette, 8, true, true }),
    [](auto const& info) { return std::string(info.param.m_Name); });

// tRNS appears with grey, RGB and palette only, since PNG forbids it where there is an alpha
// channel. The last case is interlaced as well as having a gamma.
INSTANTIATE_TEST_SUITE_P(TransparencyAndGamma, PngStandardImages,
    ::testing::Values(PngCase{ "grey2tRNS", kGrey, 2, false, true }, PngCase{ "grey8tRNS", kGrey, 8, false, true },
        PngCase{ "grey16tRNS", kGrey, 16, false, true }, PngCase{ "rgb8tRNS", kRgb, 8, false, true },
        PngCase{ "rgb16tRNS", kRgb, 16, false, true }, PngCase{ "palette1tRNS", kPalette, 1, false, true },
        PngCase{ "palette4tRNS", kPalette, 4, false, true }, PngCase{ "rgb8gAMA", kRgb, 8, false, false, 1 / 2.2 },
        PngCase{ "greyalpha8gAMA", kGreyAlpha, 8, true, false, 1.0 }),
    [](auto const& info) { return std::string(info.param.m_Name); });

// Rewrites a chunk's CRC after its bytes were changed on purpose.
void FixCrc(Bytes& png, size_t chunkAt)
{
    uint32_t length
        = static_cast<uint32_t>(png[chunkAt] << 24 | png[chunkAt + 1] << 16 | png[chunkAt + 2] << 8 | png[chunkAt + 3]);
    // The CRC covers the type and the data but not the length field. For IHDR at 8 with 13 data
    // bytes it runs over bytes 12 to 28 and is stored at 29 to 32, high byte first.
    uLong crc = crc32(0, png.data() + chunkAt + 4, length + 4);
    for (int i = 0; i < 4; ++i)
        png[chunkAt + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

TEST(PngCodecTest, BrokenFilesAreRefused)
{
    PngDescription description;
    std::vector<uint32_t> expected;
    MakeCase(PngCase{ "rgba8", kRgba, 8 }, description, expected);
    Bytes valid = EncodePng(description);
    size_t const ihdrAt = 8; // IHDR: length, "IHDR", width, height, depth, type, ...
    size_t const ihdrData = ihdrAt + 8;

    // The CRC is made right again so that the reader gets as far as the value itself.
    auto withIhdr = [&](size_t offset, uint8_t value) {
        Bytes bytes = valid;
        bytes[ihdrData + offset] = value;
        FixCrc(bytes, ihdrAt);
        return bytes;
    };
    // Leaves the CRC as it was, so a changed chunk byte no longer agrees with it.
    auto flipped = [&](size_t at) {
        Bytes bytes = valid;
        bytes[at] ^= 0x40;
        return bytes;
    };
    struct Case {
        std::string m_Name;
        Bytes m_Bytes;
    };
    // The file ends in a 12-byte IEND chunk after the 4-byte CRC of IDAT, so size - 20 lands in
    // the last IDAT data bytes.
    std::vector<Case> cases = {
        { "empty", {} },
        { "signature only", Bytes(valid.begin(), valid.begin() + 8) },
        { "bad signature", flipped(1) },
        { "bad IHDR CRC", flipped(ihdrData + 2) },
        { "bad IDAT CRC", flipped(valid.size() - 20) },
        { "width 0", withIhdr(3, 0) },
        { "width 2^31", withIhdr(0, 0x80) },
        { "over the size limit", withIhdr(1, 0x01) }, // 65536 + 11 wide
        { "bit depth 3", withIhdr(8, 3) },
        { "colour type 5", withIhdr(9, 5) },
        { "interlace method 2", withIhdr(12, 2) },
    };
    // 20 cuts inside IHDR and 33 right after it; size - 13 drops IEND and one byte of the CRC
    // before it, size - 1 just the last byte of the file.
    for (size_t keep : { size_t(20), size_t(33), size_t(50), valid.size() / 2, valid.size() - 13, valid.size() - 1 })
        cases.push_back({ "truncated to " + std::to_string(keep), Bytes(valid.begin(), valid.begin() + keep) });

    Engine::Testing::ScratchFolder folder;
    // The undamaged file has to load, or the refusals below would prove nothing.
    ASSERT_TRUE(ImageLib::ReadPNGImage(folder.Write("valid.png", valid).c_str()));
    for (Case const& c : cases)
        EXPECT_FALSE(ImageLib::ReadPNGImage(folder.Write("broken.png", c.m_Bytes).c_str())) << c.m_Name;
}

TEST(PngCodecTest, WriteThenReadKeepsEveryPixel)
{
    // A fixed seed repeats the same pixels on each run. Alpha is random too, so a writer that
    // dropped it or multiplied it in would be caught.
    std::mt19937 random(7);
    auto original = MakeImage(37, 21, [&](int, int) { return static_cast<uint32_t>(random()); });
    Engine::Testing::ScratchFolder folder;
    std::string path = folder.Path("written.png");
    ASSERT_TRUE(ImageLib::WritePNG(path.c_str(), original.get()));
    auto image = ImageLib::ReadPNGImage(path.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 37);
    EXPECT_EQ(image->GetHeight(), 21);
    EXPECT_EQ(Pixels(*image), Pixels(*original));
}

TEST(PngCodecTest, WriteFailsWithoutAFileOrAnImage)
{
    Engine::Testing::ScratchFolder folder;
    auto image = MakeImage(2, 2, [](int, int) { return 0xFF00FF00u; });
    EXPECT_FALSE(ImageLib::WritePNG(folder.Path("no/such/folder/x.png").c_str(), image.get()));
    // Here the folder exists, so the image without pixels is the reason to fail.
    ImageLib::Image empty;
    EXPECT_FALSE(ImageLib::WritePNG(folder.Path("empty.png").c_str(), &empty));
}

}
