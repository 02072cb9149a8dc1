/*
 * Draws and measures text with ImageFont over a tiny glyph sheet, and compares pixels, rectangles
 * and widths with a golden image, worked numbers or a freshly made font. A font picks its active
 * layers by point size and tags, and each active layer with a glyph for a character queues its own
 * rectangle. Tags, point size and remembered layouts are state of the font object, so the order of
 * steps within a test matters.
 */
#include "engine/fonts/ImageFont.h"

#include "engine/fonts/FontData.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "tests/support/FakeResourceHost.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Engine;

namespace {

// A glyph sheet of three glyphs: A (5 x 7) and V (5 x 7) with opaque and
// half-transparent pixels, and a 2 x 2 dot.
void WriteGlyphSheet(std::string const& path)
{
    // Columns 0 to 4 hold A, 5 to 9 V, and 10 to 11 the dot in the last two rows. The image maps
    // in the descriptors name these same rectangles, so sheet and rectangles must change together.
    char const* rows[7] = {
        "..#..#...#  ",
        ".#+#.#...#  ",
        ".#.#.#...#  ",
        "#+++#+#.#+  ",
        "#...#.#.#.  ",
        "#...#.+#+.##",
        "#...#..#..##",
    };
    ImageLib::Image sheet(12, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 12; ++x) {
            char c = rows[y][x];
            sheet.GetBits()[y * 12 + x] = c == '#' ? 0xFFFFFFFF : c == '+' ? 0x80FFFFFF : 0;
        }
    }
    EXPECT_TRUE(ImageLib::WritePNG(path.c_str(), &sheet));
}

// A main layer with kerning, spacing and a colour add, and a shadow layer under it.
std::string const kDescriptor = "SetDefaultPointSize 10;\n"
                                "CreateLayer Main;\n"
                                "LayerSetImage Main 'sheet.png';\n"
                                "LayerSetAscent Main 7;\n"
                                "LayerSetImageMap Main ('A' 'V' '.') ((0 0 5 7) (5 0 5 7) (10 5 2 2));\n"
                                "LayerSetCharWidths Main ('A' 'V' '.') (6 6 3);\n"
                                "LayerSetCharOffsets Main ('.') ((0 5));\n"
                                "LayerSetKerningPairs Main ('AV' 'VA') (-2 -1);\n"
                                "LayerSetSpacing Main 1;\n"
                                "LayerSetColorAdd Main (0 0 0.5 0);\n"
                                "CreateLayerFrom Shadow Main;\n"
                                "LayerSetColorMult Shadow (0 0 0 0.5);\n"
                                "LayerSetColorAdd Shadow (0 0 0 0);\n"
                                "LayerSetOffset Shadow (1 1);\n"
                                "LayerSetBaseOrder Shadow -1;\n";

}

class ImageFontTests : public testing::Test {
protected:
    // The descriptors name sheet.png, so the sheet has to be there before a test makes its first
    // font.
    void SetUp() override { WriteGlyphSheet(m_Scratch.Path("sheet.png")); }

    // A font of the descriptor, written beside the glyph sheet.
    std::unique_ptr<ImageFont> MakeFont(std::string const& descriptor)
    {
        auto font = std::make_unique<ImageFont>(&m_Host, m_Scratch.Write("font.txt", descriptor));
        EXPECT_TRUE(font->m_FontData->m_Initialized) << font->m_FontData->m_Error;
        return font;
    }

    Testing::ScratchFolder m_Scratch;
    Testing::FakeResourceHost m_Host;
};

TEST_F(ImageFontTests, DrawsKerningLayersAndColoursAsTheGoldenImage)
{
    auto font = MakeFont(kDescriptor);
    MemoryImage target;
    target.Create(32, 12);
    Graphics graphics(&target);
    graphics.SetColor(Color(60, 60, 60));
    // The grey ground lets the half-transparent pixels and the black shadow show.
    graphics.FillRect(0, 0, 32, 12);
    int width = 0;
    // The string has both kerning pairs and a dot without any. Its advances are 6 - 2 + 1, 6 - 1 +
    // 1, 6 + 1, 3 + 1 and 6, together 28; from x 2 it ends at 30 and fits the 32 pixels, shadow
    // included.
    font->DrawStringEx(&graphics, 2, 9, "AVA.V", Color(255, 0, 0), Rect(0, 0, 32, 12), nullptr, &width);
    EXPECT_EQ(width, font->StringWidth("AVA.V"));
    EXPECT_EQ(graphics.GetColor(), Color(60, 60, 60)); // the context's colour is restored
    EXPECT_FALSE(graphics.GetTintImages());

    EXPECT_TRUE(Testing::MatchesGolden(*Testing::CaptureImage(target), "fonts/golden_kerning_layers.png"));
}

