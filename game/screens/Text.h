#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/core/text/LocalizedText.h"

namespace Engine {
class Font;
class Graphics;
}

namespace kelvo {

// A piece of text placed on screen: a localised text, a position, a colour, a
// font (borrowed, may be null), an optional wrap rectangle and a layer. It draws
// itself; its owner decides when and in which order. Scripts know it as
// "text_class".
class CText {
public:
    // With a wrap size the text wraps in the rectangle of that size at the
    // position (all four truncated); without one the rectangle is all zero.
    CText(CLocalizedText const& text, Engine::Vector2 const& pos, Engine::Color const& color, Engine::Font* font,
        Engine::Vector2 const* wrapSize, int32_t layer);

    // A new source text; its "$" references are resolved again.
    void SetText(std::string const& text);
    // The resolved text; when that still begins with "$", the string-table entry
    // of the number after it (0 when none can be read).
    std::string GetText() const;

    // A wrap rectangle of non-zero size moves with the position.
    void SetPos(Engine::Vector2 const& pos);
    Engine::Vector2 const& GetPos() const { return m_Pos; }
    void SetColor(Engine::Color const& color) { m_Color = color; }
    Engine::Color const& GetColor() const { return m_Color; }
    void SetFont(Engine::Font* font) { m_Font = font; }
    Engine::Font* GetFont() const { return m_Font; }
    void SetClipRect(Engine::TRect<int> const& rect) { m_ClipRect = rect; }
    Engine::TRect<int> const& GetClipRect() const { return m_ClipRect; }
    int32_t GetLayer() const { return m_Layer; }

    // Draws the resolved text in its colour and font: word-wrapped, left
    // justified, into the wrap rectangle when it has a width and a height, else
    // as one line with its baseline at the position. Without a font nothing is
    // drawn. The graphics state is left as it was.
    void Draw(Engine::Graphics* g) const;

    // Orders texts by layer.
    static bool LayerLess(CText const& first, CText const& second) { return first.m_Layer < second.m_Layer; }

    CLocalizedText m_Text;
    Engine::Vector2 m_Pos;
    Engine::Color m_Color;
    Engine::Font* m_Font = nullptr;
    // All zero: no wrap rectangle.
    Engine::TRect<int> m_ClipRect;
    int32_t m_Layer = 0;
    // Tells the text from earlier texts of its owner's id for the scripts that
    // hold it; 0 for a text that no script holds.
    uint32_t m_ScriptSerial = 0;

private:
    bool Wraps() const { return m_ClipRect.m_Width != 0 && m_ClipRect.m_Height != 0; }
};

}
