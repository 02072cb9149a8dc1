/*
 * Compares two images pixel by pixel in row order and reports how far they differ. CompareImages
 * settles images of unequal size at once, since their pixels cannot be paired. Otherwise
 * PixelDifference rates each pair, and the count, the first position and the largest difference
 * gather in one ImageDifference.
 */
#include "engine/graphics/imagefile/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

namespace ImageLib {

namespace {

    // The largest difference of the four channels.
    int PixelDifference(uint32_t a, uint32_t b)
    {
        // 0xFF102030 against 0xFF102538 differs by 8 in blue, 5 in green and 0 elsewhere, so the
        // result is 8.
        int largest = 0;
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(
                largest, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
        return largest;
    }

}

ImageDifference CompareImages(Image const& a, Image const& b, int tolerance)
{
    ImageDifference difference;
    if (a.m_Width != b.m_Width || a.m_Height != b.m_Height) {
        difference.m_SameSize = false;
        return difference;
    }
    difference.m_PixelCount = static_cast<int64_t>(a.m_Width) * a.m_Height;
    for (int32_t y = 0; y < a.m_Height; ++y) {
        uint32_t const* rowA = a.m_Bits.get() + static_cast<size_t>(y) * a.m_Width;
        uint32_t const* rowB = b.m_Bits.get() + static_cast<size_t>(y) * b.m_Width;
        for (int32_t x = 0; x < a.m_Width; ++x) {
            int pixelDifference = PixelDifference(rowA[x], rowB[x]);
            // Updated before the tolerance test, so it includes differences that are tolerated.
            difference.m_LargestDifference = std::max(difference.m_LargestDifference, pixelDifference);
            if (pixelDifference <= tolerance)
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
