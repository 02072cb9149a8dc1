/*
 * Holds one positioned text for a screen and draws it through the graphics object. The source
 * string lives in a localised text that resolves its references; GetText adds a string-table
 * lookup for a result that still begins with "$". The wrap rectangle doubles as the mode switch:
 * with a width and a height the text is wrapped, otherwise it is one line, so SetPos has to keep
 * rectangle and position together.
 */
#include "game/screens/Text.h"

#include <climits>
#include <cstdlib>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/core/text/StringTable.h"

namespace kelvo {

namespace {

    // The number after a leading "$", read as a C "%d" reads it (leading blanks
    // and a sign allowed); 0 when no number follows. Out-of-range numbers are
    // clamped instead of overflowing.
    int32_t ReferenceNumber(std::string const& text)
    {
        // Skips the "$", so the text must not be empty. "$12" gives 12, and "$" alone leaves end
        // at start and gives 0.
        char const* start = text.c_str() + 1;
        char* end = nullptr;
        long const number = std::strtol(start, &end, 10);
        if (end == start)
            return 0;
        if (number > INT_MAX)
            return INT_MAX;
        if (number < INT_MIN)
            return INT_MIN;
        return static_cast<int32_t>(number);
    }

}

CText::CText(CLocalizedText const& text, Engine::Vector2 const& pos, Engine::Color const& color, Engine::Font* font,
    Engine::Vector2 const* wrapSize, int32_t layer)
    : m_Text(text)
    , m_Pos(pos)
    , m_Color(color)
    , m_Font(font)
    , m_Layer(layer)
{
    // The size is only read here, so the caller may pass the address of a local.
    if (wrapSize)
        m_ClipRect = Engine::TRect<int>(static_cast<int>(pos.m_X), static_cast<int>(pos.m_Y),
            static_cast<int>(wrapSize->m_X), static_cast<int>(wrapSize->m_Y));
}

void CText::SetText(std::string const& text)
{
    m_Text = text;
}

std::string CText::GetText() const
{
    std::string const& resolved = m_Text.GetResolved();
    if (resolved.empty() || resolved[0] != '$')
        return resolved;
    return CStringTable::Instance().GetString(ReferenceNumber(resolved));
}

void CText::SetPos(Engine::Vector2 const& pos)
{
    m_Pos = pos;
    if (Wraps()) {
        m_ClipRect.m_X = static_cast<int>(pos.m_X);
        m_ClipRect.m_Y = static_cast<int>(pos.m_Y);
    }
}

void CText::Draw(Engine::Graphics* g) const
{
    if (!m_Font)
        return;
    // Colour and font are set inside the pushed state, so the next drawer does not inherit them.
    g->PushState();
    g->SetColor(m_Color);
    g->SetFont(m_Font);
    if (Wraps())
        g->DrawWrappedText(m_ClipRect, m_Text.GetResolved(), m_Font->GetLineSpacing(), -1);
    else
        g->DrawString(m_Text.GetResolved(), static_cast<int>(m_Pos.m_X), static_cast<int>(m_Pos.m_Y));
    g->PopState();
}

}
