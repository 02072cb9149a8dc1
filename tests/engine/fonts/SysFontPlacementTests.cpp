// The engine's own system fonts follow the screen's resolution, and text on a
// display image lies one pixel lower than the same text in a memory image.
#include "engine/fonts/FontHost.h"
#include "engine/fonts/SysFont.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "tests/support/TestDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

class ResolutionHost : public FontHost {
public:
    explicit ResolutionHost(int dotsPerInch)
        : m_DotsPerInch(dotsPerInch)
    {
    }
    SharedImageHandle GetSharedImage(std::string const&, std::string const&, bool*) override { return {}; }
    bool CanShowPopup() override { return false; }
    void Popup(std::string const&) override { }
    int GetScreenDotsPerInch() override { return m_DotsPerInch; }

    int m_DotsPerInch;
};

// The first row, from the top, with a dark pixel.
int FirstInkedRow(std::vector<uint32_t> const& pixels, int width)
{
    // Looking at the lowest byte is enough because the callers draw black on white, where the
    // channels darken together. The pixels lie row after row, so index 100 at width 48 gives row
    // 2.
    for (size_t i = 0; i < pixels.size(); ++i)
        if ((pixels[i] & 0xFF) < 128)
            return static_cast<int>(i) / width;
    // No ink gives -1. The placement test must rule this out first, since -1 for one target and 0
    // for the other would also differ by one.
    return -1;
}

}

TEST(SysFontPlacement, TheEnginesFontsAreSizedAtTheScreensResolution)
{
    // A point is 1/72 inch, so the height in pixels is points x dots per inch / 72: 12 x 120 / 72
    // = 20, and 8 x 144 / 72 = 16.
    struct Case {
        int m_DotsPerInch;
        int m_Points;
        int m_Pixels;
    } const cases[] = { { 96, 12, 16 }, { 120, 12, 20 }, { 144, 8, 16 } };
    for (Case const& c : cases) {
        ResolutionHost host(c.m_DotsPerInch);
        EXPECT_EQ(SysFont(&host, "DejaVu Sans", c.m_Points, 0, false, false, false).GetPixelHeight(), c.m_Pixels)
            << c.m_DotsPerInch;
    }
    // The resource manager's fonts keep 96 dots per inch.
    EXPECT_EQ(SysFont("DejaVu Sans", 12, false, false, false).GetPixelHeight(), 16);
}

TEST(SysFontPlacement, TextOnADisplayImageLiesOnePixelLower)
{
    UseOffscreenVideo();
    TestDisplay display(64, 32, TestMode::Windowed8888);
    ASSERT_EQ(display.InitResult(), DDInterface::RESULT_OK);
    SysFont font("DejaVu Sans", 12, false, false, false);
    int const width = 48;
    int const height = 28;
    std::vector<uint32_t> const white(static_cast<size_t>(width) * height, 0xFFFFFFFFu);

    MemoryImage memory;
    memory.SetBits(white.data(), width, height, true);
    std::unique_ptr<DDImage> screen = display.MakeImage(width, height, white.data());
    std::vector<int> rows;
    // Font, text, position and white background are the same for both targets, which leaves the
    // kind of image as the difference. The list order matters: rows[0] is the memory image and
    // rows[1] the display image.
    for (MemoryImage* target : { &memory, static_cast<MemoryImage*>(screen.get()) }) {
        Graphics graphics(target);
        font.DrawString(&graphics, 2, font.GetAscent() + 2, "T", Color::Black, Rect(0, 0, width, height));
        uint32_t const* bits = target->GetBits();
        rows.push_back(FirstInkedRow(std::vector<uint32_t>(bits, bits + width * height), width));
    }
    ASSERT_GE(rows[0], 0);
    EXPECT_EQ(rows[1], rows[0] + 1);
}
