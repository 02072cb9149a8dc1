#pragma once

#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>

// The pixel formats of display surfaces, as types: every software routine on a
// surface is written once over a format and instantiated for each. A format
// gives its pixel type, its channel masks, shifts and widths, and for the
// 16-bit formats the spread mask that lays a pixel's three channels out in a
// 32-bit word far enough apart to be scaled by one multiplication.

namespace Engine::SurfaceFormat {

struct RGB565 {
    using Pixel = uint16_t;
    static constexpr bool kSixteenBit = true;
    static constexpr uint32_t kMask[3] = { 0xF800, 0x07E0, 0x001F };
    static constexpr uint32_t kShift[3] = { 11, 5, 0 };
    static constexpr uint32_t kBits[3] = { 5, 6, 5 };
    static constexpr uint32_t kSpreadMask = 0x07E0F81F;
};

struct RGB555 {
    using Pixel = uint16_t;
    static constexpr bool kSixteenBit = true;
    static constexpr uint32_t kMask[3] = { 0x7C00, 0x03E0, 0x001F };
    static constexpr uint32_t kShift[3] = { 10, 5, 0 };
    static constexpr uint32_t kBits[3] = { 5, 5, 5 };
    static constexpr uint32_t kSpreadMask = 0x03E07C1F;
};

struct XRGB8888 {
    using Pixel = uint32_t;
    static constexpr bool kSixteenBit = false;
    static constexpr uint32_t kMask[3] = { 0xFF0000, 0xFF00, 0xFF };
    static constexpr uint32_t kShift[3] = { 16, 8, 0 };
    static constexpr uint32_t kBits[3] = { 8, 8, 8 };
    static constexpr uint32_t kSpreadMask = 0;
};

// Channel indices: red, green, blue.
enum : int { RED = 0, GREEN = 1, BLUE = 2 };

// A 16-bit pixel's channels spread into a 32-bit word, and back.
template <typename F>
constexpr uint32_t Spread(uint32_t value)
{
    return ((value << 16) | (value & 0xFFFF)) & F::kSpreadMask;
}

constexpr uint32_t Fold(uint32_t spread)
{
    return (spread >> 16) | (spread & 0xFFFF);
}

// The surface part of a word: its low 16 bits on a 16-bit surface.
template <typename F>
constexpr typename F::Pixel Narrow(uint32_t word)
{
    return static_cast<typename F::Pixel>(word);
}

// The sum over the three channels of channel(mask, shift, bits, index).
template <typename F, typename Channel>
inline uint32_t SumChannels(Channel channel)
{
    return channel(F::kMask[RED], F::kShift[RED], F::kBits[RED], RED)
        + channel(F::kMask[GREEN], F::kShift[GREEN], F::kBits[GREEN], GREEN)
        + channel(F::kMask[BLUE], F::kShift[BLUE], F::kBits[BLUE], BLUE);
}

// A locked surface seen as rows of pixels of one format.
template <typename F>
struct View {
    using Pixel = typename F::Pixel;

    Pixel* m_Pixels = nullptr;
    // In pixels.
    ptrdiff_t m_Pitch = 0;
    int m_Width = 0;
    int m_Height = 0;

    explicit View(plat::LockedSurface const& locked)
        : m_Pixels(static_cast<Pixel*>(locked.m_Pixels))
        , m_Pitch(locked.m_Pitch / static_cast<int32_t>(sizeof(Pixel)))
        , m_Width(locked.m_Width)
        , m_Height(locked.m_Height)
    {
    }

    Pixel* Row(int y) const { return m_Pixels + y * m_Pitch; }
    // Asks for the cache lines of count pixels of row y from x ahead of a
    // blend that reads them (the rows a sprite covers lie a pitch apart);
    // rows below the surface are left alone.
    void Prefetch(int x, int y, int count) const
    {
        if (y >= m_Height || count <= 0)
            return;
        auto first = reinterpret_cast<uintptr_t>(Row(y) + x) & ~uintptr_t(63);
        auto last = reinterpret_cast<uintptr_t>(Row(y) + x + count - 1);
        for (uintptr_t line = first; line <= last; line += 64)
            __builtin_prefetch(reinterpret_cast<char const*>(line), 1);
    }
    // The same for the first rows of a draw of height rows from row y, asked
    // for before it begins: a small sprite's rows are seldom in the caches,
    // and its first rows would otherwise wait for memory one after another.
    void PrefetchFirstRows(int x, int y, int count, int height) const
    {
        for (int row = 0; row < kRowsAhead && row < height; ++row)
            Prefetch(x, y + row, count);
    }
    // How many rows ahead of the one it draws a draw asks for its rows.
    static constexpr int kRowsAhead = 2;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
};

// Calls body with a value of the locked surface's format type; false (body not
// called) for a surface of none of them.
template <typename Body>
bool WithFormat(plat::LockedSurface const& locked, Body&& body)
{
    plat::PixelFormatInfo const& format = locked.m_Format;
    if (!locked.m_Pixels)
        return false;
    if (format.m_BitsPerPixel == 32 && format.m_RedMask == 0xFF0000 && format.m_GreenMask == 0xFF00
        && format.m_BlueMask == 0xFF) {
        body(XRGB8888{});
        return true;
    }
    if (format.m_BitsPerPixel == 16 && format.m_BlueMask == 0x1F) {
        if (format.m_RedMask == 0xF800 && format.m_GreenMask == 0x07E0) {
            body(RGB565{});
            return true;
        }
        if (format.m_RedMask == 0x7C00 && format.m_GreenMask == 0x03E0) {
            body(RGB555{});
            return true;
        }
    }
    return false;
}

}
