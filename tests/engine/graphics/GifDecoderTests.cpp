/*
 * Tests the GIF reader with files built in memory by the small encoder, so each test controls the
 * exact layout of the stream. A test describes frames and tables in a GifFile, the fixture encodes
 * it, writes it to a scratch folder and reads it back, and the pixels are compared with those
 * computed from the same indices. The cases go from signatures and code sizes through
 * transparency, colour tables and interlacing to cut and damaged files. Damaged files must give no
 * image, while image data that merely ends early must still give one.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/graphics/imagefile/GifDecoder.h"
#include "tests/engine/graphics/GifEncoder.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace ImageTest;

namespace {

std::vector<uint32_t> const kFourColors = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };

// Up to 256 entries the colours all differ, because the lowest byte grows by 5 per step and 5 is
// odd, so it does not repeat within 256 steps. A wrongly decoded index therefore always shows as a
// wrong colour.
std::vector<uint32_t> Palette(int count)
{
    std::vector<uint32_t> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(static_cast<uint32_t>(i * 0x010305 + 0x102030) & 0xFFFFFF);
    return colors;
}

// The fixed seed gives the same indices on every run. They stay below the number of colours, so
// each has an entry in a table of that size, even where the code size would allow larger values.
GifFrame Frame(int width, int height, int colors, int minimumCodeSize, unsigned seed = 1)
{
    GifFrame frame;
    frame.m_Width = width;
    frame.m_Height = height;
    frame.m_MinimumCodeSize = minimumCodeSize;
    std::mt19937 random(seed);
    for (int i = 0; i < width * height; ++i)
        frame.m_Indices.push_back(static_cast<uint8_t>(random() % colors));
    return frame;
}

// What the decoder must produce for the frame's indices with the table.
std::vector<uint32_t> Expected(GifFrame const& frame, std::vector<uint32_t> const& table)
{
    std::vector<uint32_t> pixels;
    // The default transparent index of -1 can never equal a byte, so without transparency every
    // pixel takes the opaque branch. A transparent pixel is expected as 0, with its colour dropped
    // too.
    for (uint8_t index : frame.m_Indices)
        pixels.push_back(index == frame.m_TransparentIndex ? 0 : 0xFF000000u | table[index]);
    return pixels;
}

// The reader takes a path, so the bytes go through a real file. All calls use the same name, which
// works because each image is read completely before the next file is written.
class GifDecoderTest : public ::testing::Test {
protected:
    std::unique_ptr<ImageLib::Image> Decode(GifFile const& file) { return Decode(EncodeGif(file)); }
    std::unique_ptr<ImageLib::Image> Decode(Bytes const& bytes)
    {
        return ImageLib::ReadGIFImage(m_Folder.Write("test.gif", bytes).c_str());
    }

    Engine::Testing::ScratchFolder m_Folder;
};

TEST_F(GifDecoderTest, AcceptsOnlyGif87aAndGif89aSignatures)
{
    // The final letter does not decide: GIF89b is accepted, while GIF90a is refused. The encoder
    // copies exactly six bytes of the signature, so every entry must have at least that many; the
    // PNG one has just six.
    struct Case {
        char const* m_Signature;
        bool m_Accepted;
    } const cases[]
        = { { "GIF87a", true }, { "GIF89a", true }, { "GIF89b", true }, { "GIF90a", false }, { "\x89PNG\r\n", false } };
    for (Case const& c : cases) {
        GifFile file;
        file.m_Signature = c.m_Signature;
        file.m_GlobalTable = kFourColors;
        file.m_Frames = { Frame(3, 2, 4, 2) };
        EXPECT_EQ(Decode(file) != nullptr, c.m_Accepted) << c.m_Signature;
    }
}

TEST_F(GifDecoderTest, DecodesSmallAndFullCodeSizesExactly)
{
    // With 8-bit codes the table starts at entry 258 and ends at 4096, leaving 3838 free. The 8100
    // random pixels of the last case rarely repeat a pair and so fill it, whereas the 1200 of the
    // case before cannot.
    struct Case {
        int m_Colors;
        int m_MinimumCodeSize;
        int m_Width;
        int m_Height;
    } const cases[] = {
        { 2, 2, 5, 4 }, // 1 colour bit, the smallest code size a GIF uses
        { 2, 1, 7, 3 }, // code size 1 (codes from 2 bits)
        { 4, 2, 16, 9 }, // 2 bits
        { 256, 8, 40, 30 }, // 8 bits
        { 256, 8, 90, 90 }, // enough codes to fill the table: a clear code when full
    };
    for (Case const& c : cases) {
        GifFile file;
        file.m_GlobalTable = Palette(c.m_Colors);
        file.m_Frames = { Frame(c.m_Width, c.m_Height, c.m_Colors, c.m_MinimumCodeSize) };
        auto image = Decode(file);
        ASSERT_TRUE(image) << c.m_MinimumCodeSize;
        EXPECT_EQ(image->GetWidth(), c.m_Width);
        EXPECT_EQ(image->GetHeight(), c.m_Height);
        EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], file.m_GlobalTable)) << c.m_Colors << " colours";
    }
}

TEST_F(GifDecoderTest, ClearCodeInTheMiddleRestartsTheCodeSize)
{
    // After 300 codes the width has already grown from 9 to 10 bits, since the decoder's table
    // reaches 258 + 254 = 512 at code 255. The clear must bring it back to 9. After 1 or 7 codes
    // the width is unchanged and the table alone is reset.
    for (int clearAfter : { 1, 7, 300 }) {
        GifFile file;
        file.m_GlobalTable = Palette(256);
        file.m_Frames = { Frame(30, 30, 256, 8) };
        file.m_Frames[0].m_ClearAfterCodes = clearAfter;
        auto image = Decode(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], file.m_GlobalTable)) << "clear after " << clearAfter;
    }
}

TEST_F(GifDecoderTest, FullTableWithoutClearCodeKeepsDecoding)
{
    GifFile file;
    file.m_GlobalTable = Palette(256);
    file.m_Frames = { Frame(100, 100, 256, 8) };
    // Once the table holds 4096 entries the encoder goes on with 12-bit codes and never clears.
    // The decoder must then stop adding entries and keep the width, or the rest of the stream
    // would be misread.
    file.m_Frames[0].m_ClearWhenFull = false;
    auto image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], file.m_GlobalTable));
}

TEST_F(GifDecoderTest, TransparentIndexDecodesAsTransparentBlack)
{
    GifFile file;
    file.m_GlobalTable = Palette(8);
    file.m_Frames = { Frame(12, 6, 8, 3) };
    file.m_Frames[0].m_TransparentIndex = 5;
    auto image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], file.m_GlobalTable));
    // Makes sure that index 5 occurs in the random data, as the comparison above would otherwise
    // say nothing about transparency.
    EXPECT_NE(std::count(file.m_Frames[0].m_Indices.begin(), file.m_Frames[0].m_Indices.end(), 5), 0);

    file.m_Frames[0].m_TransparentIndex = -1;
    // The control block is still written, with index 0 in it but the flag clear. Pixels of index 0
    // must then stay opaque, so the reader has to look at the flag and not just at the index.
    file.m_Frames[0].m_ControlWithoutFlag = true;
    image = Decode(file);
    ASSERT_TRUE(image);
    for (uint32_t pixel : Pixels(*image))
        EXPECT_EQ(pixel >> 24, 0xFFu);
}

TEST_F(GifDecoderTest, LocalTableWinsOverTheGlobalOne)
{
    GifFile file;
    file.m_GlobalTable = kFourColors;
    file.m_Frames = { Frame(6, 5, 4, 2) };
    auto image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], kFourColors));

    std::vector<uint32_t> local = { 0x123456, 0x654321, 0xABCDEF, 0x0F0F0F };
    // The indices are unchanged and both tables have four entries, so the expected pixels differ
    // by the choice of table alone.
    file.m_Frames[0].m_LocalTable = local;
    image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], local));

    file.m_GlobalTable.clear(); // a local table alone
    // The comment block stands between the header and the image, and must be skipped to reach the
    // descriptor.
    file.m_CommentBeforeImage = true;
    image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], local));
}

// Each row of the test image has its own colour; after k rows of data the
// decoder must have filled exactly the first k rows of the pass order.
TEST_F(GifDecoderTest, InterlacedRowsArriveInPassOrder)
{
    // Passes start at rows 0, 4, 2 and 1 with steps of 8, 8, 4 and 2. For height 10 that is 0 and
    // 8, then 4, then 2 and 6, then the odd rows. Heights 3 and 1 have passes without any row,
    // which must be stepped over.
    struct Case {
        int m_Height;
        std::vector<int> m_Order;
    } const cases[] = { { 8, { 0, 4, 2, 6, 1, 3, 5, 7 } }, { 3, { 0, 2, 1 } }, { 1, { 0 } },
        { 10, { 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 } } };
    for (Case const& c : cases) {
        GifFrame frame;
        frame.m_Width = 4;
        frame.m_Height = c.m_Height;
        frame.m_Interlaced = true;
        frame.m_MinimumCodeSize = 4;
        // Row y uses index y + 1, so entry 0 is not expected anywhere, and a height of 10 needs
        // entries up to 10 of the 16.
        for (int y = 0; y < c.m_Height; ++y)
            frame.m_Indices.insert(frame.m_Indices.end(), 4, static_cast<uint8_t>(y + 1));
        GifFile file;
        file.m_GlobalTable = Palette(16);
        for (int rows = 1; rows <= c.m_Height; ++rows) {
            // The data stops with an end code after this many rows, so each round shows one more
            // step of the order. Rows not yet sent must be 0.
            frame.m_RowsToWrite = rows;
            file.m_Frames = { frame };
            auto image = Decode(file);
            ASSERT_TRUE(image);
            for (int y = 0; y < c.m_Height; ++y) {
                bool written = std::find(c.m_Order.begin(), c.m_Order.begin() + rows, y) != c.m_Order.begin() + rows;
                uint32_t expected = written ? 0xFF000000u | file.m_GlobalTable[y + 1] : 0;
                // The image is 4 pixels wide, so this is the first pixel of row y; one is enough
                // to tell the rows apart.
                EXPECT_EQ(image->m_Bits[static_cast<size_t>(y) * 4], expected)
                    << "height " << c.m_Height << ", " << rows << " rows written, row " << y;
            }
        }
    }
}

TEST_F(GifDecoderTest, AnimatedFileGivesItsFirstFrame)
{
    GifFile file;
    file.m_GlobalTable = Palette(16);
    // Different seeds make the first two frames differ in content, and the third differs in size,
    // so reading on into a later frame would change the result. Interlacing and transparency on
    // the first frame must still be honoured.
    file.m_Frames = { Frame(9, 7, 16, 4, 1), Frame(9, 7, 16, 4, 2), Frame(3, 3, 16, 4, 3) };
    file.m_Frames[0].m_Interlaced = true;
    file.m_Frames[0].m_TransparentIndex = 3;
    file.m_Frames[1].m_TransparentIndex = 4;
    auto image = Decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 9);
    EXPECT_EQ(Pixels(*image), Expected(file.m_Frames[0], file.m_GlobalTable));
}

TEST_F(GifDecoderTest, TruncatedDataKeepsTheRowsDecodedSoFar)
{
    GifFile file;
    file.m_GlobalTable = Palette(16);
    file.m_Frames = { Frame(10, 10, 16, 4) };
    Bytes bytes = EncodeGif(file);
    // Cut inside the image data: the header (13 + 48), the descriptor (10) and code size (1) stay.
    for (size_t keep : { size_t(73), size_t(75), bytes.size() / 2, bytes.size() - 3 }) {
        // The fixed parts take 13 + 48 + 10 + 1 = 72 bytes. Keeping 73 leaves the length of the
        // first data block without any data, and 75 leaves two data bytes. Dropping the last 3
        // removes the trailer, the block terminator and one byte of data.
        auto image = Decode(Bytes(bytes.begin(), bytes.begin() + keep));
        ASSERT_TRUE(image) << keep;
        std::vector<uint32_t> expected = Expected(file.m_Frames[0], file.m_GlobalTable);
        std::vector<uint32_t> pixels = Pixels(*image);
        size_t decoded = 0;
        while (decoded < pixels.size() && pixels[decoded] == expected[decoded])
            ++decoded;
        // Expected pixels are opaque and so never 0. A wrong pixel ends the count above and then
        // fails here, which means the output must be a correct beginning followed by untouched
        // pixels.
        for (size_t i = decoded; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], 0u) << "pixel " << i << " after the data ended at " << decoded;
    }
}

TEST_F(GifDecoderTest, MalformedFilesAreRefused)
{
    GifFile good;
    good.m_GlobalTable = kFourColors;
    good.m_Frames = { Frame(4, 4, 4, 2) };
    Bytes valid = EncodeGif(good);
    // The bytes must decode before they are damaged, otherwise the refusals below could come from
    // the base file.
    ASSERT_TRUE(Decode(valid));

    // Works on a fresh copy each time, so the patches of different cases do not add up.
    auto patched = [&](size_t at, uint8_t value) {
        Bytes bytes = valid;
        bytes[at] = value;
        return bytes;
    };
    // The 13 bytes are the signature (6) and the screen description (7), and four colours take 12
    // more.
    size_t const descriptorAt = 13 + 12; // after the screen and a 4-entry table
    // The descriptor is its marker byte, four 16-bit values and a flags byte, 1 + 8 + 1 = 10, as
    // there is no local table. The code size follows directly.
    size_t const codeSizeAt = descriptorAt + 10;

    GifFile noTable = good;
    noTable.m_GlobalTable.clear();
    GifFile noImage;
    noImage.m_GlobalTable = kFourColors;
    GifFile indexBeyondTable; // 4 colours, but 3-bit codes naming colour 6
    indexBeyondTable.m_GlobalTable = kFourColors;
    indexBeyondTable.m_Frames = { Frame(4, 4, 4, 3) };
    // The other indices stay below 4, so this single pixel is what points past the table. One such
    // pixel is enough to refuse the whole file.
    indexBeyondTable.m_Frames[0].m_Indices[5] = 6;

    struct Case {
        char const* m_Name;
        Bytes m_Bytes;
    } const cases[] = {
        { "empty file", {} },
        { "header only", Bytes(valid.begin(), valid.begin() + 8) },
        { "table cut short", Bytes(valid.begin(), valid.begin() + 20) },
        { "descriptor cut short", Bytes(valid.begin(), valid.begin() + descriptorAt + 5) },
        { "no image", EncodeGif(noImage) },
        { "no colour table", EncodeGif(noTable) },
        { "colour beyond the table", EncodeGif(indexBeyondTable) },
        { "minimum code size 0", patched(codeSizeAt, 0) },
        { "minimum code size 12", patched(codeSizeAt, 12) },
        { "minimum code size 255", patched(codeSizeAt, 255) },
        { "width 0", patched(descriptorAt + 5, 0) },
        { "width 65535",
            [&] {
                // The width is stored low byte first, 5 bytes into the descriptor, so 65535 needs
                // both bytes. For width 0 the low byte is enough, because the valid width of 4
                // already has a high byte of 0.
                Bytes bytes = patched(descriptorAt + 5, 0xFF);
                bytes[descriptorAt + 6] = 0xFF;
                return bytes;
            }() },
    };
    for (Case const& c : cases)
        EXPECT_FALSE(Decode(c.m_Bytes)) << c.m_Name;
}

}
