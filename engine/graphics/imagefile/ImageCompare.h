#pragma once

#include <cstdint>

#include "engine/graphics/imagefile/Image.h"

namespace ImageLib {

// How two images differ. Pixels differ when any channel (alpha, red, green,
// blue) differs by more than the tolerance; images of different sizes differ as
// a whole and count no pixels.
struct ImageDifference {
    bool m_SameSize = true;
    int64_t m_DifferingPixels = 0;
    // The first differing pixel in row order, and its value in either image.
    int32_t m_FirstX = -1;
    int32_t m_FirstY = -1;
    uint32_t m_FirstA = 0;
    uint32_t m_FirstB = 0;
    // The pixels compared and the largest difference of any channel among them.
    int64_t m_PixelCount = 0;
    int m_LargestDifference = 0;

    bool AreEqual() const { return m_SameSize && m_DifferingPixels == 0; }
    // The share of the pixels (0 to 1) that differ past the tolerance.
    double DifferingShare() const
    {
        return m_PixelCount > 0 ? static_cast<double>(m_DifferingPixels) / static_cast<double>(m_PixelCount) : 0.0;
    }
    // Equal sizes, and at most the share allowed of the pixels differ.
    bool WithinAllowance(double share) const { return m_SameSize && DifferingShare() <= share; }
};

ImageDifference CompareImages(Image const& a, Image const& b, int tolerance);

}
