#pragma once

#include "engine/support/Color.h"
#include "engine/support/TRect.h"

#include <memory>
#include <string>

namespace Engine {

class Graphics;

// The interface through which the drawing context measures and draws text.
// The image and system fonts derive from it; the base knows only its metrics
// and draws nothing.
class Font {
public:
    Font() = default;
    Font(Font const&) = default;
    Font& operator=(Font const&) = default;
    virtual ~Font() = default;

    virtual int GetAscent() { return m_Ascent; }
    // The first baseline of wrapped text lies this much less than the ascent
    // below the top of its rectangle.
    virtual int GetAscentPadding() { return m_AscentPadding; }
    virtual int GetDescent() { return m_Height - m_Ascent; }
    virtual int GetHeight() { return m_Height; }
    // The extra pixels between two lines.
    virtual int GetLineSpacingOffset() { return m_LineSpacingOffset; }
    virtual int GetLineSpacing() { return m_Height + m_LineSpacingOffset; }
    virtual int StringWidth(std::string const& text) { return 0; }
    virtual int CharWidth(char character) { return StringWidth(std::string(1, character)); }
    // The width the character adds after the previous one (0 at the start of a line).
    virtual int CharWidthKern(char character, char previous) { return CharWidth(character); }
    // Draws the text with its baseline at y through the context's own image
    // operations, so its translation, clip and target apply.
    virtual void DrawString(
        Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const& clipRect)
    {
    }
    virtual std::unique_ptr<Font> Duplicate() const { return std::make_unique<Font>(*this); }

    int m_Ascent = 0;
    int m_AscentPadding = 0;
    int m_Height = 0;
    int m_LineSpacingOffset = 0;
};

}
