// The renderer on llvmpipe: uploads and read-backs of each texel format, the
// drawing operations on the 3D target against their software results, and
// what a failing call does to the display.
#include "tests/support/TestDisplay.h"

#include "engine/graphics/AffineTransform.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Matrix3x3.h"
#include "engine/graphics/TriangleVertex.h"
#include "engine/graphics/d3d/TextureData.h"
#include "platform/gl/GLContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Tries to create a headless context; on failure the reason goes into the skip message.
bool HaveGL(std::string& reason)
{
    return plat::GLContext::CreateHeadless(reason) != nullptr;
}

// An image of w x h whose pixels follow a rule of x and y.
std::unique_ptr<DDImage> PatternImage(TestDisplay& test, int width, int height, uint32_t alpha = 0xFF)
{
    // Red grows with x and green with y, so a shifted, mirrored or swapped result differs. At
    // width 40 the last column has red 39 * 255 / 40 = 248.
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] = alpha << 24 | static_cast<uint32_t>(x * 255 / width) << 16
                | static_cast<uint32_t>(y * 255 / height) << 8 | 0x40;
    return test.MakeImage(width, height, pixels.data());
}

// An opaque checkerboard of single texels: a filtered sample placed a fraction
// of a texel off shows at once.
std::unique_ptr<DDImage> CheckerImage(TestDisplay& test, int width, int height)
{
    // The two greys are 192 apart, so a filtered sample a tenth of a texel off along one axis
    // changes a channel by about 19.
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] = (x + y) % 2 ? 0xFFE0E0E0u : 0xFF202020u;
    return test.MakeImage(width, height, pixels.data());
}

