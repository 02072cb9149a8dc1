#pragma once

#include "engine/graphics/PixelFormat.h"

#include <cstdint>

namespace Engine {

// The pixel format of a display, as the software blitters read it: bits per
// pixel, the channel masks, and per channel its width in bits and the position
// of its lowest bit. All 0 until the display is set up.
class NativeDisplay {
public:
    virtual ~NativeDisplay() = default;

    // Takes the bit count and masks and works out each channel's shift and
    // width; a mask of 0 leaves that channel's values as they were.
    void SetPixelFormat(uint32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    // The format images are converted to for this display.
    PixelFormat GetPixelFormat() const;

    uint32_t m_RGBBits = 0;
    uint32_t m_RedMask = 0;
    uint32_t m_GreenMask = 0;
    uint32_t m_BlueMask = 0;
    uint32_t m_RedBits = 0;
    uint32_t m_GreenBits = 0;
    uint32_t m_BlueBits = 0;
    uint32_t m_RedShift = 0;
    uint32_t m_GreenShift = 0;
    uint32_t m_BlueShift = 0;
};

}
