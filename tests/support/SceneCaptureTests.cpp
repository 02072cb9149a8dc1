// The golden compare every picture test leans on: a picture passes only while
// it is its golden within the tolerance, and the failure names the first
// differing pixel and leaves the picture where it says.
#include "tests/support/SceneCapture.h"

#include "engine/graphics/imagefile/PngCodec.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace Engine::Testing;
using ::testing::HasSubstr;

namespace {

char const* const kGolden = "support/golden_3x2.png";

TEST(MatchesGoldenTest, PassesOnlyWithinTheToleranceAndNamesTheFirstDifference)
{
    auto picture = ImageLib::ReadPNGImage((std::string(FLOEWARD_TEST_DATA) + "/" + kGolden).c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(MatchesGolden(*picture, kGolden));

    picture->GetBits()[4] += 2; // (1, 1): black, two steps of blue off
    EXPECT_TRUE(MatchesGolden(*picture, kGolden, 2));
    ::testing::AssertionResult const result = MatchesGolden(*picture, kGolden, 1);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.message(), HasSubstr("1 pixels differ"));
    EXPECT_THAT(result.message(), HasSubstr("(1, 1): ff000002 drawn, ff000000 in the golden"));
    auto written = ImageLib::ReadPNGImage(DrawnPicturePath(kGolden).c_str());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetBits()[4], 0xFF000002u);
}

TEST(MatchesGoldenTest, AnotherSizeOrAMissingGoldenFails)
{
    ImageLib::Image wide(4, 2);
    ::testing::AssertionResult const size = MatchesGolden(wide, kGolden, 255);
    EXPECT_FALSE(size);
    EXPECT_THAT(size.message(), HasSubstr("4x2"));

    ::testing::AssertionResult const missing = MatchesGolden(wide, "support/no_such_golden.png");
    EXPECT_FALSE(missing);
    EXPECT_THAT(missing.message(), HasSubstr("no golden picture"));
}

}