TEST_F(ImageFontTests, MeasuresWithKerningAndSpacingBetweenCharacters)
{
    auto font = MakeFont(kDescriptor);
    EXPECT_EQ(font->StringWidth(""), 0);
    EXPECT_EQ(font->CharWidth('A'), 6);
    // A, then V after A: 6 + (-2 + 1); the last character gets no kerning.
    EXPECT_EQ(font->CharWidthKern('V', 'A'), 5);
    EXPECT_EQ(font->StringWidth("AV"), 11);
    // Between V and A the kerning of -1 and the spacing of 1 cancel out, which leaves the plain 6.
    EXPECT_EQ(font->StringWidth("AVA"), 11 + 6);
    EXPECT_EQ(font->GetAscent(), 7);
    EXPECT_EQ(font->GetHeight(), 7);

    MemoryImage target;
    target.Create(64, 16);
    Graphics graphics(&target);
    std::vector<Rect> rects;
    // Starting at -1 shows that an empty string still writes its width.
    int width = -1;
    font->DrawStringEx(&graphics, 10, 12, "", Color::White, Rect(), &rects, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());

    // Every glyph is queued once per layer, the shadow one pixel right and down.
    font->DrawStringEx(&graphics, 10, 12, "AV", Color::White, Rect(), &rects, &width);
    ASSERT_EQ(rects.size(), 4u);
    // The y passed in is the baseline: 12 minus the ascent of 7 gives the top at 5. Main comes
    // before Shadow in this list, although Shadow has the lower base order.
    EXPECT_EQ(rects[0], Rect(10, 5, 5, 7));
    EXPECT_EQ(rects[1], Rect(11, 6, 5, 7));
    EXPECT_EQ(rects[2], Rect(10 + 6 - 2 + 1, 5, 5, 7));
    EXPECT_EQ(width, 11);
}

