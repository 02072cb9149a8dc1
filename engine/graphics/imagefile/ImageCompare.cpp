#include "engine/graphics/imagefile/ImageCompare.h"

#include <cstdlib>

namespace ImageLib {

namespace {

    bool PixelsMatch(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance)
                return false;
        }
        return true;
    }

}

ImageDifference CompareImages(Image const& a, Image const& b, int tolerance)
{
    ImageDifference difference;
    if (a.m_Width != b.m_Width || a.m_Height != b.m_Height) {
        difference.m_SameSize = false;
        return difference;
    }
    for (int32_t y = 0; y < a.m_Height; ++y) {
        uint32_t const* rowA = a.m_Bits.get() + static_cast<size_t>(y) * a.m_Width;
        uint32_t const* rowB = b.m_Bits.get() + static_cast<size_t>(y) * b.m_Width;
        for (int32_t x = 0; x < a.m_Width; ++x) {
            if (PixelsMatch(rowA[x], rowB[x], tolerance))
                continue;
            if (difference.m_DifferingPixels++ == 0) {
                difference.m_FirstX = x;
                difference.m_FirstY = y;
                difference.m_FirstA = rowA[x];
                difference.m_FirstB = rowB[x];
            }
        }
    }
    return difference;
}

}
