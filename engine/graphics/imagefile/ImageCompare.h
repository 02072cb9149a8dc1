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

    bool AreEqual() const { return m_SameSize && m_DifferingPixels == 0; }
};

ImageDifference CompareImages(Image const& a, Image const& b, int tolerance);

}
