/*
 * Checks system fonts at two levels: SysFont drawing through a Graphics, and the FontRasterizer
 * opened directly. The drawing tests paint text on a white memory image and then count red or dark
 * pixels, or compare whole pictures, so they need no stored reference images. The metric tests
 * compare sizes and widths between fonts instead of fixing them, apart from the pixel heights that
 * follow from the point size. Another test opens the same face from two threads to show that
 * background preparation gives both the same result.
 */
#include "engine/fonts/SysFont.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "platform/FontRasterizer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Engine;

namespace {

// The text drawn in a colour on opaque white; returns the pixels.
std::vector<ARGB> Drawn(SysFont& font, std::string const& text, Color const& color, int width = 40, int height = 24)
{
    // A new target for each call keeps pictures independent, so two results can be compared with
    // == as whole vectors. The fill comes before the text because the red and dark tests below
    // rely on uncovered pixels being white.
    MemoryImage target;
    target.Create(width, height);
    Graphics graphics(&target);
    graphics.SetColor(Color::White);
    graphics.FillRect(0, 0, width, height);
    graphics.SetColor(color);
    // The y coordinate is the baseline, so adding the ascent to 2 leaves a small margin above the
    // letters.
    font.DrawString(&graphics, 2, font.GetAscent() + 2, text, color, Rect(0, 0, width, height));
    return std::vector<ARGB>(target.GetBits(), target.GetBits() + width * height);
}

int CountIf(std::vector<ARGB> const& pixels, bool (*test)(ARGB))
{
    int count = 0;
    for (ARGB pixel : pixels)
        count += test(pixel) ? 1 : 0;
    return count;
}

bool IsRed(ARGB pixel)
{
    // The limits leave out the blended edges of letters. Red at half coverage over white is about
    // (255, 127, 127), which counts neither as red nor as dark.
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

bool IsDark(ARGB pixel)
{
    return ((pixel >> 16) & 0xFF) < 60 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

}

TEST(SysFontTests, SizesTheFaceFromThePointSize)
{
    SysFont twelve("DejaVu Sans", 12, false, false, false);
    // At 96 dots per inch 12 points are exactly 16 pixels, while 8 points are 10.67 and round up
    // to 11. The second font passes a null host and still gets the 96 dots per inch size.
    EXPECT_EQ(twelve.GetPixelHeight(), 16);
    SysFont eight(nullptr, "DejaVu Sans", 8, 0, false, false, false);
    EXPECT_EQ(eight.GetPixelHeight(), 11);
    EXPECT_GT(twelve.GetAscent(), eight.GetAscent());
    EXPECT_GT(twelve.GetHeight(), twelve.GetAscent());
    EXPECT_EQ(twelve.StringWidth(""), 0);
    // Widths simply add up, character by character, so no kerning may be applied between a pair.
    EXPECT_EQ(twelve.StringWidth("ab"), twelve.StringWidth("a") + twelve.StringWidth("b"));
    EXPECT_GT(twelve.StringWidth("Floeward"), eight.StringWidth("Floeward"));
}

TEST(SysFontTests, FallsBackToDejaVuSansForAnAbsentFace)
{
    auto absent = plat::FontRasterizer::Open("No Such Face Anywhere", 16, false, false, false);
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->GetFamilyName(), "DejaVu Sans");
    auto dejaVu = plat::FontRasterizer::Open("dejavu sans", 16, false, false, false);
    // Equal widths show that the fallback measures like the real face, and the lower-case name
    // above shows that lookup ignores case.
    EXPECT_EQ(absent->StringWidth("Tahoma"), dejaVu->StringWidth("Tahoma"));

    // Windows-1252 bytes reach their characters: the euro sign is drawn.
    std::vector<uint8_t> mask(32 * 32);
    // The byte 0x80 is the euro sign in Windows-1252 but not a valid UTF-8 sequence on its own.
    // The mask starts at zero, so a nonzero byte afterwards is coverage written by this call.
    dejaVu->RenderString("\x80", 4, 20, mask.data(), 32, 32);
    int inked = 0;
    for (uint8_t coverage : mask)
        inked += coverage > 0 ? 1 : 0;
    EXPECT_GT(inked, 10);
}

TEST(SysFontTests, FacesOpenedWhileTheConfigurationIsReadInTheBackgroundAreAlike)
{
    plat::FontRasterizer::PrepareInBackground();
    plat::FontRasterizer::PrepareInBackground();
    // Two threads open the face at once, as early as they can: both wait for
    // the one reading of the configuration rather than racing it.
    std::unique_ptr<plat::FontRasterizer> faces[2];
    // Each thread writes its own array element, so the array needs no lock. The join must come
    // before the checks, because faces[1] may not be read while the other thread can still be
    // storing it.
    std::thread other([&faces] { faces[1] = plat::FontRasterizer::Open("DejaVu Sans", 16, true, false, false); });
    faces[0] = plat::FontRasterizer::Open("DejaVu Sans", 16, true, false, false);
    other.join();
    ASSERT_NE(faces[0], nullptr);
    ASSERT_NE(faces[1], nullptr);
    EXPECT_EQ(faces[0]->GetFamilyName(), "DejaVu Sans");
    EXPECT_EQ(faces[1]->GetFamilyName(), "DejaVu Sans");
    EXPECT_EQ(faces[0]->GetAscent(), faces[1]->GetAscent());
    EXPECT_EQ(faces[0]->GetHeight(), faces[1]->GetHeight());
    EXPECT_EQ(faces[0]->StringWidth("Floeward"), faces[1]->StringWidth("Floeward"));
    // Both are the bold face asked for.
    auto regular = plat::FontRasterizer::Open("DejaVu Sans", 16, false, false, false);
    // The bold face is wider than the regular one, so this catches both threads agreeing on the
    // wrong weight.
    EXPECT_GT(faces[0]->StringWidth("Floeward"), regular->StringWidth("Floeward"));
}

TEST(SysFontTests, DrawsShadowAndSimulatedBold)
{
    SysFont plain("DejaVu Sans", 12, false, false, false);
    std::vector<ARGB> text = Drawn(plain, "Il", Color(255, 0, 0));
    EXPECT_GT(CountIf(text, IsRed), 10);
    // Red blended with white keeps its red channel high, so plain text has no dark pixels. That
    // makes the dark pixels counted further down evidence of the shadow.
    EXPECT_EQ(CountIf(text, IsDark), 0);

    // The colour's alpha does not fade the text.
    EXPECT_EQ(Drawn(plain, "Il", Color(255, 0, 0, 0)), text);

    SysFont shadowed("DejaVu Sans", 12, false, false, false);
    shadowed.m_DrawShadow = true;
    std::vector<ARGB> withShadow = Drawn(shadowed, "Il", Color(255, 0, 0));
    EXPECT_GT(CountIf(withShadow, IsDark), 5);
    // At least three quarters of the red must survive, written with products to stay in integers:
    // 40 red pixels without a shadow require 30 with it. A shadow painted over the text would fail
    // here.
    EXPECT_GE(CountIf(withShadow, IsRed) * 4, CountIf(text, IsRed) * 3);
    std::unique_ptr<Font> copy = shadowed.Duplicate();
    // The duplicate must carry the shadow setting along, as its picture has to match pixel for
    // pixel. The cast relies on Duplicate returning another SysFont behind the Font pointer.
    EXPECT_EQ(Drawn(static_cast<SysFont&>(*copy), "Il", Color(255, 0, 0)), withShadow);

    SysFont bold("DejaVu Sans", 12, false, false, false);
    bold.m_SimulateBold = true;
    EXPECT_GT(CountIf(Drawn(bold, "Il", Color(255, 0, 0)), IsRed), CountIf(text, IsRed));

    // A context without a target draws nothing, and does not fail.
    Graphics measuring;
    plain.DrawString(&measuring, 0, 10, "Il", Color::Black, Rect());
}
