/*
 * Checks which drawing primitive a Graphics context picks, and with which coordinates, by pointing
 * it at an image that stores calls and paints nothing. A test sets scale, translation, colour or
 * clip on the context, draws, and then reads the stored calls in the order they arrived. Images
 * passed as sources supply a size, since the recorder ignores the source pointer. The line
 * clipping and state stack tests read results from the context instead.
 */
#include "engine/graphics/AffineTransform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// An image that records the operations the drawing context hands it.
class RecordingImage : public Image {
public:
    // Sets the base class members directly, because a new context takes its first clip rectangle
    // from them.
    RecordingImage(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }

    // One shape serves all primitives, so some fields stay empty: fills and outlines have no
    // source, blt and mirror keep a position with size 0, and bltf and rotated leave m_Rect at its
    // default because their fractional position isn't stored.
    struct Call {
        std::string m_Name;
        Rect m_Rect;
        Rect m_Source;
        Color m_Color;
    };

    void FillRect(Rect const& rect, Color const& color, int) override
    {
        m_Calls.push_back({ "fill", rect, {}, color });
    }
    void DrawRect(Rect const& rect, Color const& color, int) override
    {
        m_Calls.push_back({ "rect", rect, {}, color });
    }
    void Blt(Image*, int x, int y, Rect const& srcRect, Color const& color, int) override
    {
        m_Calls.push_back({ "blt", Rect(x, y, 0, 0), srcRect, color });
    }
    void BltMirror(Image*, int x, int y, Rect const& srcRect, Color const& color, int) override
    {
        m_Calls.push_back({ "mirror", Rect(x, y, 0, 0), srcRect, color });
    }
    void StretchBlt(
        Image*, Rect const& destRect, Rect const& srcRect, Rect const&, Color const& color, int, bool) override
    {
        m_Calls.push_back({ "stretch", destRect, srcRect, color });
    }
    void BltF(Image*, float, float, Rect const& srcRect, Rect const&, Color const& color, int) override
    {
        m_Calls.push_back({ "bltf", {}, srcRect, color });
    }
    void BltRotated(
        Image*, float, float, Rect const& srcRect, Rect const&, Color const& color, int, double, float, float) override
    {
        m_Calls.push_back({ "rotated", {}, srcRect, color });
    }

    std::vector<Call> m_Calls;
};

std::vector<std::string> Names(RecordingImage const& image)
{
    std::vector<std::string> names;
    for (auto const& call : image.m_Calls)
        names.push_back(call.m_Name);
    return names;
}

}

TEST(Graphics, ANewContextClipsToItsTargetAndDrawsHarmlesslyWithoutOne)
{
    RecordingImage target(30, 20);
    Graphics graphics(&target);
    EXPECT_EQ(graphics.m_ClipRect, Rect(0, 0, 30, 20));
    EXPECT_EQ(graphics.m_Color, Color(0, 0, 0, 255));

    // Without a target the context points at a shared static image instead of null, so the fill
    // below still has an object to draw on. That call has no assertion; returning is enough.
    Graphics none;
    EXPECT_EQ(none.m_DestImage, &Graphics::s_NoTargetImage);
    none.FillRect(0, 0, 10, 10);
}

TEST(Graphics, OnlyAnExactScaleOfOneIsUnscaled)
{
    RecordingImage target(100, 100);
    RecordingImage source(10, 10);
    Graphics graphics(&target);
    graphics.DrawImage(&source, 5, 5);
    // Close enough to 1 that a comparison with a tolerance would call it unscaled; the expected
    // stretch shows the comparison is exact.
    graphics.m_ScaleX = 0.9999f;
    graphics.DrawImage(&source, 5, 5);
    graphics.DrawImageF(&source, 5, 5, Rect(0, 0, 10, 10));
    graphics.DrawImageRotated(&source, 5, 5, 1.0);
    EXPECT_EQ(Names(target), (std::vector<std::string>{ "blt", "stretch", "bltf", "rotated" }));
}

