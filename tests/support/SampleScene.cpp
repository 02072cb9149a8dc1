/*
 * Paints a fixed test scene without any image files. The constructors compute the sprites and the
 * glyph sheet pixel by pixel through MakeImage, and Draw then paints them on the target in a set
 * order. Later sections cover earlier ones, and they share one Graphics whose tint, draw mode and
 * stretch settings carry over, so each section puts back what the next must not inherit.
 */
#include "tests/support/SampleScene.h"

#include "engine/graphics/Graphics.h"

#include <cstdlib>
#include <vector>

namespace Engine::Testing {

namespace {
    // Rows of five bits, most significant bit leftmost.
    struct Glyph {
        char m_Character;
        uint8_t m_Rows[7];
    };

    // Rows run from top to bottom: the first row of 'A' is 14, binary 01110, which lights the
    // three middle columns. An entry's index is also its cell on the font's sheet, so the table
    // can be reordered or extended freely.
    constexpr Glyph kGlyphs[] = {
        { 'A', { 14, 17, 17, 31, 17, 17, 17 } },
        { 'B', { 30, 17, 17, 30, 17, 17, 30 } },
        { 'C', { 14, 17, 16, 16, 16, 17, 14 } },
        { 'D', { 30, 17, 17, 17, 17, 17, 30 } },
        { 'E', { 31, 16, 16, 30, 16, 16, 31 } },
        { 'F', { 31, 16, 16, 30, 16, 16, 16 } },
        { 'G', { 14, 17, 16, 23, 17, 17, 15 } },
        { 'H', { 17, 17, 17, 31, 17, 17, 17 } },
        { 'I', { 14, 4, 4, 4, 4, 4, 14 } },
        { 'K', { 17, 18, 20, 24, 20, 18, 17 } },
        { 'L', { 16, 16, 16, 16, 16, 16, 31 } },
        { 'M', { 17, 27, 21, 21, 17, 17, 17 } },
        { 'N', { 17, 25, 21, 19, 17, 17, 17 } },
        { 'O', { 14, 17, 17, 17, 17, 17, 14 } },
        { 'P', { 30, 17, 17, 30, 16, 16, 16 } },
        { 'R', { 30, 17, 17, 30, 20, 18, 17 } },
        { 'S', { 15, 16, 16, 14, 1, 1, 30 } },
        { 'T', { 31, 4, 4, 4, 4, 4, 4 } },
        { 'U', { 17, 17, 17, 17, 17, 17, 14 } },
        { 'W', { 17, 17, 17, 21, 21, 21, 10 } },
        { 'Y', { 17, 17, 10, 4, 4, 4, 4 } },
        { '0', { 14, 17, 19, 21, 25, 17, 14 } },
        { '1', { 4, 12, 4, 4, 4, 4, 14 } },
        { '2', { 14, 17, 1, 2, 4, 8, 31 } },
        { '3', { 31, 2, 4, 2, 1, 17, 14 } },
        { '5', { 31, 16, 30, 1, 1, 17, 14 } },
        { '6', { 6, 8, 16, 30, 17, 17, 14 } },
        { '8', { 14, 17, 17, 14, 17, 17, 14 } },
        { ':', { 0, 12, 12, 0, 12, 12, 0 } },
        { '-', { 0, 0, 0, 31, 0, 0, 0 } },
        { '.', { 0, 0, 0, 0, 0, 12, 12 } },
    };
    constexpr int kGlyphCount = static_cast<int>(sizeof(kGlyphs) / sizeof(kGlyphs[0]));

    // Gives -1 for a character without a glyph, which DrawString leaves as a gap; spaces come out
    // that way.
    int GlyphIndex(char character)
    {
        for (int i = 0; i < kGlyphCount; ++i)
            if (kGlyphs[i].m_Character == character)
                return i;
        return -1;
    }

    // Packs as AARRGGBB. Each channel is clamped to 0..255 first, so a rule that overshoots cannot
    // spill into the neighbouring channel.
    uint32_t Pack(int alpha, int red, int green, int blue)
    {
        auto byte = [](int value) { return static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value); };
        return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
    }

