// The sample scene drawn in software and presented in each pixel format,
// compared pixel for pixel with its golden picture (tests/data/display).
#include "tests/support/SampleScene.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using namespace Engine::Testing;

namespace {

class SampleSceneTest : public ::testing::TestWithParam<TestMode> {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }
};

TEST_P(SampleSceneTest, MatchesItsGolden)
{
    TestDisplay test(SampleScene::kWidth, SampleScene::kHeight, GetParam());
    ASSERT_EQ(test.InitResult(), DDInterface::RESULT_OK) << test.Display().m_ErrorString;
    SampleScene scene(&test.Display());
    scene.Draw(test.Screen());
    ASSERT_TRUE(test.Display().Redraw());

    // What was presented is the frame.
    plat::Surface& primary = *test.Display().m_PrimarySurface;
    plat::Surface& buffer = *test.Display().m_DrawSurface;
    for (int y = 0; y < SampleScene::kHeight; y += 7)
        for (int x = 0; x < SampleScene::kWidth; x += 5)
            ASSERT_EQ(SurfacePixel(primary, x, y), SurfacePixel(buffer, x, y)) << x << "," << y;

    std::string name = std::string("display/sample_") + ModeName(GetParam()) + ".png";
    EXPECT_TRUE(MatchesGolden(*CaptureImage(test.Screen()), name));
}

INSTANTIATE_TEST_SUITE_P(Formats, SampleSceneTest,
    ::testing::Values(TestMode::Windowed8888, TestMode::FullScreen565, TestMode::FullScreen555),
    [](auto const& info) { return std::string("Mode") + ModeName(info.param); });

}
