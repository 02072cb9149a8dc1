#pragma once

#include "engine/graphics/SharedImageHandle.h"
#include "engine/support/Color.h"
#include "engine/support/TRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class FontData;

// One glyph of a layer, indexed by glyph code.
struct FontLayerChar {
    Rect m_ImageRect; // in the layer image's pixels
    int m_OffsetX = 0; // added to the glyph's drawing position
    int m_OffsetY = 0;
    // Pixels added to the advance when the glyph of that code follows.
    int8_t m_KerningOffsets[256] = {};
    int m_Width = 0; // the advance
    int m_Order = 0; // drawing order within the string, plus the layer's base order
};

// One layer of an image font: a glyph sheet with its glyph records, colours,
// metrics and the point sizes and tags it applies to.
class FontLayer {
public:
    explicit FontLayer(FontData* fontData)
        : m_FontData(fontData)
    {
    }

    FontData* m_FontData = nullptr;
    // Upper case. The layer is active only when the font carries all the required
    // tags and none of the excluded ones.
    std::vector<std::string> m_RequiredTags;
    std::vector<std::string> m_ExcludedTags;
    FontLayerChar m_CharData[256];
    // Per channel, drawn colour = min(255, multiply × text colour / 255 + add).
    Color m_ColorMult{ 255, 255, 255, 255 };
    Color m_ColorAdd{ 0, 0, 0, 0 };
    SharedImageHandle m_Image;
    int m_DrawMode = -1; // -1 keeps the drawing context's mode; 0 normal, 1 additive
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    int m_Spacing = 0; // added to the kerning between two characters
    int m_MinPointSize = -1;
    int m_MaxPointSize = -1; // -1: no limit
    int m_PointSize = 0; // the size the sheet is drawn at; 0: not scaled by point size
    int m_Ascent = 0; // glyph top = baseline - ascent + offsets
    int m_AscentPadding = 0;
    int m_Height = 0; // 0: the default height applies
    int m_DefaultHeight = 0; // the tallest glyph, set with the image map
    int m_LineSpacingOffset = 0;
    int m_BaseOrder = 0;
};

}