    template <typename PixelRule>
    std::unique_ptr<DDImage> MakeImage(DDInterface* display, int width, int height, PixelRule rule)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = rule(x, y);
        auto image = std::make_unique<DDImage>(display);
        image->SetBits(pixels.data(), width, height, true);
        return image;
    }

    // The squared distance from the centre of a size x size picture, in quarter pixels.
    int Distance2(int x, int y, int size)
    {
        // The centre of an even-sized picture lies between two pixels; doubling keeps it in whole
        // numbers. For size 32, x = 15 gives -1 and x = 16 gives 1.
        int dx = 2 * x + 1 - size;
        int dy = 2 * y + 1 - size;
        return dx * dx + dy * dy;
    }
}

SampleFont::SampleFont(DDInterface* display)
{
    m_Height = 8;
    m_Ascent = 7;
    // Each glyph has a cell 6 pixels wide: five columns of bits and a blank one as spacing. Sheet
    // pixel (8, 0) is column 2 of cell 1, 'B', whose row 30 shifted right by 2 is 7, so its lowest
    // bit is set and the pixel is lit.
    m_Sheet = MakeImage(display, kGlyphCount * 6, 7, [](int x, int y) {
        Glyph const& glyph = kGlyphs[x / 6];
        int column = x % 6;
        bool set = column < 5 && (glyph.m_Rows[y] >> (4 - column) & 1);
        // Lit pixels are white so that the tint alone decides the text's colour.
        return set ? 0xFFFFFFFFu : 0u;
    });
}

// The y given is the baseline: a glyph covers the rows y - 7 to y - 1. Every character moves on by
// 6 pixels, drawn or not, which agrees with StringWidth.
void SampleFont::DrawString(Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const&)
{
    // Saved because the colour and tinting set for the text must not leak into the caller's
    // drawing.
    graphics->PushState();
    graphics->SetColor(color);
    graphics->SetTintImages(true);
    for (size_t i = 0; i < text.size(); ++i) {
        int index = GlyphIndex(text[i]);
        if (index >= 0)
            graphics->DrawImageRegion(
                m_Sheet.get(), x + 6 * static_cast<int>(i), y - m_Ascent, Rect(index * 6, 0, 5, 7));
    }
    graphics->PopState();
}

std::unique_ptr<Font> SampleFont::Duplicate() const
{
    // The copy shares the glyph sheet through its shared_ptr, so texture flags set through one
    // font hold for the other too.
    return std::make_unique<SampleFont>(*this);
}

SampleScene::SampleScene(DDInterface* display)
    : m_Font(display)
{
    m_Background = MakeImage(display, kWidth, kHeight, [](int x, int y) {
        // A sawtooth from 0 to 63 laid over the colour ramps; it adds up to 15 to red and takes up
        // to 7 from blue.
        int wave = (x * 7 + y * 3) % 64;
        return Pack(255, 20 + x * 60 / kWidth + wave / 4, 40 + y * 120 / kHeight, 120 + x * 100 / kWidth - wave / 8);
    });
    m_Ball = MakeImage(display, 32, 32, [](int x, int y) {
        int d = Distance2(x, y, 32);
        // Opaque up to 600, clear from 900 and linear between: pixel (29, 18) has d = 27 * 27 + 5
        // * 5 = 754 and gets alpha 146 * 255 / 300 = 124.
        int alpha = d >= 900 ? 0 : d <= 600 ? 255 : (900 - d) * 255 / 300;
        return Pack(alpha, 240 - x * 4, 120 + y * 3, 60 + (x + y) * 2);
    });
    m_Star = MakeImage(display, 24, 24, [](int x, int y) {
        int dx = std::abs(2 * x + 1 - 24);
        int dy = std::abs(2 * y + 1 - 24);
        // The product is small near the two axes and large towards the corners, which leaves a
        // four-pointed star: (0, 12) gives 23 * 1 and is inside, (0, 0) gives 23 * 23 and is not.
        bool inside = dx * dy < 60 || dx + dy < 16;
        return inside ? Pack(255, 250, 210 - y * 4, 40 + x * 3) : 0u;
    });
    m_Glow = MakeImage(display, 40, 40, [](int x, int y) {
        int d = Distance2(x, y, 40);
        // Brightness falls from 159 beside the centre to 0 at the rim. The pixels stay opaque,
        // since black adds nothing in additive drawing.
        int level = d >= 1600 ? 0 : (1600 - d) * 160 / 1600;
        return Pack(255, level / 2, level, level);
    });
    m_Crate = MakeImage(display, 16, 16, [](int x, int y) {
        // The border and both diagonals are dark; the planks between them carry green steps of 8
        // that repeat every four columns.
        bool edge = x == 0 || y == 0 || x == 15 || y == 15 || x == y || x == 15 - y;
        return edge ? Pack(255, 90, 60, 30) : Pack(255, 170, 120 + (x % 4) * 8, 60);
    });
}