// The font remembers the layout of the strings it drew; drawing one again,
// elsewhere, in another colour or after its layers changed, gives what a
// fresh font draws.
TEST_F(ImageFontTests, DrawsAStringAgainAsAFreshFontDoes)
{
    std::string const tagged = kDescriptor
        + "CreateLayerFrom Bold Main;\n"
          "LayerRequireTags Bold ('BOLD');\n"
          "LayerSetOffset Bold (1 0);\n";
    auto drawn = [&](ImageFont& font, int x, Color const& color, std::vector<Rect>& rects, int& width) {
        // Each draw gets a blank target, so a comparison sees that draw only.
        auto target = std::make_unique<MemoryImage>();
        target->Create(40, 12);
        Graphics graphics(target.get());
        font.DrawStringEx(&graphics, x, 9, "AVA.V", color, Rect(), &rects, &width);
        return target;
    };
    auto remembering = MakeFont(tagged);
    std::vector<Rect> rects, freshRects;
    int width = 0, freshWidth = 0;
    drawn(*remembering, 2, Color(255, 0, 0), rects, width);
    // The cases run in this order on one font: the last must give up what the tagged case before
    // it left behind. A layout that kept the old position or colour would differ from the fresh
    // font.
    struct Case {
        char const* m_Name;
        int m_X;
        Color m_Color;
        bool m_Bold;
    } const cases[] = {
        { "the same again", 2, Color(255, 0, 0), false },
        { "elsewhere", 7, Color(255, 0, 0), false },
        { "in another colour", 2, Color(0, 255, 0, 128), false },
        { "with a tag's layer", 2, Color(255, 0, 0), true },
        { "without it again", 2, Color(255, 0, 0), false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        if (c.m_Bold)
            remembering->AddTag("bold");
        else
            remembering->RemoveTag("BOLD");
        auto fresh = MakeFont(tagged);
        if (c.m_Bold)
            fresh->AddTag("bold");
        auto ours = drawn(*remembering, c.m_X, c.m_Color, rects, width);
        auto theirs = drawn(*fresh, c.m_X, c.m_Color, freshRects, freshWidth);
        EXPECT_TRUE(std::equal(ours->GetBits(), ours->GetBits() + 40 * 12, theirs->GetBits()));
        EXPECT_EQ(rects, freshRects);
        EXPECT_EQ(width, freshWidth);
        EXPECT_EQ(remembering->StringWidth("AVA.V"), fresh->StringWidth("AVA.V"));
    }
}

TEST_F(ImageFontTests, ChoosesLayersByPointSizeAndTags)
{
    // Each layer gives A a width of its own, and CharWidth returns the largest among the active
    // ones, so the number hints at which layers are in. Large is out at 16 because its range
    // starts at 20.
    std::string const layers
        = "SetDefaultPointSize 16;\n"
          "CreateLayer Base; LayerSetCharWidths Base ('A') (4);\n"
          "CreateLayer Large; LayerPointRange Large 20 -1; LayerSetCharWidths Large ('A') (9);\n"
          "CreateLayer Bold; LayerRequireTags Bold ('bold'); LayerSetCharWidths Bold ('A') (7);\n"
          "CreateLayer Plain; LayerExcludeTags Plain ('plain'); LayerSetCharWidths Plain ('A') (5);\n";
    auto font = MakeFont(layers);
    EXPECT_EQ(font->CharWidth('A'), 5); // Base and Plain
    font->SetPointSize(40);
    EXPECT_EQ(font->CharWidth('A'), 9); // no upper limit on Large

    font->SetPointSize(16);
    EXPECT_TRUE(font->AddTag("bold"));
    // Tags are stored in capitals but HasTag compares its argument as given, so only the capital
    // form is found.
    EXPECT_FALSE(font->HasTag("bold"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    EXPECT_EQ(font->CharWidth('A'), 7);
    EXPECT_TRUE(font->AddTag("bold")); // compared as passed, so stored twice
    EXPECT_EQ(font->m_TagVector, (std::vector<std::string>{ "BOLD", "BOLD" }));
    EXPECT_TRUE(font->AddTag("Plain"));
    EXPECT_EQ(font->CharWidth('A'), 7); // Base and Bold
    // RemoveTag ignores case, and the second call finds nothing left. Plain is then active again,
    // but its 5 stays below Bold's 7.
    EXPECT_TRUE(font->RemoveTag("plain"));
    EXPECT_FALSE(font->RemoveTag("plain"));
    EXPECT_EQ(font->CharWidth('A'), 7);
}

TEST_F(ImageFontTests, ScalesSheetsByPointSize)
{
    std::string const scaled = "SetDefaultPointSize 24;\n"
                               "CreateLayer Main;\n"
                               "LayerSetImage Main 'sheet.png';\n"
                               "LayerSetPointSize Main 24;\n"
                               "LayerSetAscent Main 7;\n"
                               "LayerSetImageMap Main ('A' 'V') ((0 0 5 7) (5 0 5 7));\n"
                               "LayerSetCharWidths Main ('A' 'V') (6 6);\n"
                               "LayerSetKerningPairs Main ('AV') (-4);\n";
    auto font = MakeFont(scaled);
    ActiveFontLayer const& own = font->m_ActiveLayerList.front();
    // Layer and font are both 24 points, so the sheet is used as it is and the active layer owns
    // no image.
    EXPECT_EQ(own.m_ScaledImage, own.m_BaseFontLayer->m_Image.GetImage());
    EXPECT_EQ(own.m_OwnedImage, nullptr);
    EXPECT_EQ(font->StringWidth("AV"), 6 + 6 - 4);

    font->SetPointSize(12);
    EXPECT_EQ(font->GetAscent(), 7); // metrics change only when the font is next prepared
    // The scale is now 12 / 24 and results are cut off: the ascent 3.5 becomes 3, widths of 6
    // become 3, the kerning of -4 becomes -2 and a glyph 5 wide becomes 2.
    font->Prepare();
    EXPECT_EQ(font->GetAscent(), 3);
    EXPECT_EQ(font->StringWidth("AV"), 3 + 3 - 2);
    ActiveFontLayer const& half = font->m_ActiveLayerList.front();
    ASSERT_NE(half.m_OwnedImage, nullptr);
    EXPECT_EQ(half.m_ScaledCharImageRects['A'].m_Width, 2);

    // A copy owns its own sheet and outlives the font it was made from.
    std::unique_ptr<Font> copy = font->Duplicate();
    auto* imageCopy = static_cast<ImageFont*>(copy.get());
    // This comparison must come before the reset, since half refers into the font and is invalid
    // once that is gone.
    EXPECT_NE(imageCopy->m_ActiveLayerList.front().m_ScaledImage, half.m_ScaledImage);
    font.reset();
    MemoryImage target;
    target.Create(16, 8);
    Graphics graphics(&target);
    int width = 0;
    imageCopy->DrawStringEx(&graphics, 0, 4, "AV", Color::White, Rect(), nullptr, &width);
    EXPECT_EQ(width, 4);
}

TEST_F(ImageFontTests, DrawsNoMoreGlyphsThanTheQueueHolds)
{
    auto font = MakeFont(kDescriptor);
    MemoryImage target;
    target.Create(8, 8);
    Graphics graphics(&target);
    std::vector<Rect> rects;
    int width = 0;
    // Two layers per glyph: 2048 glyphs fill the queue of 4096.
    font->DrawStringEx(&graphics, 0, 7, std::string(3000, '.'), Color::White, Rect(), &rects, &width);
    // 3000 glyphs would need 6000 entries. The width stops with the queue: each of the 2048 dots
    // advances 3 + 1, the last one too, since more text follows it.
    EXPECT_EQ(rects.size(), 4096u);
    EXPECT_EQ(width, 2048 * 4);

    // A font whose descriptor failed measures nothing and draws nothing.
    testing::internal::CaptureStderr();
    // Made without MakeFont, which expects a font that loaded; the capture keeps the expected
    // error out of the test output.
    ImageFont broken(&m_Host, m_Scratch.Write("broken.txt", "Nonsense;"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(broken.StringWidth("AV"), 0);
    broken.DrawStringEx(&graphics, 0, 7, "AV", Color::White, Rect(), &rects, &width);
    // The draw before left 8192 in width and 4096 entries in rects, so this also shows that both
    // are reset.
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
}