TEST(Graphics, PositionsAreTruncatedTowardZero)
{
    RecordingImage target(100, 100);
    RecordingImage source(10, 10);
    Graphics graphics(&target);
    graphics.m_TransX = 0.5f;
    graphics.m_TransY = 0.5f;
    // -1 + 0.5 is -0.5, which truncates to 0; rounding down would give -1.
    graphics.DrawImage(&source, -1, -1);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_Rect.m_X, 0);
    EXPECT_EQ(target.m_Calls[0].m_Source, Rect(0, 0, 10, 10));
}

TEST(Graphics, TransparentColourSkipsFillsButNotTintedImages)
{
    RecordingImage target(100, 100);
    RecordingImage source(10, 10);
    Graphics graphics(&target);
    graphics.SetColor(Color(255, 0, 0, 0));
    graphics.FillRect(0, 0, 5, 5);
    graphics.DrawRect(0, 0, 5, 5);
    // A tinted image hands the colour on to the target, alpha 0 included. The fill and the outline
    // stop before the target, so the blt is the first recorded call.
    graphics.SetTintImages(true);
    graphics.DrawImage(&source, 0, 0);
    ASSERT_EQ(Names(target), (std::vector<std::string>{ "blt" }));
    EXPECT_EQ(target.m_Calls[0].m_Color, Color(255, 0, 0, 0));
}

TEST(Graphics, DrawRectBecomesFourFillsWhenItCrossesTheClip)
{
    RecordingImage target(100, 100);
    Graphics graphics(&target);
    // Width 10 and height 5 outline 11 x 6 pixels, since the far edges lie at x 10 and y 5. All of
    // it is inside the 100 x 100 clip, so the target gets a single call.
    graphics.DrawRect(0, 0, 10, 5);
    ASSERT_EQ(Names(target), (std::vector<std::string>{ "rect" }));
    EXPECT_EQ(target.m_Calls[0].m_Rect, Rect(0, 0, 10, 5));

    // The outline's bottom row lies outside the clip: 11 x 1 at the top and at
    // y 5 (cut away), 1 x 4 at x 0 and at x 10 from y 1.
    target.m_Calls.clear();
    graphics.ClipRect(0, 0, 11, 5);
    graphics.DrawRect(0, 0, 10, 5);
    ASSERT_EQ(Names(target), (std::vector<std::string>{ "fill", "fill", "fill", "fill" }));
    EXPECT_EQ(target.m_Calls[0].m_Rect, Rect(0, 0, 11, 1));
    EXPECT_EQ(target.m_Calls[1].m_Rect, Rect(0, 5, 11, 0));
    EXPECT_EQ(target.m_Calls[2].m_Rect, Rect(0, 1, 1, 4));
    EXPECT_EQ(target.m_Calls[3].m_Rect, Rect(10, 1, 1, 4));
}

TEST(Graphics, ClipLineMovesEndPointsOntoTheLastPixel)
{
    RecordingImage target(40, 40);
    Graphics graphics(&target);
    // ClipLine changes its arguments in place and may swap the ends: this line runs right to left
    // but comes back left to right, with -20 moved to 0 and 50 moved to 39, the last of 40
    // columns.
    double x1 = 50, y1 = 10, x2 = -20, y2 = 10;
    ASSERT_TRUE(graphics.ClipLine(x1, y1, x2, y2));
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(y1, 10);
    EXPECT_DOUBLE_EQ(x2, 39);
    EXPECT_DOUBLE_EQ(y2, 10);

    double a = -5, b = -5, c = -1, d = 30;
    EXPECT_FALSE(graphics.ClipLine(a, b, c, d));

    // Both axes: the result runs from top to bottom, cut on the last row and column.
    struct Case {
        double m_In[4];
        bool m_Visible;
        double m_Out[4];
    };
    // From (10, 30) to (30, 50) x and y grow alike, so row 39 is reached after 9 steps at x 19.
    // From (30, -10) to (10, 10) x falls by 1 per row, so row 0 is met at x 20. The last line
    // starts at row 45, already past row 39.
    for (Case const& line : {
             Case{ { -10, -10, 50, 50 }, true, { 0, 0, 39, 39 } },
             Case{ { 5, 50, 5, -20 }, true, { 5, 0, 5, 39 } },
             Case{ { 10, 30, 30, 50 }, true, { 10, 30, 19, 39 } },
             Case{ { 30, -10, 10, 10 }, true, { 20, 0, 10, 10 } },
             Case{ { 0, 45, 30, 60 }, false, {} },
         }) {
        double p[4] = { line.m_In[0], line.m_In[1], line.m_In[2], line.m_In[3] };
        ASSERT_EQ(graphics.ClipLine(p[0], p[1], p[2], p[3]), line.m_Visible) << line.m_In[0] << "," << line.m_In[1];
        if (!line.m_Visible)
            continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(p[i], line.m_Out[i]) << line.m_In[0] << "," << line.m_In[1] << " [" << i << "]";
    }
}

