#pragma once

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"

#include <string>

namespace Engine::Testing {

// A tiny fixed-width bitmap font for tests and render cases: every character
// is a cell kCharWidth pixels wide; its glyph is a 3 x 5 block pattern taken
// from the bits of its code, so different characters look different and a
// space draws nothing. Glyphs are filled through the drawing context, so the
// context's translation, clip and colour apply.
class TestFont : public Font {
public:
    static constexpr int kCharWidth = 4;

    TestFont()
    {
        m_Ascent = 5;
        m_AscentPadding = 1;
        m_Height = 7;
        m_LineSpacingOffset = 1;
    }

    int StringWidth(std::string const& text) override { return static_cast<int>(text.size()) * kCharWidth; }

    void DrawString(
        Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const& clipRect) override
    {
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned code = static_cast<unsigned char>(text[i]);
            if (code == ' ')
                continue;
            // 15 pattern bits from the code; the middle column is always set.
            unsigned pattern = (code * 2654435761u) >> 17 | 0x2492;
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    if (pattern >> (row * 3 + column) & 1)
                        graphics->FillRect(x + static_cast<int>(i) * kCharWidth + column, y - 5 + row, 1, 1);
        }
    }
};

}
