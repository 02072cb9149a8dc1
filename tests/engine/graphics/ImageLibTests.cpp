/*
 * Checks how LoadImageFile turns a name into a picture: which file and decoder it picks, and when
 * a companion file with an underscore supplies the alpha. Tests write small files into a scratch
 * folder and load them back; the loaded width reveals the chosen format, and pixel patterns reveal
 * where colour and alpha came from. Two globals steer the companion handling, and the fixture
 * resets them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/engine/graphics/GifEncoder.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace ImageTest;

namespace {

// Every format written with a width of its own, so the size tells which file loaded.
enum Format { kTga, kJpg, kPng, kGif, kJ2k, kJp2 };
// Indexed by Format, so both must keep the same order.
char const* const kExtensions[] = { ".tga", ".jpg", ".png", ".gif", ".j2k", ".jp2" };

class LoadImageFileTest : public ::testing::Test {
protected:
    void SetUp() override { ImageLib::LoadJpeg2000Codec(); }
    // These globals outlive a test; a value left changed would alter how later tests load images.
    void TearDown() override
    {
        ImageLib::gAutoLoadAlphaImages = true;
        ImageLib::gAlphaComposeColor = 0xFFFFFF;
    }

    // Writes name + the format's extension; the image is 10 + format wide.
    void WriteFormat(std::string const& name, Format format)
    {
        std::string path = m_Folder.Path(name + kExtensions[format]);
        int width = 10 + format;
        auto image = MakeImage(width, 2, [](int, int) { return 0xFF336699u; });
        switch (format) {
        case kTga: m_Folder.Write(name + ".tga", EncodeTga(width, 2, 32, 0x28, Pixels(*image))); break;
        // A failed ASSERT returns only from this helper, so the calling test goes on.
        case kJpg: ASSERT_TRUE(ImageLib::WriteJPEG(path.c_str(), image.get())); break;
        case kPng: ASSERT_TRUE(ImageLib::WritePNG(path.c_str(), image.get())); break;
        case kGif: {
            GifFile file;
            // All indices are 0 and pick 0x336699; the second entry fills the table, as a GIF
            // colour table has at least two.
            file.m_GlobalTable = { 0x336699, 0 };
            GifFrame frame;
            frame.m_Width = width;
            frame.m_Height = 2;
            frame.m_MinimumCodeSize = 2;
            frame.m_Indices.assign(static_cast<size_t>(width) * 2, 0);
            file.m_Frames = { frame };
            m_Folder.Write(name + ".gif", EncodeGif(file));
            break;
        }
        // The committed JPEG 2000 pictures are 6 and 7 wide; only their order matters here.
        case kJ2k: std::filesystem::copy_file(std::string(FLOEWARD_TEST_DATA) + "/images/grey.j2k", path); break;
        // copy_file throws if the target exists, so a test can write this format only once per
        // name.
        case kJp2: std::filesystem::copy_file(std::string(FLOEWARD_TEST_DATA) + "/images/rgb.jp2", path); break;
        }
    }

    int LoadedWidth(std::string const& name)
    {
        // -1 stands for no image and can't be mistaken for a width.
        auto image = ImageLib::LoadImageFile(m_Folder.Path(name).c_str(), false);
        return image ? image->GetWidth() : -1;
    }

    void WritePng(std::string const& name, int width, int height, uint32_t (*pixel)(int, int))
    {
        ASSERT_TRUE(ImageLib::WritePNG(m_Folder.Path(name).c_str(), MakeImage(width, height, pixel).get()));
    }

    std::unique_ptr<ImageLib::Image> LoadWithAlpha(std::string const& name)
    {
        return ImageLib::LoadImageFile(m_Folder.Path(name).c_str(), true);
    }

    Engine::Testing::ScratchFolder m_Folder;
};

TEST_F(LoadImageFileTest, NameWithoutExtensionTriesTheFormatsInOrder)
{
    std::filesystem::create_directories(m_Folder.Path("images"));
    // Remove the formats one by one from the front: each time the next one is found.
    for (int format = kTga; format <= kJp2; ++format)
        WriteFormat("images/logo", static_cast<Format>(format));
    int const widths[] = { 10, 11, 12, 13, 6, 7 };
    // Removing the file just found exposes the next in line. Widths 10 to 13 follow from 10 +
    // format; 6 and 7 belong to the copied files.
    for (int format = kTga; format <= kJp2; ++format) {
        EXPECT_EQ(LoadedWidth("images/logo"), widths[format]) << kExtensions[format];
        std::filesystem::remove(m_Folder.Path(std::string("images/logo") + kExtensions[format]));
    }
    EXPECT_EQ(LoadedWidth("images/logo"), -1);
}

TEST_F(LoadImageFileTest, ExtensionPicksOneDecoderWhateverItsCase)
{
    WriteFormat("logo", kTga);
    WriteFormat("logo", kPng);
    EXPECT_EQ(LoadedWidth("logo.PNG"), 12);
    EXPECT_EQ(LoadedWidth("logo.png"), 12);
    EXPECT_EQ(LoadedWidth("logo.Tga"), 10);
    EXPECT_EQ(LoadedWidth("logo.bmp"), -1);
    // An extension rules out the search: logo.gif isn't there, and the TGA and PNG beside it
    // aren't tried.
    EXPECT_EQ(LoadedWidth("logo.gif"), -1);
    // A dot in a folder name is no extension.
    std::filesystem::create_directories(m_Folder.Path("v1.2"));
    WriteFormat("v1.2/logo", kGif);
    EXPECT_EQ(LoadedWidth("v1.2/logo"), 13);
}

// Gives each pixel of an 8 x 4 image its own colour: red reaches 7 x 20 = 140 and green 3 x 30 =
// 90, so neither spills into the next byte.
uint32_t Colour(int x, int y)
{
    return 0xFF000000u | static_cast<uint32_t>(x * 20) << 16 | static_cast<uint32_t>(y * 30) << 8 | 0x40u;
}

// The grey level is x * 16 + y, different for each pixel of an 8 x 4 image: (1, 2) gives 18, or
// 0xFF121212. The mask's own alpha is opaque, so a matching result shows that the level was used.
uint32_t Mask(int x, int y)
{
    uint32_t level = static_cast<uint32_t>(x * 16 + y);
    return 0xFF000000u | level * 0x10101u;
}

TEST_F(LoadImageFileTest, CompanionOfEqualSizeGivesTheAlpha)
{
    WritePng("logo.png", 8, 4, Colour);
    WritePng("_logo.png", 8, 4, Mask);
    auto image = LoadWithAlpha("logo.png");
    ASSERT_TRUE(image);
    // Pixel (1, 2) joins colour 0xFF143C40 and level 0x12 to 0x12143C40.
    EXPECT_EQ(Pixels(*image),
        Pixels(*MakeImage(8, 4, [](int x, int y) { return (Colour(x, y) & 0xFFFFFFu) | (Mask(x, y) & 0xFF) << 24; })));
    // Without asking, or with the search switched off, the colour image stays opaque.
    EXPECT_EQ(
        Pixels(*ImageLib::LoadImageFile(m_Folder.Path("logo.png").c_str(), false)), Pixels(*MakeImage(8, 4, Colour)));
    ImageLib::gAutoLoadAlphaImages = false;
    EXPECT_EQ(Pixels(*LoadWithAlpha("logo.png")), Pixels(*MakeImage(8, 4, Colour)));
}

TEST_F(LoadImageFileTest, CompanionOfAnotherSizeIsIgnored)
{
    WritePng("logo.png", 8, 4, Colour);
    // Half as wide: the mask is dropped whole, not applied to the part it would cover.
    WritePng("_logo.png", 4, 4, Mask);
    auto image = LoadWithAlpha("logo.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Pixels(*MakeImage(8, 4, Colour)));
}

TEST_F(LoadImageFileTest, CompanionAloneBecomesTheComposeColour)
{
    WritePng("_logo.png", 8, 4, Mask);
    // No colour image exists, so (1, 2) becomes 0x12123456: the mask's level as alpha over this
    // colour.
    ImageLib::gAlphaComposeColor = 0x123456;
    auto image = LoadWithAlpha("logo.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(
        Pixels(*image), Pixels(*MakeImage(8, 4, [](int x, int y) { return (Mask(x, y) & 0xFF) << 24 | 0x123456u; })));
}

TEST_F(LoadImageFileTest, TrailingUnderscoreCompanionOnlyForNamesWithoutExtension)
{
    std::filesystem::create_directories(m_Folder.Path("images"));
    WritePng("images/logo.png", 8, 4, Colour);
    WritePng("images/logo_.png", 8, 4, Mask);
    auto found = LoadWithAlpha("images/logo");
    ASSERT_TRUE(found);
    // Index 1 is pixel (1, 0) with level 16; without the companion its alpha would be 0xFF.
    EXPECT_EQ(found->m_Bits[1] >> 24, Mask(1, 0) & 0xFF);
    auto notFound = LoadWithAlpha("images/logo.png");
    ASSERT_TRUE(notFound);
    EXPECT_EQ(Pixels(*notFound), Pixels(*MakeImage(8, 4, Colour)));
}

TEST_F(LoadImageFileTest, FrontUnderscoreCompanionComesFirst)
{
    WritePng("logo.png", 8, 4, Colour);
    // Only the blue byte is set, and it comes out as the alpha; 0x22 would mean that logo_.png was
    // taken.
    WritePng("_logo.png", 8, 4, [](int, int) { return 0xFF000011u; });
    WritePng("logo_.png", 8, 4, [](int, int) { return 0xFF000022u; });
    auto image = LoadWithAlpha("logo");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->m_Bits[0] >> 24, 0x11u);
}

}
