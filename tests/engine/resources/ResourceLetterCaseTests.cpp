// Identifiers that differ only in letter case name two resources, and an image
// given both an alpha image and an alpha grid takes the grid's alpha in every
// cel over the alpha image's.
#include "engine/resources/ResourceManager.h"

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "tests/support/FakeResourceHost.h"
#include "tests/support/FakeSound.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class ResourceDetails : public testing::Test {
protected:
    ResourceDetails() { m_Host.m_SoundManager = std::make_unique<Testing::FakeSoundManager>(); }

    // The pixel is 0xAARRGGBB. A failed ASSERT_TRUE in here leaves only this helper: the test is
    // marked as failed, but its body goes on.
    void WritePicture(std::string const& name, int width, int height, uint32_t pixel)
    {
        ImageLib::Image picture(width, height);
        std::fill(picture.GetBits(), picture.GetBits() + width * height, pixel);
        ASSERT_TRUE(ImageLib::WritePNG(m_Scratch.Path(name).c_str(), &picture));
    }

    // A manifest of one group "Test" holding the elements, in the scratch folder.
    std::string Manifest(std::string const& elements)
    {
        // The empty idprefix keeps the identifiers exactly as the elements spell them, which the
        // letter case test depends on.
        return m_Scratch.Write("resources.xml",
            "<ResourceManifest><Resources id=\"Test\"><SetDefaults path=\"" + m_Scratch.Path() + "\" idprefix=\"\"/>"
                + elements + "</Resources></ResourceManifest>");
    }

    Testing::ScratchFolder m_Scratch;
    Testing::FakeResourceHost m_Host;
};

}

TEST_F(ResourceDetails, IdentifiersDifferingInLetterCaseAreTwoResources)
{
    // The sizes differ so that the width tells which file an identifier led to: 2 for red.png, 3
    // for blue.png.
    WritePicture("red.png", 2, 2, 0xFFFF0000u);
    WritePicture("blue.png", 3, 3, 0xFF0000FFu);
    ResourceManager manager(&m_Host);
    ASSERT_TRUE(manager.ParseResourcesFile(
        Manifest("<Image id=\"IMAGE_a\" path=\"red.png\"/><Image id=\"image_A\" path=\"blue.png\"/>")))
        << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadResources("Test")) << manager.GetErrorText();
    MemoryImage* upper = manager.GetImage("IMAGE_a").GetImage();
    MemoryImage* lower = manager.GetImage("image_A").GetImage();
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->GetWidth(), 2);
    EXPECT_EQ(lower->GetWidth(), 3);
    // A third spelling that matches neither definition finds nothing, so the lookup does not fall
    // back to ignoring case.
    EXPECT_EQ(manager.GetImage("IMAGE_A").GetImage(), nullptr);
}

TEST_F(ResourceDetails, AnAlphaGridGoesOverTheAlphaImage)
{
    // With two columns the 8 by 4 sheet has cels of 4 by 4, the size of the grid picture. The low
    // bytes of the two masks differ, 0x40 in the alpha image and 0x80 in the grid, so the final
    // alpha shows which one was used.
    WritePicture("sheet.png", 8, 4, 0xFFFF0000u);
    WritePicture("alpha.png", 8, 4, 0xFF000040u);
    WritePicture("grid.png", 4, 4, 0xFF000080u);
    ResourceManager manager(&m_Host);
    ASSERT_TRUE(manager.ParseResourcesFile(Manifest("<Image id=\"SHEET\" path=\"sheet.png\" cols=\"2\" "
                                                    "alphaimage=\"alpha.png\" alphagrid=\"grid.png\" nopal=\"\"/>")))
        << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadResources("Test")) << manager.GetErrorText();
    MemoryImage* sheet = manager.GetImage("SHEET").GetImage();
    ASSERT_NE(sheet, nullptr);
    ARGB const* bits = sheet->GetBits();
    // All 32 pixels are checked because both cels count: pixel 4 is the first of the second cel
    // and would still read 0x40 if the grid had gone over the first cel only.
    for (int i = 0; i < 8 * 4; ++i)
        ASSERT_EQ(bits[i] >> 24, 0x80u) << i;
}