// The largest channel difference between two pixels (alpha left out).
int ChannelDifference(uint32_t a, uint32_t b)
{
    // Goes through blue, green and red and keeps the maximum, not the sum: 0x102030 against
    // 0x10233F differs by 0, 3 and 15, which gives 15.
    int largest = 0;
    for (int shift = 0; shift < 24; shift += 8)
        largest = std::max(
            largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

// Gives each test its own display with a working 3D target. A skip or a fatal failure in SetUp
// keeps the test body from running, so the bodies can use m_Test and Renderer() without checking
// them.
class D3DRendererTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, ahead of any display being created.
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    void SetUp() override
    {
        std::string reason;
        if (!HaveGL(reason))
            GTEST_SKIP() << "no OpenGL here: " << reason;
        // A new display per test keeps one test's drawing, or the error state that another
        // provokes, out of the next.
        m_Test = std::make_unique<TestDisplay>(kWidth, kHeight, TestMode::Windowed8888, true);
        ASSERT_EQ(m_Test->InitResult(), DDInterface::RESULT_OK) << m_Test->Display().m_ErrorString;
        ASSERT_TRUE(m_Test->Screen().Check3D());
    }

    // Dereferences the display's 3D interface, so it may be called only after the checks in SetUp
    // have passed.
    D3DInterface& Renderer() { return *m_Test->Display().m_D3DInterface; }

    // The 3D target's pixels after the scene.
    std::vector<uint32_t> Frame()
    {
        // The buffer starts as zeros and a failed read is only an EXPECT, so the caller still gets
        // a full-sized frame. The last argument is the row pitch in bytes.
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
        EXPECT_TRUE(Renderer().ReadTarget(0, 0, kWidth, kHeight, pixels.data(), kWidth * 4));
        return pixels;
    }

    std::unique_ptr<TestDisplay> m_Test;
};

TEST_F(D3DRendererTest, UploadsAndReadsBackEachFormatWithEdgePadding)
{
    // Each case sets texture options and a pixel alpha, then names the format expected from them
    // and the bits of a pixel that survive the round trip.
    struct Case {
        char const* m_Name;
        uint32_t m_Options;
        uint32_t m_Alpha;
        TextureFormat m_Format;
        uint32_t m_Mask;
    };
    // The read-back keeps what each format holds of a pixel.
    Case const cases[] = {
        { "opaque to 5-6-5", 0, 0xFF, TEXTURE_FORMAT_R5G6B5, 0xFFF8FCF8 },
        { "opaque kept at 8 bits", TEXTURE_KEEP_A8R8G8B8, 0xFF, TEXTURE_FORMAT_A8R8G8B8, 0xFFFFFFFF },
        { "alpha at 8 bits", 0, 0x80, TEXTURE_FORMAT_A8R8G8B8, 0xFFFFFFFF },
        { "alpha at 4 bits", TEXTURE_PREFER_A4R4G4B4, 0x88, TEXTURE_FORMAT_A4R4G4B4, 0xFFF0F0F0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // 63 is one short of a power of two, so the 64-texel texture has a spare column and row
        // next to the image.
        auto image = PatternImage(*m_Test, 63, 63, c.m_Alpha);
        // Set before the texture is created, because the options affect which format is chosen.
        image->m_TextureFlags = c.m_Options;
        // A copy, since the image's own bits are wiped below and then refilled from the texture.
        std::vector<uint32_t> original(image->GetBits(), image->GetBits() + 63 * 63);
        ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
        TextureData const& data = *image->m_TextureData;
        EXPECT_EQ(data.m_PixelFormat, c.m_Format);
        ASSERT_EQ(data.m_Textures.size(), 1u);
        EXPECT_EQ(data.m_Textures[0].m_Width, 64);

        // Zeroing the bits makes the comparison depend on what the texture returns.
        std::fill(image->m_Bits.get(), image->m_Bits.get() + 63 * 63, 0u);
        ASSERT_TRUE(Renderer().RecoverBits(image.get()));
        // In 5-6-5 a red of 0x7F comes back as 0x78, its lost low bits being zero. The 4-bit case
        // masks colours to their high nibble but expects alpha 0x88 back whole.
        for (size_t i = 0; i < original.size(); ++i)
            ASSERT_EQ(image->m_Bits[i], original[i] & c.m_Mask) << "pixel " << i;
    }
}

TEST_F(D3DRendererTest, AChangedPixelIsUploadedIntoTheSameTextures)
{
    // Large enough to be cut into several textures, as the size check below requires.
    auto image = PatternImage(*m_Test, 300, 70);
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    std::vector<plat::GLTexture> before;
    for (TexturePiece const& piece : image->m_TextureData->m_Textures)
        before.push_back(piece.m_Texture);
    ASSERT_GT(before.size(), 1u);

    // Index 299 is the last pixel of the first row, at the image's right edge.
    image->GetBits()[299] = 0xFF123456;
    // Raises the image's change count above the one stored with its texture, so the next call
    // uploads again.
    image->MarkBitsChanged();
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    std::vector<plat::GLTexture> after;
    for (TexturePiece const& piece : image->m_TextureData->m_Textures)
        after.push_back(piece.m_Texture);
    // The same texture handles in the same order show that the pieces were refilled, not
    // recreated.
    EXPECT_EQ(after, before);
    // Equal counts mean that the texture holds the image's current bits.
    EXPECT_EQ(image->m_TextureData->m_BitsChangedCount, image->m_BitsChangedCount);

    std::fill(image->m_Bits.get(), image->m_Bits.get() + 300 * 70, 0u);
    ASSERT_TRUE(Renderer().RecoverBits(image.get()));
    // No keep option is set, so the opaque image went to 5-6-5: 0xFF123456 comes back as
    // 0xFF103450.
    EXPECT_EQ(image->m_Bits[299], 0xFF123456u & 0xFFF8FCF8u);
}

TEST_F(D3DRendererTest, BltCornersLandOnWholePixels)
{
    // A 32 x 16 blit at (10, 20) covers exactly x 10..41 and y 20..35.
    std::vector<uint32_t> white(32 * 16, 0xFFFFFFFF);
    auto image = m_Test->MakeImage(32, 16, white.data());
    m_Test->Screen().Blt(image.get(), 10, 20, Rect(0, 0, 32, 16), Color::White, DRAWMODE_NORMAL);
    auto frame = Frame();
    // Alpha is masked off, so the checks depend on colour alone.
    auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF; };
    EXPECT_EQ(at(10, 20), 0xFFFFFFu);
    EXPECT_EQ(at(41, 35), 0xFFFFFFu);
    // These four points lie one pixel beyond the left, right, top and bottom edges, where the
    // target must still be black.
    EXPECT_EQ(at(9, 20), 0u);
    EXPECT_EQ(at(42, 20), 0u);
    EXPECT_EQ(at(10, 19), 0u);
    EXPECT_EQ(at(10, 36), 0u);
}

// Every drawing operation, drawn once on the 3D target and once in software
// on a memory image over the same background.
TEST_F(D3DRendererTest, OperationsMatchTheirSoftwareResults)
{
    auto background = PatternImage(*m_Test, kWidth, kHeight);
    // An alpha of 0xC0 makes normal drawing blend with the background, so the blending is compared
    // as well.
    auto sprite = PatternImage(*m_Test, 40, 30, 0xC0);
    auto opaque = PatternImage(*m_Test, 24, 24);
    auto checker = CheckerImage(*m_Test, 32, 24);
    // 8 bits a channel, as the software path draws.
    for (DDImage* image : { background.get(), sprite.get(), opaque.get(), checker.get() })
        image->m_TextureFlags = TEXTURE_KEEP_A8R8G8B8;
    // Columns 4 to 91 and rows 4 to 59, a border of 4 pixels on each side.
    Rect const clip(4, 4, kWidth - 8, kHeight - 8);
    struct Case {
        char const* m_Name;
        // Takes the common Image base, so one function draws on both the 3D screen and the memory
        // image.
        std::function<void(Image&)> m_Draw;
        // Largest channel difference and share of pixels past 4 allowed.
        int m_Largest;
        // The frame has 96 * 64 = 6144 pixels, so a share of 0.03 allows 184 of them past 4, and
        // 0.0 allows none. Where the largest difference is 255, the share is the only effective
        // limit.
        double m_Share;
    };
    Case const cases[] = {
        { "fill", [&](Image& t) { t.FillRect(Rect(5, 6, 30, 20), Color(200, 40, 90, 128), DRAWMODE_NORMAL); }, 2, 0.0 },
        { "blit", [&](Image& t) { t.Blt(sprite.get(), 7, 9, Rect(0, 0, 40, 30), Color::White, DRAWMODE_NORMAL); }, 2,
            0.0 },
        { "tinted blit",
            [&](Image& t) { t.Blt(sprite.get(), 7, 9, Rect(3, 2, 30, 20), Color(255, 128, 64, 200), DRAWMODE_NORMAL); },
            3, 0.0 },
        { "additive blit",
            [&](Image& t) { t.Blt(opaque.get(), 50, 20, Rect(0, 0, 24, 24), Color::White, DRAWMODE_ADDITIVE); }, 2,
            0.0 },
        { "mirrored blit",
            [&](Image& t) { t.BltMirror(opaque.get(), 50, 20, Rect(0, 0, 24, 24), Color::White, DRAWMODE_NORMAL); }, 2,
            0.0 },
        { "line", [&](Image& t) { t.DrawLine(3, 50, 80, 10, Color(255, 255, 0), DRAWMODE_NORMAL); }, 255, 0.03 },
        // Steps of 1/2 and 3/4 a pixel land on texel edges exactly, so a
        // nearest sample taken at a pixel's centre instead of its corner
        // reads the next row.
        { "nearest stretch",
            [&](Image& t) {
                // The final true selects nearest sampling. 40 x 30 texels spread over 80 x 40
                // pixels give the steps of 1/2 and 3/4.
                t.StretchBlt(
                    sprite.get(), Rect(8, 6, 80, 40), Rect(0, 0, 40, 30), clip, Color::White, DRAWMODE_NORMAL, true);
            },
            2, 0.0 },
        { "mirrored nearest stretch",
            [&](Image& t) {
                t.StretchBltMirror(
                    sprite.get(), Rect(8, 6, 80, 40), Rect(0, 0, 40, 30), clip, Color::White, DRAWMODE_NORMAL, true);
            },
            2, 0.0 },
        { "filtered stretch",
            [&](Image& t) {
                // 32 x 24 texels over 70 x 50 pixels give uneven steps, so the samples blend
                // neighbouring light and dark texels in changing proportions.
                t.StretchBlt(
                    checker.get(), Rect(8, 6, 70, 50), Rect(0, 0, 32, 24), clip, Color::White, DRAWMODE_NORMAL, false);
            },
            4, 0.0 },
        { "rotated blit",
            [&](Image& t) {
                // The angle is followed by the centre of rotation within the source; (20, 15) is
                // the middle of the 40 x 30 sprite.
                t.BltRotated(
                    sprite.get(), 30, 12, Rect(0, 0, 40, 30), clip, Color::White, DRAWMODE_NORMAL, 0.3, 20, 15);
            },
            // The software blit leaves out the one-pixel rim whose texels
            // reach past the source rect; GL draws it.
            255, 0.03 },
        { "rotated checkerboard",
            [&](Image& t) {
                t.BltRotated(
                    checker.get(), 30, 12, Rect(0, 0, 32, 24), clip, Color::White, DRAWMODE_NORMAL, 0.3, 16, 12);
            },
            255, 0.03 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        DDImage& screen = m_Test->Screen();
        // Covers the whole screen with an opaque image, so nothing of the previous case remains.
        screen.Blt(background.get(), 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DRAWMODE_NORMAL);
        c.m_Draw(screen);
        auto frame = Frame();

        MemoryImage software(m_Test.get());
        // The software image starts from the same background pixels, so any difference comes from
        // the operation or from how the background was drawn.
        software.SetBits(background->GetBits(), kWidth, kHeight, true);
        c.m_Draw(software);
        ARGB const* expected = software.GetBits();
        int largest = 0;
        int past = 0;
        for (size_t i = 0; i < frame.size(); ++i) {
            int difference = ChannelDifference(frame[i], expected[i]);
            largest = std::max(largest, difference);
            // The count uses the fixed threshold of 4, not the case's own largest difference.
            past += difference > 4 ? 1 : 0;
        }
        EXPECT_LE(largest, c.m_Largest);
        EXPECT_LE(past, static_cast<int>(c.m_Share * static_cast<double>(frame.size())));
    }
}

TEST_F(D3DRendererTest, ClippedStretchesAndTurnsShareOneDrawCall)
{
    auto sprite = PatternImage(*m_Test, 40, 30, 0xC0);
    DDImage& screen = m_Test->Screen();
    Rect const clip(0, 0, kWidth, kHeight);
    // Upload first, so the scene holds only the drawing.
    screen.Blt(sprite.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // Ends the scene here, so the upload blit's draw call is already in the count taken next.
    Renderer().Flush();
    uint64_t before = Renderer().GetDevice()->GetDrawCalls();
    // Three narrow stretches start at x 4, 24 and 44. With the rotated blit that follows they use
    // one texture and one draw mode, so they can share a batch.
    for (int i = 0; i < 3; ++i)
        screen.StretchBlt(
            sprite.get(), Rect(4 + i * 20, 4, 17, 50), Rect(0, 0, 40, 30), clip, Color::White, DRAWMODE_NORMAL, false);
    screen.BltRotated(sprite.get(), 60, 20, Rect(0, 0, 40, 30), clip, Color::White, DRAWMODE_NORMAL, 0.7, 20, 15);
    // Sends the pending batch, so that its draw call shows in the counter.
    Renderer().Flush();
    EXPECT_EQ(Renderer().GetDevice()->GetDrawCalls() - before, 1u);
}

TEST_F(D3DRendererTest, AdditiveFillAddsTheColourWeightedByItsAlpha)
{
    // The memory image has no additive fill to compare with.
    m_Test->Screen().FillRect(Rect(0, 0, 8, 8), Color(0, 0, 100), DRAWMODE_NORMAL);
    // Alpha 128 is about half, so the fill adds 50, 20 and 100. Over blue 100 that makes 50, 20,
    // 200, which is 0x3214C8; the check allows 1 for rounding.
    m_Test->Screen().FillRect(Rect(2, 2, 4, 4), Color(100, 40, 200, 128), DRAWMODE_ADDITIVE);
    auto frame = Frame();
    EXPECT_LE(ChannelDifference(frame[static_cast<size_t>(3 * kWidth + 3)], 0x3214C8), 1);
    // Pixel (1, 1) lies outside the second rectangle and keeps the plain blue of 100.
    EXPECT_EQ(frame[static_cast<size_t>(1 * kWidth + 1)] & 0xFFFFFF, 100u);
}

TEST_F(D3DRendererTest, ARendererErrorTurnsThe3DPathOff)
{
    m_Test->Screen().FillRect(Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL);
    // Reports a made-up failure directly, without a failing GL call. True means that the code was
    // taken as an error, also the second time.
    EXPECT_TRUE(Renderer().CheckDXError(DDERR_SURFACELOST, "DrawPrimitive (Rect)"));
    EXPECT_TRUE(Renderer().CheckDXError(DDERR_SURFACELOST, "DrawPrimitive (Rect)"));
    // The error takes effect at the display here: the redraw reports failure and the 3D flag is
    // off afterwards.
    EXPECT_FALSE(m_Test->Display().Redraw());
    EXPECT_FALSE(m_Test->Display().m_Is3D);
    // The stored text changes once for a failure that repeats.
    ASSERT_EQ(m_Test->m_RendererErrors.size(), 1u);
    // The recorded text joins the name of the operation and the name of the error code.
    EXPECT_EQ(m_Test->m_RendererErrors[0], "DrawPrimitive (Rect): DDERR_SURFACELOST");
}

TEST_F(D3DRendererTest, CoverageSpansLeaveTheCallersArray)
{
    // A span is row, first column and width: row 10 covers columns 5 to 10, and row 11 covers 4 to
    // 11.
    Span spans[2] = { { 10, 5, 6 }, { 11, 4, 8 } };
    // Full coverage everywhere in a 20 x 20 area, so the spans must come out in the plain fill
    // colour.
    std::vector<uint8_t> coverage(20 * 20, 255);
    m_Test->Screen().FillSpansWithCoverage(spans, 2, Color(255, 0, 0), DRAWMODE_NORMAL, coverage.data(), 0, 0, 20, 20);
    // The caller's spans must keep their values after the drawing, so the same array can be used
    // again.
    EXPECT_EQ(spans[0].m_X, 5);
    EXPECT_EQ(spans[1].m_Y, 11);
    auto frame = Frame();
    EXPECT_LE(ChannelDifference(frame[static_cast<size_t>(10 * kWidth + 5)], 0xFF0000u), 2);
    // Column 11 is the last of the second span, 4 + 8 - 1.
    EXPECT_LE(ChannelDifference(frame[static_cast<size_t>(11 * kWidth + 11)], 0xFF0000u), 2);
    // Column 4 is just left of the first span and must stay black.
    EXPECT_EQ(frame[static_cast<size_t>(10 * kWidth + 4)] & 0xFFFFFF, 0u);
}

}
