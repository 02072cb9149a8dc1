/*
 * Checks the path from a DDS file to the atlas frames at three levels: DecodeDds on bytes in
 * memory, LoadDDSTexture on files, and LoadAtlases on whole tables. Errors collect as codes in
 * m_Errors of the one shared host, in the order they occur, so tests compare the full list.
 * FreshHost therefore has to run before a test that reads the host's tables. File names are
 * relative, which is why those tests first enter a WorkingFolder.
 */
#include "particles/library/DdsTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "particles/ParticleHost.h"
#include "tests/support/ScratchFolder.h"

namespace {

using gk::graphics::CDdsTexture;
using gk::graphics::CParticleHost;
using gk::graphics::DecodeDds;

std::string const kFolder = std::string(FLOEWARD_TEST_DATA) + "/particles";

// A host with empty tables and no errors, in the folder of the test atlases.
CParticleHost& FreshHost()
{
    // Instance gives the same host to every test in the process, so entries from an earlier test
    // would otherwise show up here. Clearing m_Textures also makes the next load read its file
    // again.
    CParticleHost& host = CParticleHost::Instance();
    host.m_Frames.clear();
    host.m_Textures.clear();
    host.m_Errors.clear();
    return host;
}

// A 32-bit A8R8G8B8 header for width × height followed by the given number of
// bytes of pixel data.
std::vector<uint8_t> Header8888(uint32_t width, uint32_t height, size_t pixelBytes)
{
    // The pixel data starts at byte 128, after the 4-byte mark and a 124-byte header. Fields that
    // are not set below stay zero.
    std::vector<uint8_t> file(128 + pixelBytes, 0);
    // Copies the value in the machine's own byte order, which matches the file format on
    // little-endian machines. Using memcpy avoids writing through a misaligned or wrongly typed
    // pointer.
    auto put = [&file](size_t offset, uint32_t value) { std::memcpy(&file[offset], &value, 4); };
    std::memcpy(file.data(), "DDS ", 4);
    // The format stores the height before the width.
    put(12, height);
    put(16, width);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    return file;
}

TEST(DdsTextureTest, LoaderReportsEachBadFileWithItsCode)
{
    Engine::Testing::WorkingFolder folder(kFolder);
    // Code 3 stands for a file that is missing or too short, 4 for one whose contents are refused,
    // and 0 here for no error. The last row shows that the case of a file name does not matter.
    struct Case {
        char const* m_File;
        int32_t m_Error;
    } const cases[] = {
        { "short.dds", 3 },
        { "missing.dds", 3 },
        { "not_dds.dds", 4 },
        { "compressed.dds", 4 },
        { "bits24.dds", 4 },
        { "masks565.dds", 4 },
        { "huge.dds", 4 },
        { "short_pixels.dds", 4 },
        { "atlas4444.dds", 0 },
        { "ATLAS4444.DDS", 0 },
    };
    for (Case const& c : cases) {
        // Fresh for each row, so that the list holds this file's code alone and the upper-case
        // name cannot be served from the texture loaded just before.
        CParticleHost& host = FreshHost();
        bool const loaded = host.LoadDDSTexture(c.m_File) != nullptr;
        EXPECT_EQ(loaded, c.m_Error == 0) << c.m_File;
        EXPECT_EQ(host.m_Errors, c.m_Error ? std::vector<int32_t>{ c.m_Error } : std::vector<int32_t>{}) << c.m_File;
    }
}

TEST(DdsTextureTest, SidesAndPixelDataAreCheckedAgainstTheFile)
{
    // The zero sides come with 0 bytes and the sides of 65 with 4 * 65 = 260, so the data length
    // fits and the side alone decides. For 0x8000 the full size is 2^32 bytes, which wraps to 0 in
    // 32 bits; 16 bytes would then seem enough.
    struct Case {
        uint32_t m_Width, m_Height;
        size_t m_PixelBytes;
        int32_t m_Largest;
        gk::graphics::DdsResult m_Result;
    } const cases[] = {
        { 64, 32, 8192, 4096, gk::graphics::DDS_OK }, // exactly 4 × 64 × 32 bytes
        { 64, 32, 8191, 4096, gk::graphics::DDS_BAD_FILE },
        { 0, 32, 0, 4096, gk::graphics::DDS_BAD_FILE },
        { 64, 0, 0, 4096, gk::graphics::DDS_BAD_FILE },
        { 64, 64, 16384, 64, gk::graphics::DDS_OK },
        { 65, 1, 260, 64, gk::graphics::DDS_BAD_FILE },
        { 1, 65, 260, 64, gk::graphics::DDS_BAD_FILE },
        // 32-bit products of these sides wrap to a small size.
        { 0x8000, 0x8000, 16, 0x8000, gk::graphics::DDS_BAD_FILE },
    };
    for (Case const& c : cases) {
        std::vector<uint8_t> const file = Header8888(c.m_Width, c.m_Height, c.m_PixelBytes);
        CDdsTexture texture;
        EXPECT_EQ(DecodeDds(file.data(), file.size(), c.m_Largest, texture), c.m_Result)
            << c.m_Width << " x " << c.m_Height << ", " << c.m_PixelBytes << " bytes";
    }
}

TEST(DdsTextureTest, RowsLandOnTheirPitch)
{
    std::vector<uint8_t> const file = Engine::Testing::ReadFileBytes(kFolder + "/odd3x2_4444.dds");
    CDdsTexture texture;
    ASSERT_EQ(DecodeDds(file.data(), file.size(), 4096, texture), gk::graphics::DDS_OK);
    EXPECT_EQ(texture.m_Format, Engine::TEXTURE_FORMAT_A4R4G4B4);
    // Three pixels of 2 bytes take 6 bytes, but a row occupies 8. The second row must start at
    // byte 8, which the pixel (0, 1) below shows.
    EXPECT_EQ(texture.m_Pitch, 8);
    EXPECT_EQ(texture.GetPixel(2, 0), Engine::FromA4R4G4B4(0xF789));
    EXPECT_EQ(texture.GetPixel(0, 1), Engine::FromA4R4G4B4(0x8ABC));
    EXPECT_EQ(texture.GetPixel(2, 1), Engine::FromA4R4G4B4(0x1000));

    std::vector<uint8_t> wide = Header8888(2, 1, 8);
    wide[128 + 4] = 0x33; // blue, green, red, alpha of the second pixel
    wide[128 + 5] = 0x22;
    wide[128 + 6] = 0x11;
    wide[128 + 7] = 0x80;
    // Decodes into the texture that still holds the first picture, so format and pixels must both
    // be replaced.
    ASSERT_EQ(DecodeDds(wide.data(), wide.size(), 4096, texture), gk::graphics::DDS_OK);
    EXPECT_EQ(texture.m_Format, Engine::TEXTURE_FORMAT_A8R8G8B8);
    EXPECT_EQ(texture.GetPixel(1, 0), 0x80112233u);
}

TEST(DdsTextureTest, AtlasTableMakesFramesOfTheTexturesThatLoad)
{
    Engine::Testing::WorkingFolder folder(kFolder);
    CParticleHost& host = FreshHost();
    // The list below holds six pairs, one for each bad row: the loader's code followed by the 3
    // for the row.
    ASSERT_TRUE(host.LoadAtlases("mixed.xml"));
    // Each bad file gives its own code and once more 3 for its row.
    EXPECT_EQ(host.m_Errors, (std::vector<int32_t>{ 3, 3, 4, 3, 4, 3, 4, 3, 4, 3, 3, 3 }));
    ASSERT_EQ(host.m_Frames.size(), 3u);
    // This reference and corner point into m_Frames. ReloadTextures empties that table, so neither
    // may be used after it.
    CParticleHost::AtlasFrameT const& spark = host.m_Frames.at("spark");
    EXPECT_FLOAT_EQ(spark.m_Y, 0.5f); // the first row of a name counts
    EXPECT_FLOAT_EQ(spark.m_Width, 0.25f);
    CParticleHost::AtlasFrameT const& corner = host.m_Frames.at("corner");
    EXPECT_EQ(corner.m_X + corner.m_Y + corner.m_Width + corner.m_Height, 0.0f);
    // One load per file name: the rows of one name share its texture.
    EXPECT_EQ(host.m_Textures.size(), 2u);
    EXPECT_EQ(host.m_Frames.at("flake").m_Texture, spark.m_Texture);
    ASSERT_NE(spark.m_Texture, nullptr);
    EXPECT_EQ(spark.m_Texture->m_Width, 64);

    // A reload empties the tables and reads the same table again.
    host.m_Errors.clear();
    EXPECT_TRUE(host.ReloadTextures());
    EXPECT_EQ(host.m_Frames.size(), 3u);

    FreshHost();
    EXPECT_FALSE(host.LoadAtlases("no_such_table.xml"));
    EXPECT_EQ(host.m_Errors, std::vector<int32_t>{ 2 });
    EXPECT_TRUE(host.m_Frames.empty());
}

TEST(DdsTextureTest, GameAtlasLoadsEveryPicture)
{
    Engine::Testing::WorkingFolder folder(std::string(FLOEWARD_TEST_DATA) + "/../../data");
    CParticleHost& host = FreshHost();
    ASSERT_TRUE(host.LoadAtlases("properties/atlas.xml"));
    EXPECT_TRUE(host.m_Errors.empty());
    for (char const* name : { "spark", "flake", "drop", "smoke", "flame" }) {
        // Stops the test before at() would throw on a missing name.
        ASSERT_EQ(host.m_Frames.count(name), 1u) << name;
        EXPECT_EQ(host.m_Frames.at(name).m_Texture->m_Format, Engine::TEXTURE_FORMAT_A8R8G8B8);
    }
}

}
