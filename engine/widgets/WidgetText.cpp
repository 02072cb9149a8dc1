// The widget's text and number drawing.
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/Widget.h"

#include <algorithm>
#include <cstdlib>

namespace Engine {

// Read at each WriteString or WriteWordWrapped call, so a change takes effect with the next one.
bool WidgetColorCodes = true;

namespace {
    // The context's colour-code switch set to WidgetColorCodes for one call.
    class ScopedWidgetColorCodes {
    public:
        explicit ScopedWidgetColorCodes(Graphics* g)
            : m_Graphics(g)
            , m_Previous(g->m_ColorCodes)
        {
            g->m_ColorCodes = WidgetColorCodes;
        }
        // Runs on every way out of the drawing call, so the caller's own setting survives it.
        ~ScopedWidgetColorCodes() { m_Graphics->m_ColorCodes = m_Previous; }
        ScopedWidgetColorCodes(ScopedWidgetColorCodes const&) = delete;
        ScopedWidgetColorCodes& operator=(ScopedWidgetColorCodes const&) = delete;

    private:
        Graphics* m_Graphics;
        bool m_Previous;
    };

    // Digits of number and the power of ten above it (10 for numbers below 10).
    // Counted in 64 bits, so ten-digit numbers come out right.
    int CountDigits(int number, int64_t& power)
    {
        // For 305 the power goes 10, 100, 1000 and the count ends at 3. A negative number never
        // enters the loop and counts as one digit.
        power = 10;
        int digits = 1;
        while (number >= power) {
            power *= 10;
            ++digits;
        }
        return digits;
    }
}

// Draws the shadow first so the text lies on top, and returns the area covering both; y is the
// baseline. Text 100 wide in a widget 180 wide starts at x 40. A shadow offset of 2 gives a
// rectangle from 40, 102 wide; an offset of -2 gives one from 38, also 102 wide. The context keeps
// textColor afterwards.
Rect Widget::WriteCenteredLine(Graphics* g, int y, std::string const& text, Color const& textColor,
    Color const& shadowColor, Point const& shadowOffset)
{
    Font* font = g->GetFont();
    int width = font ? font->StringWidth(text) : 0;
    int x = (m_Width - width) / 2;
    g->SetColor(shadowColor);
    g->DrawString(text, x + shadowOffset.m_X, y + shadowOffset.m_Y);
    g->SetColor(textColor);
    g->DrawString(text, x, y);
    int ascent = font ? font->GetAscent() : 0;
    int height = font ? font->GetHeight() : 0;
    return Rect(x + std::min(shadowOffset.m_X, 0), y + std::min(shadowOffset.m_Y, 0) - ascent,
        width + std::abs(shadowOffset.m_X), height + std::abs(shadowOffset.m_Y));
}

// Uses the colour already set in the context. Without a font the returned rectangle has no area.
Rect Widget::WriteCenteredLine(Graphics* g, int y, std::string const& text)
{
    Font* font = g->GetFont();
    int width = font ? font->StringWidth(text) : 0;
    int x = (m_Width - width) / 2;
    g->DrawString(text, x, y);
    return Rect(x, y - (font ? font->GetAscent() : 0), width, font ? font->GetHeight() : 0);
}

int Widget::WriteString(Graphics* g, std::string const& text, int x, int y, int width, int justification,
    bool drawString, int offset, int length)
{
    ScopedWidgetColorCodes colorCodes(g);
    return g->DrawColorCodedString(text, x, y, width, justification, drawString, offset, length, -1);
}

int Widget::WriteWordWrapped(Graphics* g, Rect const& rect, std::string const& text, int lineSpacing, int justification)
{
    ScopedWidgetColorCodes colorCodes(g);
    return g->DrawWrappedText(rect, text, lineSpacing, justification, nullptr, -1, nullptr);
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, std::string const& text, int lineSpacing)
{
    return g->GetWrappedTextHeight(width, text, lineSpacing, nullptr);
}

int Widget::GetNumDigits(int number)
{
    int64_t power = 0;
    return CountDigits(number, power);
}

// The strip holds the digits 0 to 9 side by side in ten equal cells. Negative numbers draw
// nothing.
void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* stripImage, int spacing)
{
    if (number < 0 || !stripImage)
        return;
    int64_t power = 0;
    int digits = CountDigits(number, power);
    int cellWidth = stripImage->GetWidth() / 10;
    int offset = 0;
    for (int i = 0; i < digits; ++i) {
        // Divided before use, as CountDigits returns one power too many: 305 starts at 1000, and
        // the steps 100, 10 and 1 give 3, 0 and 5.
        power /= 10;
        int digit = static_cast<int>((number / power) % 10);
        // A fresh clone for each digit keeps the clips from adding up and leaves the caller's
        // context unclipped.
        std::unique_ptr<Graphics> clip = g->Clone();
        clip->ClipRect(x + offset, y, cellWidth, stripImage->GetHeight());
        // Shifts the whole strip left until the wanted cell lies in the clip: with cells 20 wide,
        // digit 3 at x 100 puts the strip at 40, so its cell covers 100 to 120.
        clip->DrawImage(stripImage, x + offset - digit * cellWidth, y);
        offset += cellWidth + spacing;
    }
}

}
