// The sample scene drawn on the 3D path, compared with the software golden
// within the tolerance GL's sampling needs. Blits, stretches and rotations
// sample the texels the software path does; what stays past the tolerance is
// the outline of keyed sprites that are filtered (GL mixes the transparent
// texels' colour in, the software weighs each texel by its alpha) and the
// odd nearest sample that the software takes a hair below a texel edge.
#include "tests/support/SampleScene.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/TestDisplay.h"

#include "engine/graphics/d3d/TextureData.h"
#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "platform/gl/GLContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Engine;
using namespace Engine::Testing;

namespace {

constexpr double kAllowedShare = 0.02;

TEST(SampleScene3D, MatchesTheSoftwareGoldenWithinTolerance)
{
    UseOffscreenVideo();
    std::string reason;
    if (!plat::GLContext::CreateHeadless(reason))
        GTEST_SKIP() << "no OpenGL here: " << reason;
    TestDisplay test(SampleScene::kWidth, SampleScene::kHeight, TestMode::Windowed8888, true);
    ASSERT_EQ(test.InitResult(), DDInterface::RESULT_OK) << test.Display().m_ErrorString;
    SampleScene scene(&test.Display());
    // 8 bits a channel everywhere, as the software frame has them.
    scene.SetTextureFlags(TEXTURE_KEEP_A8R8G8B8);
    scene.Draw(test.Screen());
    ASSERT_TRUE(test.Display().Redraw());

    auto frame = CaptureImage(test.Screen());
    auto golden = ImageLib::ReadPNGImage((std::string(FLOEWARD_TEST_DATA) + "/display/sample_8888.png").c_str());
    ASSERT_NE(golden, nullptr);
    ImageLib::ImageDifference difference = ImageLib::CompareImages(*frame, *golden, 4);
    std::printf("3D sample scene: %.3f%% of the pixels past 4, largest difference %d\n",
        difference.DifferingShare() * 100.0, difference.m_LargestDifference);
    if (!difference.WithinAllowance(kAllowedShare))
        ImageLib::WritePNG("sample_3d.png", frame.get());
    EXPECT_TRUE(difference.WithinAllowance(kAllowedShare))
        << difference.m_DifferingPixels << " pixels differ past 4; the frame is written to sample_3d.png";
}

}
