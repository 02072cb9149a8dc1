/*
 * Renders text through a platform rasterizer that each font opens for itself. Both public
 * constructors go through Init, which turns points into pixels and takes the height and ascent
 * from the opened face. DrawString asks the rasterizer for coverage masks, composes them into a
 * temporary ARGB image and hands that to the drawing context. Without a rasterizer, strings
 * measure 0 and nothing is drawn.
 */
#include "engine/fonts/SysFont.h"

#include "engine/fonts/FontHost.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "platform/FontRasterizer.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

    // Windows' MulDiv: a × b ÷ c rounded half away from zero.
    int MulDiv(int a, int b, int c)
    {
        // The product is formed in 64 bits so that it cannot overflow before the division. Half
        // the divisor is added away from zero: 11 points at 96 dots per inch give (1056 + 36) / 72
        // = 15 pixels.
        long long product = static_cast<long long>(a) * b;
        long long half = c / 2;
        return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
    }

    // The resolution the resource manager's fonts are sized for.
    constexpr int kDotsPerInch = 96;

}

SysFont::SysFont(
    FontHost* host, std::string const& faceName, int pointSize, int charSet, bool bold, bool italic, bool underline)
{
    // Without a host there is no screen to ask, so the resolution falls back to 96.
    Init(faceName, pointSize, host ? host->GetScreenDotsPerInch() : kDotsPerInch, bold, italic, underline);
}

SysFont::SysFont(std::string const& faceName, int pointSize, bool bold, bool italic, bool underline)
{
    Init(faceName, pointSize, kDotsPerInch, bold, italic, underline);
}

SysFont::SysFont(SysFont const& other)
    : Font(other)
    , m_DrawShadow(other.m_DrawShadow)
    , m_SimulateBold(other.m_SimulateBold)
    , m_FaceName(other.m_FaceName)
    , m_PixelHeight(other.m_PixelHeight)
    , m_Bold(other.m_Bold)
    , m_Italic(other.m_Italic)
    , m_Underline(other.m_Underline)
{
    // The rasterizer has a single owner, so the copy opens another one from the copied description
    // instead of sharing it.
    m_Rasterizer = plat::FontRasterizer::Open(m_FaceName, m_PixelHeight, m_Bold, m_Italic, m_Underline);
}

SysFont::~SysFont() = default;

void SysFont::Init(std::string const& faceName, int pointSize, int dotsPerInch, bool bold, bool italic, bool underline)
{
    m_FaceName = faceName;
    m_PixelHeight = MulDiv(pointSize, dotsPerInch, 72);
    m_Bold = bold;
    m_Italic = italic;
    m_Underline = underline;
    m_Rasterizer = plat::FontRasterizer::Open(faceName, m_PixelHeight, bold, italic, underline);
    // When the face cannot be opened, the metrics keep the values they had, and the null pointer
    // is what the measuring and drawing methods test.
    if (m_Rasterizer) {
        m_Height = m_Rasterizer->GetHeight();
        m_Ascent = m_Rasterizer->GetAscent();
    }
}

int SysFont::StringWidth(std::string const& text)
{
    return m_Rasterizer ? m_Rasterizer->StringWidth(text) : 0;
}

void SysFont::DrawString(
    Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const& clipRect)
{
    // The context itself must not be null; a missing target, or the placeholder for one, ends the
    // call before anything is rendered.
    if (!m_Rasterizer || !graphics->m_DestImage || graphics->m_DestImage == &Graphics::s_NoTargetImage)
        return;
    int width = StringWidth(text);
    int height = m_Height;
    if (width <= 0 || height <= 0)
        return;

    // Coverage of the black shadow pass and of the coloured text pass.
    size_t count = static_cast<size_t>(width) * height;
    // One byte per pixel, row by row, starting at zero, which means no coverage. The two masks
    // stay apart because the shadow is black and the text has its own colour.
    std::vector<uint8_t> shadow(count);
    std::vector<uint8_t> body(count);
    int passes = m_SimulateBold ? 2 : 1;
    // The simulated bold pass goes into the same masks one pixel further right, so the composition
    // below runs once whatever the number of passes.
    for (int pass = 0; pass < passes; ++pass) {
        if (m_DrawShadow)
            m_Rasterizer->RenderString(text, 1 + pass, 1 + m_Ascent, shadow.data(), width, height);
        m_Rasterizer->RenderString(text, pass, m_Ascent, body.data(), width, height);
    }

    // The text is composed as it would come out on a white and on a black
    // background (shadow first, then the text over it); the difference of the
    // two gives each pixel's coverage, and the black one its colour.
    int const ink[3]
        = { std::clamp(color.m_Red, 0, 255), std::clamp(color.m_Green, 0, 255), std::clamp(color.m_Blue, 0, 255) };
    MemoryImage image;
    image.Create(width, height);
    ARGB* bits = image.GetBits();
    for (size_t i = 0; i < count; ++i) {
        int t = body[i];
        int s = shadow[i];
        int onWhite[3];
        int onBlack[3];
        for (int channel = 0; channel < 3; ++channel) {
            // The shadow only darkens the white background, since black over black changes
            // nothing, so onBlack has no shadow term. Adding 127 rounds each division by 255 to
            // the nearest value.
            int underText = (255 * (255 - s) + 127) / 255;
            onWhite[channel] = (ink[channel] * t + underText * (255 - t) + 127) / 255;
            onBlack[channel] = (ink[channel] * t + 127) / 255;
        }
        // When both backgrounds give the same colour, nothing shows through and the pixel is
        // opaque. When white stays white and black stays black, nothing was drawn there and the
        // pixel stays 0.
        bool same = std::equal(onWhite, onWhite + 3, onBlack);
        bool untouched = std::all_of(onWhite, onWhite + 3, [](int v) { return v == 255; })
            && std::all_of(onBlack, onBlack + 3, [](int v) { return v == 0; });
        ARGB pixel = 0;
        if (same) {
            pixel = 0xFF000000u | (onWhite[0] << 16) | (onWhite[1] << 8) | onWhite[2];
        } else if (!untouched) {
            int alpha = 255;
            int value[3];
            for (int channel = 0; channel < 3; ++channel) {
                // Per channel, d is the coverage, and dividing by it recovers the full colour from
                // the one blended with black. Red ink at t = 128 without shadow gives 255, 127,
                // 127 on white and 128, 0, 0 on black; d is 128 in each channel and the pixel is
                // 0x80FF0000. A d of 0 must not reach the division.
                int d = onBlack[channel] - onWhite[channel] + 255;
                value[channel] = d > 0 ? std::min(255, onBlack[channel] * 255 / d) : 0;
                alpha = std::min(alpha, d);
            }
            pixel = (static_cast<ARGB>(std::max(alpha, 0)) << 24) | (value[0] << 16) | (value[1] << 8) | value[2];
        }
        bits[i] = pixel;
    }
    image.MarkBitsChanged();
    // A display image's own text drawing puts the top one pixel lower.
    int const top = dynamic_cast<DDImage*>(graphics->m_DestImage) ? y - m_Ascent + 1 : y - m_Ascent;
    graphics->DrawImage(&image, x, top);
}

std::unique_ptr<Font> SysFont::Duplicate() const
{
    // Goes through the copy constructor, so the duplicate keeps the shadow and bold flags.
    return std::make_unique<SysFont>(*this);
}

}