// Only the row of plain balls, one pixel a frame, and the angle of the rotated balls depend on
// time; everything else stands still.
void SampleScene::Draw(DDImage& target, int time)
{
    Graphics graphics(&target);
    graphics.DrawImage(m_Background.get(), 0, 0);

    // Alpha sprites, plain and tinted (a grey tint and a coloured one).
    for (int i = 0; i < 6; ++i)
        graphics.DrawImage(m_Ball.get(), 10 + i * 36 + time, 12 + (i % 2) * 10);
    graphics.SetTintImages(true);
    graphics.SetColor(Color(128, 128, 128));
    graphics.DrawImage(m_Ball.get(), 230, 12);
    graphics.SetColor(Color(255, 120, 40, 200));
    graphics.DrawImage(m_Ball.get(), 268, 22);
    // The colour set above stays, but without tinting it does not touch the stars that follow.
    graphics.SetTintImages(false);

    // Colour-keyed sprites, also mirrored.
    for (int i = 0; i < 5; ++i)
        graphics.DrawImage(m_Star.get(), 14 + i * 30, 64 + (i % 3) * 6);
    graphics.DrawImageRegionMirrored(m_Star.get(), 170, 64, Rect(0, 0, 24, 24), true);

    // Additive glows, white and tinted.
    graphics.SetDrawMode(DRAWMODE_ADDITIVE);
    graphics.DrawImage(m_Glow.get(), 200, 60);
    // Overlaps the first glow by 18 columns, where the two brightnesses add up.
    graphics.DrawImage(m_Glow.get(), 222, 70);
    graphics.SetTintImages(true);
    graphics.SetColor(Color(255, 80, 80));
    graphics.DrawImage(m_Glow.get(), 250, 58);
    graphics.SetTintImages(false);
    graphics.SetDrawMode(DRAWMODE_NORMAL);

    // Rotated sprites, turned about their centres.
    for (int i = 0; i < 4; ++i)
        graphics.DrawImageRotatedF(m_Ball.get(), 20.0f + i * 40, 110.0f, 0.4 * (i + 1) + 0.05 * time, 16.0f, 16.0f);
    graphics.DrawImageRotatedF(m_Star.get(), 190.0f, 112.0f, 0.6, 12.0f, 12.0f);

    // Stretched sprites: filtered, nearest-pixel, and a mirrored stretch.
    graphics.DrawImageStretched(m_Crate.get(), 230, 100, 40, 40);
    // Stays on for the ball and the mirrored star too, until it is switched off below.
    graphics.SetFastStretch(true);
    graphics.DrawImageStretched(m_Crate.get(), 276, 100, 24, 40);
    graphics.DrawImageStretched(m_Ball.get(), 10, 150, 64, 40);
    graphics.DrawImageToRectMirrored(m_Star.get(), Rect(84, 150, 48, 36), Rect(0, 0, 24, 24), true);
    graphics.SetFastStretch(false);

    // Lines and outlines.
    graphics.SetColor(Color(255, 255, 255, 160));
    graphics.DrawLine(150, 150, 300, 190);
    graphics.SetColor(Color(40, 220, 255));
    graphics.DrawRect(146, 146, 160, 48);

    // A translucent fade over the whole screen.
    graphics.SetColor(Color(0, 0, 40, 90));
    // Has to follow the sprites and precede the text: it dims all that is already drawn.
    graphics.FillRect(0, 0, kWidth, kHeight);

    // Text on top of the fade.
    graphics.SetFont(&m_Font);
    graphics.SetColor(Color(255, 255, 255));
    graphics.DrawString("FLOEWARD 2 - DISPLAY SAMPLE", 10, 214);
    graphics.SetColor(Color(255, 200, 60, 220));
    // At 6 pixels a character, the 41 here take 246 and end at x = 256, inside the scene's 320.
    graphics.DrawString("SOFTWARE 565 555 8888: ALPHA KEY ADD TINT", 10, 230);
}

void SampleScene::SetTextureFlags(uint32_t flags)
{
    // The font's sheet is in the list, so text is drawn with the same options as the sprites. The
    // flags replace earlier ones rather than adding to them.
    for (DDImage* image :
        { m_Background.get(), m_Ball.get(), m_Star.get(), m_Glow.get(), m_Crate.get(), &m_Font.Sheet() })
        image->m_TextureFlags = flags;
}

}
