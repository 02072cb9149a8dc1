/*
 * Copies drawn images into plain pictures and compares them with golden PNG files. A test captures
 * its image and hands the picture to MatchesGolden, which first writes it to the test's own output
 * folder and then compares, so a failure can name a file to look at.
 */
#include "tests/support/SceneCapture.h"

#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cstdio>

namespace Engine::Testing {

namespace {

    // A pixel as eight hexadecimal digits, AARRGGBB.
    std::string Hex(uint32_t pixel)
    {
        // Eight digits and the terminating zero.
        char text[9];
        std::snprintf(text, sizeof text, "%08x", pixel);
        return text;
    }

}

std::unique_ptr<ImageLib::Image> CaptureImage(MemoryImage& image)
{
    auto picture = std::make_unique<ImageLib::Image>(image.GetWidth(), image.GetHeight());
    ARGB const* bits = image.GetBits();
    // Takes the pixels as one run of width * height, with no padding between rows.
    std::copy(bits, bits + static_cast<size_t>(image.GetWidth()) * image.GetHeight(), picture->GetBits());
    return picture;
}

std::unique_ptr<ImageLib::Image> CaptureImage(DDImage& image)
{
    // The cast picks the MemoryImage overload; without it this function would call itself without
    // end.
    std::unique_ptr<ImageLib::Image> picture = CaptureImage(static_cast<MemoryImage&>(image));
    // Comes after the copy, which still needs the image's pixels.
    image.FreeMemoryCopies();
    return picture;
}

std::filesystem::path DrawnPicturePath(std::string const& golden)
{
    // Each test has a folder of its own, so tests running side by side that draw
    // the same golden do not write over each other's pictures.
    std::string test = "no_test";
    // There is no current test outside a running one, and the folder is then "no_test".
    if (::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have slashes in their names, as in "Sizes/SceneTest.Draws/0", which
    // would otherwise open further folders. Slashes in the golden's name are kept.
    std::replace(test.begin(), test.end(), '/', '_');
    return TestOutputPath(test + "/" + golden);
}

::testing::AssertionResult MatchesGolden(ImageLib::Image const& picture, std::string const& golden, int tolerance)
{
    std::string const drawn = DrawnPicturePath(golden).string();
    // The result is only remembered: a picture that matches passes even if it could not be
    // written, and a failure says which of the two happened.
    bool const written = ImageLib::WritePNG(drawn.c_str(), &picture);
    std::string const goldenPath = std::string(FLOEWARD_TEST_DATA) + "/" + golden;
    std::unique_ptr<ImageLib::Image> expected = ImageLib::ReadPNGImage(goldenPath.c_str());
    // A missing golden fails the test, and the message tells where this run's picture is.
    if (!expected)
        return ::testing::AssertionFailure() << "no golden picture " << goldenPath << "; this run drew " << drawn;
    ImageLib::ImageDifference const difference = ImageLib::CompareImages(picture, *expected, tolerance);
    if (difference.AreEqual())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // Pictures of different sizes are reported by their sizes alone; the pixel count and first
    // position are used only for equal sizes.
    if (!difference.m_SameSize)
        failure << "the picture is " << picture.GetWidth() << "x" << picture.GetHeight() << ", " << golden << " is "
                << expected->GetWidth() << "x" << expected->GetHeight();
    else
        failure << difference.m_DifferingPixels << " pixels differ from " << golden << " by more than " << tolerance
                << ", the first at (" << difference.m_FirstX << ", " << difference.m_FirstY
                << "): " << Hex(difference.m_FirstA) << " drawn, " << Hex(difference.m_FirstB) << " in the golden";
    failure << (written ? "; the picture is " + drawn : "; the picture could not be written to " + drawn);
    return failure;
}

}
