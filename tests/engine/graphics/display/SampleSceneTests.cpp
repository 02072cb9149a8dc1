// The sample scene drawn in software and presented in each pixel format,
// compared pixel for pixel with its golden picture (tests/data/display).
#include "SampleScene.h"
#include "SceneCapture.h"
#include "TestDisplay.h"

#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "platform/Presenter.h"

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
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(test.Display().m_Presenter->ReadShown(shown, width, height));
    ASSERT_EQ(width, SampleScene::kWidth);
    plat::Surface& buffer = *test.Display().m_DrawSurface;
    for (int y = 0; y < SampleScene::kHeight; ++y)
        for (int x = 0; x < SampleScene::kWidth; ++x)
            ASSERT_EQ(shown[y * width + x] & 0xFFFFFF, ShownPixel(buffer, x, y)) << x << "," << y;

    std::string name = std::string("sample_") + ModeName(GetParam()) + ".png";
    auto frame = CaptureImage(test.Screen());
    auto golden = ImageLib::ReadPNGImage((std::string(FLOEWARD_TEST_DATA) + "/display/" + name).c_str());
    ASSERT_NE(golden, nullptr) << name;
    ImageLib::ImageDifference difference = ImageLib::CompareImages(*frame, *golden, 0);
    if (!difference.AreEqual())
        ImageLib::WritePNG(name.c_str(), frame.get());
    EXPECT_TRUE(difference.AreEqual()) << difference.m_DifferingPixels << " pixels differ from " << name
                                       << ", first at " << difference.m_FirstX << "," << difference.m_FirstY
                                       << "; the frame is written to the test's working folder";
}

INSTANTIATE_TEST_SUITE_P(Formats, SampleSceneTest,
    ::testing::Values(TestMode::Windowed8888, TestMode::FullScreen565, TestMode::FullScreen555),
    [](auto const& info) { return std::string("Mode") + ModeName(info.param); });

}
