// The sample scene drawn in software and presented in each pixel format,
// compared pixel for pixel with its golden picture (tests/data/display).
#include "tests/support/SampleScene.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

    // What the window shows is the frame.
    ASSERT_TRUE(WindowShowsFrame(test));

    std::string name = std::string("display/sample_") + ModeName(GetParam()) + ".png";
    EXPECT_TRUE(MatchesGolden(*CaptureImage(test.Screen()), name));
}

INSTANTIATE_TEST_SUITE_P(Formats, SampleSceneTest,
    ::testing::Values(TestMode::Windowed8888, TestMode::FullScreen565, TestMode::FullScreen555),
    [](auto const& info) { return std::string("Mode") + ModeName(info.param); });

}
