/*
 * Presents a rectangle of an image as rows of 32-bit texels, in the image's own bits where
 * possible, otherwise copied to the caller's scratch buffer.
 */
#include "engine/graphics/TexelView.h"

#include "engine/graphics/MemoryImage.h"

namespace Engine {

TexelView TexelView::Make(MemoryImage& image, Rect const& rect, bool mirror, std::vector<uint32_t>& scratch)
{
    if (!image.m_Palette && !mirror) {
        ARGB const* bits = image.GetBits();
        return TexelView{ bits + static_cast<ptrdiff_t>(rect.m_Y) * image.m_Width + rect.m_X, image.m_Width };
    }
    scratch.resize(static_cast<size_t>(rect.m_Width) * rect.m_Height);
    ARGB const* bits = image.m_Palette ? nullptr : image.GetBits();
    for (int y = 0; y < rect.m_Height; ++y) {
        size_t rowStart = static_cast<size_t>(rect.m_Y + y) * image.m_Width + rect.m_X;
        uint32_t* out = scratch.data() + static_cast<size_t>(y) * rect.m_Width;
        for (int x = 0; x < rect.m_Width; ++x) {
            // Mirrored at width 4, x = 0 reads column 3 and x = 3 reads column 0.
            size_t index = rowStart + (mirror ? rect.m_Width - 1 - x : x);
            out[x] = bits ? bits[index] : image.m_Palette[image.m_PaletteIndices[index]];
        }
    }
    // Valid only until scratch is resized or destroyed.
    return TexelView{ scratch.data(), rect.m_Width };
}

}
