#pragma once

#include <cstdint>

namespace Engine {

// The layout of a colour word on a display: a mask, a bit count and a shift per
// colour channel. A memory image's premultiplied native copy is built for one.
struct PixelFormat {
    uint32_t m_RedMask = 0xFF0000;
    uint32_t m_GreenMask = 0xFF00;
    uint32_t m_BlueMask = 0xFF;
    int m_RedBits = 8;
    int m_GreenBits = 8;
    int m_BlueBits = 8;
    int m_RedShift = 16;
    int m_GreenShift = 8;
    int m_BlueShift = 0;

    // 8 bits per channel at shifts 16, 8, 0: what images use without a display.
    static constexpr PixelFormat ARGB32() { return PixelFormat(); }
    static constexpr PixelFormat RGB565() { return PixelFormat{ 0xF800, 0x07E0, 0x001F, 5, 6, 5, 11, 5, 0 }; }
    static constexpr PixelFormat RGB555() { return PixelFormat{ 0x7C00, 0x03E0, 0x001F, 5, 5, 5, 10, 5, 0 }; }

    bool operator==(PixelFormat const& other) const
    {
        return m_RedMask == other.m_RedMask && m_GreenMask == other.m_GreenMask && m_BlueMask == other.m_BlueMask
            && m_RedBits == other.m_RedBits && m_GreenBits == other.m_GreenBits && m_BlueBits == other.m_BlueBits
            && m_RedShift == other.m_RedShift && m_GreenShift == other.m_GreenShift && m_BlueShift == other.m_BlueShift;
    }
};

}
