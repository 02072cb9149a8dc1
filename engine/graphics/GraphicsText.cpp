/*
 * Breaks text into lines and colour runs and draws them in the context's font. DrawWrappedText
 * adds up character widths to find the breaks and passes a line, as a start and count into the
 * whole text, to DrawColorCodedStringLimited, which cuts it at maxChars. DrawColorCodedString then
 * splits the range at its colour codes and draws the pieces side by side. They share m_Color: a
 * code changes it, and the change carries into later lines until DrawWrappedText puts the caller's
 * colour back.
 */
#include "engine/graphics/Graphics.h"

#include "engine/graphics/Font.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"

#include <algorithm>
#include <atomic>

// Text layout of the drawing context: colour-coded runs and word wrapping.
// Colour codes: "^RRGGBB^" sets the colour (the alpha stays), "^oldclr^"
// restores the colour handed in, "^^" draws one caret.

namespace Engine {

namespace {
    constexpr char kCaret = '^';
    constexpr int kCodeLength = 8;

    // The colour value of the code starting with the caret at position.
    int CodeValue(std::string const& text, size_t position, int oldColor)
    {
        // No bounds are checked here, so the caller first makes sure that all eight characters of
        // the code are there. A code that starts with 'o' but is not oldclr gives 0, black.
        if (text[position + 1] == 'o')
            return text.compare(position + 1, 6, "oldclr") == 0 ? oldColor : 0;
        int value = 0;
        for (size_t k = 1; k <= 6; ++k)
            value = value << 4 | std::max(HexDigitValue(text[position + k]), 0); // a stray character counts as 0
        return value;
    }

