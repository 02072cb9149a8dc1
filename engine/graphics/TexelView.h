#pragma once

#include "engine/support/TRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class MemoryImage;

// A rectangle of a blit's source as rows of 32-bit pixels: the source's own
// pixels where possible, else a copy in scratch (palette entries looked up
// through the indices, or the rows mirrored left to right). The source keeps
// its form: a palettised image is not turned back into pixels.
struct TexelView {
    // Pixel (0, 0) is the rectangle's top-left corner.
    uint32_t const* m_Pixels = nullptr;
    int m_Pitch = 0;

    uint32_t const* Row(int y) const { return m_Pixels + static_cast<ptrdiff_t>(y) * m_Pitch; }

    static TexelView Make(MemoryImage& image, Rect const& rect, bool mirror, std::vector<uint32_t>& scratch);
};

}
