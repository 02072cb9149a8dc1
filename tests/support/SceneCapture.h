#pragma once

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/imagefile/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Engine::Testing {

// The image's pixels as a picture, to compare or to write as a PNG.
std::unique_ptr<ImageLib::Image> CaptureImage(MemoryImage& image);
// The same for a display image, read back from its surface; its memory copies
// go again afterwards, so it draws on its surface as before.
std::unique_ptr<ImageLib::Image> CaptureImage(DDImage& image);

// Compares the picture with its golden picture, the PNG tests/data/<golden>,
// allowing each channel of a pixel to be off by the tolerance. The picture is
// written to the test output folder under the golden's name either way, for a
// person to look at (and to take as the new golden when it changed on purpose);
// a failure says how many pixels differ, the first one, and where the picture is.
// Where MatchesGolden writes the picture it compares: the test output folder,
// under the running test's name and the golden's.
std::filesystem::path DrawnPicturePath(std::string const& golden);

::testing::AssertionResult MatchesGolden(ImageLib::Image const& picture, std::string const& golden, int tolerance = 0);

}