    // A text without a font (one a damaged data file did not give) is neither
    // drawn nor measured; the first such text of a run is reported.
    bool HasFont(Font const* font)
    {
        static std::atomic<bool> reported{ false };
        if (!font && !reported.exchange(true))
            LogPrint("A text is drawn without a font; it is left out\n");
        return font != nullptr;
    }
}

// Drawing leaves m_Color at the last code's colour, so a caller that needs its own colour back
// must save it. Measuring leaves it untouched.
int Graphics::DrawColorCodedString(
    std::string const& text, int x, int y, int width, int justification, bool draw, int start, int count, int oldColor)
{
    if (!HasFont(m_Font))
        return 0;
    int length = static_cast<int>(text.size());
    int end = count >= 0 && start + count <= length ? start + count : length;
    if (oldColor == -1)
        oldColor = static_cast<int>(m_Color.ToInt());
    // Centring and right alignment need the width before anything is placed, so the range is
    // measured first. A text 40 wide in a width of 100 moves right by 30 when centred and by 60
    // when right-aligned.
    if (draw && (justification == 0 || justification == 1)) {
        int measured = DrawColorCodedString(text, x, y, width, justification, false, start, count, oldColor);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }

    std::string run;
    int offset = 0;
    int i = start;
    while (i < end) {
        char c = text[i];
        if (!m_ColorCodes || c != kCaret) {
            run += c;
            ++i;
            continue;
        }
        if (i + 1 < end && text[i + 1] == kCaret) {
            run += kCaret;
            i += 2;
            continue;
        }
        // A code cut off by the end of the range drops itself and the rest.
        if (i > end - kCodeLength)
            break;
        int value = CodeValue(text, i, oldColor);
        if (draw) {
            DrawString(run, x + offset, y);
            m_Color = Color((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, m_Color.m_Alpha);
        }
        offset += m_Font->StringWidth(run);
        run.clear();
        i += kCodeLength;
    }
    if (draw)
        DrawString(run, x + offset, y);
    return offset + m_Font->StringWidth(run);
}

// maxChars is a position in the whole text, not a length from start: start 10, count 8 and
// maxChars 15 leave 5 characters, while start 15 leaves none and gives -1.
int Graphics::DrawColorCodedStringLimited(std::string const& text, int x, int y, int width, int justification,
    bool draw, int start, int count, int oldColor, int maxChars)
{
    if (start + count > maxChars) {
        count = maxChars - start;
        if (count < 1)
            return -1;
    }
    return DrawColorCodedString(text, x, y, width, justification, draw, start, count, oldColor);
}

int Graphics::DrawWrappedText(Rect const& rect, std::string const& text, int lineSpacing, int justification,
    int* outMaxWidth, int maxChars, int* inOutLastWidth)
{
    if (!HasFont(m_Font)) {
        if (outMaxWidth)
            *outMaxWidth = 0;
        return 0;
    }
    Color savedColor = m_Color;
    // Opaque white would pack to -1, the marker for the current colour.
    int oldColor = static_cast<int>(m_Color.ToInt());
    // Dropping the alpha byte loses nothing, as only the lower 24 bits of a code's value are used
    // and the alpha comes from m_Color.
    if (((oldColor >> 24) & 0xFF) == 0xFF)
        oldColor &= 0xFFFFFF;
    int length = static_cast<int>(text.size());
    if (maxChars < 0)
        maxChars = length;
    if (lineSpacing == -1)
        lineSpacing = m_Font->GetLineSpacing();

    int yOffset = m_Font->GetAscent() - m_Font->GetAscentPadding();
    // The first line can continue one already begun: it starts at the width handed in and has that
    // much less room. Later lines start at 0.
    int xOffset = inOutLastWidth ? *inOutLastWidth : 0;
    int lineWidth = xOffset;
    int maxWidth = 0;
    int lineStart = 0;
    int breakAt = -1;
    char previous = 0;
    int i = 0;
    bool stopped = false;

    auto drawLine = [&](int start, int count) {
        return DrawColorCodedStringLimited(text, rect.m_X + xOffset, rect.m_Y + yOffset, rect.m_Width, justification,
            true, start, count, oldColor, maxChars);
    };

    while (i < length && !stopped) {
        char c = text[i];
        if (m_ColorCodes && c == kCaret && i + 1 < length) {
            if (text[i + 1] != kCaret) {
                // A colour code takes no room.
                i += kCodeLength;
                continue;
            }
            ++i;
        } else if (c == ' ') {
            breakAt = i;
        } else if (c == '\n') {
            breakAt = i;
            // Pushing the width past the limit sends a newline down the same path as a full line.
            lineWidth = rect.m_Width + 1;
            ++i;
        }
        lineWidth += m_Font->CharWidthKern(c, previous);
        previous = c;
        if (lineWidth <= rect.m_Width) {
            ++i;
            continue;
        }

        if (breakAt >= 0) {
            // The translation is added because the clip rectangle is in target pixels. A line
            // outside it is skipped but still takes up height. The extra lineSpacing keeps a line
            // whose baseline is just below the bottom edge, as its letters can reach up into view.
            int baseline = static_cast<int>(static_cast<double>(m_TransY) + rect.m_Y + yOffset);
            if (baseline >= m_ClipRect.m_Y && baseline < m_ClipRect.m_Y + m_ClipRect.m_Height + lineSpacing)
                drawLine(lineStart, breakAt - lineStart);
            maxWidth = std::max(maxWidth, lineWidth + xOffset);
            // The space or newline at the break is not drawn. Further spaces are skipped only
            // after a space, so an indent after a newline stays.
            lineStart = breakAt + 1;
            if (text[breakAt] != '\n')
                while (lineStart < length && text[lineStart] == ' ')
                    ++lineStart;
        } else {
            // A word wider than the rectangle is broken before the character
            // that overflows, keeping at least one character on the line.
            int lineEnd = std::max(i, lineStart + 1);
            int drawn = drawLine(lineStart, lineEnd - lineStart);
            // A negative result means maxChars is used up; leaving before yOffset moves on keeps
            // the undrawn line out of the height.
            if (drawn < 0) {
                stopped = true;
                break;
            }
            maxWidth = std::max(maxWidth, drawn);
            if (inOutLastWidth)
                *inOutLastWidth = drawn;
            lineStart = lineEnd;
        }
        yOffset += lineSpacing;
        lineWidth = 0;
        previous = 0;
        breakAt = -1;
        xOffset = 0;
        i = lineStart;
    }

    if (!stopped) {
        if (lineStart < length) {
            int drawn = drawLine(lineStart, length - lineStart);
            if (drawn >= 0) {
                maxWidth = std::max(maxWidth, drawn);
                if (inOutLastWidth)
                    *inOutLastWidth = drawn;
                yOffset += lineSpacing;
            }
        } else if (length > 0 && text[length - 1] == '\n') {
            yOffset += lineSpacing;
            if (inOutLastWidth)
                *inOutLastWidth = 0;
        }
    }

    m_Color = savedColor;
    if (outMaxWidth)
        *outMaxWidth = maxWidth;
    // yOffset already stands one line past the last, hence the subtraction. With ascent 20,
    // padding 2, descent 5 and spacing 25, two lines give 5 + 68 - 25 = 48.
    return m_Font->GetDescent() + yOffset - lineSpacing;
}

// Wraps on a separate context without a target, so this context's image and colour are not
// touched. The rectangle's height can be 0, as DrawWrappedText reads only its position and width.
int Graphics::GetWrappedTextHeight(int width, std::string const& text, int lineSpacing, int* outMaxWidth)
{
    Graphics measure(nullptr);
    measure.m_Font = m_Font;
    return measure.DrawWrappedText(Rect(0, 0, width, 0), text, lineSpacing, -1, outMaxWidth, -1, nullptr);
}

}