TEST(Graphics, SmallBoxDrawsOnlyItsCorners)
{
    RecordingImage target(100, 100);
    RecordingImage source(30, 30);
    Graphics graphics(&target);
    // Each corner is a third of the source, 10 x 10. The destination is only 10 wide, so the right
    // corners start at 0 + 10 - 10 = 0, on top of the left ones, and nothing is left for edges or
    // centre.
    graphics.DrawImageBox(Rect(0, 0, 30, 30), Rect(0, 0, 10, 10), &source);
    ASSERT_EQ(Names(target), (std::vector<std::string>{ "blt", "blt", "blt", "blt" }));
    for (auto const& call : target.m_Calls) {
        EXPECT_EQ(call.m_Rect.m_X, 0);
        EXPECT_EQ(call.m_Source.m_Width, 10);
    }
}

TEST(Graphics, BoxTilesEdgesAndCentreInsideTheDestination)
{
    RecordingImage target(100, 100);
    RecordingImage source(9, 9);
    Graphics graphics(&target);
    graphics.DrawImageBox(Rect(0, 0, 9, 9), Rect(10, 10, 14, 14), &source);
    // Corners 3 x 3; the 8-pixel middle needs 3 tiles of 3 each way, the last cut to 2.
    int pixels = 0;
    // The pieces are drawn unscaled, so their source areas add up to the destination: corners 36,
    // edges 4 x 3 x 8 = 96, centre 64, together 196. The sum doesn't check where they land.
    for (auto const& call : target.m_Calls)
        pixels += call.m_Source.m_Width * call.m_Source.m_Height;
    EXPECT_EQ(pixels, 14 * 14);
}

TEST(Graphics, StateStackRestoresAndIgnoresAnExtraPop)
{
    RecordingImage target(10, 10);
    Graphics graphics(&target);
    // Nothing has been pushed yet, so this pop must leave the state alone.
    graphics.PopState();
    EXPECT_EQ(graphics.m_Color, Color(0, 0, 0, 255));
    graphics.PushState();
    graphics.SetColor(Color(1, 2, 3, 4));
    graphics.Translate(5, 6);
    graphics.PopState();
    EXPECT_EQ(graphics.m_Color, Color(0, 0, 0, 255));
    EXPECT_EQ(graphics.m_TransX, 0.0f);
}

TEST(Graphics, TransformsBecomePlainMirroredStretchedOrRotatedDraws)
{
    RecordingImage target(100, 100);
    RecordingImage source(10, 10);
    Graphics graphics(&target);
    Rect src(0, 0, 10, 10);

    AffineTransform translate;
    translate.Translate(3, 4);
    graphics.DrawImageTransformed(&source, translate, src, 20, 20);
    AffineTransform mirror;
    mirror.Scale(-1, 1);
    graphics.DrawImageTransformed(&source, mirror, src, 20, 20);
    AffineTransform stretch;
    stretch.Scale(2, 2);
    // Scaled by 2 the image is 20 x 20, and centred on 20 it starts at 20 - 10 = 10.
    graphics.DrawImageTransformed(&source, stretch, src, 20, 20);
    AffineTransform rotate;
    rotate.Rotate(0.5f);
    graphics.DrawImageTransformed(&source, rotate, src, 20, 20);
    EXPECT_EQ(Names(target), (std::vector<std::string>{ "blt", "mirror", "stretch", "rotated" }));
    // Translation only: 3 + 20 - 5 + 0.5 truncated.
    EXPECT_EQ(target.m_Calls[0].m_Rect.m_X, 18);
    EXPECT_EQ(target.m_Calls[2].m_Rect, Rect(10, 10, 20, 20));
}
