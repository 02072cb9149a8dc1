/*
 * Measures each channel mask's lowest bit and width once, when the format is set, and hands the
 * stored values out as a PixelFormat.
 */
#include "engine/graphics/display/NativeDisplay.h"

namespace Engine {

namespace {
    void MeasureMask(uint32_t mask, uint32_t& bits, uint32_t& shift)
    {
        // Both bit-scan builtins are undefined for 0.
        if (mask == 0)
            return;
        uint32_t low = static_cast<uint32_t>(__builtin_ctz(mask));
        uint32_t high = 31u - static_cast<uint32_t>(__builtin_clz(mask));
        shift = low;
        // The span counts any gaps inside the mask; 0x07E0 has low 5 and high 10, giving shift 5
        // and 6 bits.
        bits = high - low + 1;
    }
}

void NativeDisplay::SetPixelFormat(uint32_t bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    m_RGBBits = bitsPerPixel;
    m_RedMask = redMask;
    m_GreenMask = greenMask;
    m_BlueMask = blueMask;
    MeasureMask(redMask, m_RedBits, m_RedShift);
    MeasureMask(greenMask, m_GreenBits, m_GreenShift);
    MeasureMask(blueMask, m_BlueBits, m_BlueShift);
}

PixelFormat NativeDisplay::GetPixelFormat() const
{
    // Filled by position: masks, widths, then shifts; m_RGBBits is not passed on.
    return PixelFormat{ m_RedMask, m_GreenMask, m_BlueMask, static_cast<int>(m_RedBits), static_cast<int>(m_GreenBits),
        static_cast<int>(m_BlueBits), static_cast<int>(m_RedShift), static_cast<int>(m_GreenShift),
        static_cast<int>(m_BlueShift) };
}

}
