#pragma once

#include "engine/graphics/rows/AddClampTable.h"

#include <cstdint>

// The integer blend rules of software drawing on 32-bit straight-alpha pixels
// (0xAARRGGBB). Every blitter builds on these, and the vector kernels are
// checked against them pixel for pixel. Divisions round down.
namespace Engine::PixelBlend {

inline uint32_t Alpha(uint32_t pixel)
{
    return pixel >> 24;
}
inline uint32_t Red(uint32_t pixel)
{
    return (pixel >> 16) & 0xFF;
}
inline uint32_t Green(uint32_t pixel)
{
    return (pixel >> 8) & 0xFF;
}
inline uint32_t Blue(uint32_t pixel)
{
    return pixel & 0xFF;
}
inline uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// The alpha of a straight-alpha composite with source weight a (1..255) onto
// destination alpha da, and the colour weight (0..255) that goes with it.
inline uint32_t OverAlpha(uint32_t da, uint32_t a)
{
    return da + (255 - da) * a / 255;
}
inline uint32_t OverWeight(uint32_t a, uint32_t n)
{
    return 255 * a / n;
}

// Over, every channel computed on its own: (Dc (256 - w) + Sc w) / 256.
inline uint32_t Over(uint32_t dest, uint32_t red, uint32_t green, uint32_t blue, uint32_t a)
{
    uint32_t n = OverAlpha(Alpha(dest), a);
    uint32_t w = OverWeight(a, n);
    uint32_t v = 256 - w;
    return Pack(
        n, (Red(dest) * v + red * w) >> 8, (Green(dest) * v + green * w) >> 8, (Blue(dest) * v + blue * w) >> 8);
}

// Red and blue share one multiply: red comes out as in Over, blue as the sum
// of the two separately floored terms.
inline uint32_t PairedMix(uint32_t dest, uint32_t src, uint32_t w)
{
    uint32_t v = 256 - w;
    uint32_t redBlue = ((((dest & 0xFF00FF) * v) >> 8) + (((src & 0xFF00FF) * w) >> 8)) & 0xFF00FF;
    uint32_t green = ((((dest & 0xFF00) * v) >> 8) + (((src & 0xFF00) * w) >> 8)) & 0xFF00;
    return redBlue | green;
}

// Over with paired red and blue.
inline uint32_t OverPaired(uint32_t dest, uint32_t src, uint32_t a)
{
    uint32_t n = OverAlpha(Alpha(dest), a);
    return n << 24 | PairedMix(dest, src, OverWeight(a, n));
}

// Over onto a destination known to be opaque, paired; the alpha becomes 255.
inline uint32_t OpaqueOver(uint32_t dest, uint32_t src, uint32_t a)
{
    return 0xFF000000 | PairedMix(dest, src, a);
}

// A channel plus an amount, saturated through the clamp table. Amounts come
// from colours whose channels are not clamped; a sum past the table reads its
// last entry instead of memory beyond it.
inline uint32_t AddClamped(uint32_t channel, uint32_t amount)
{
    uint32_t sum = channel + amount;
    return gAddClampTable[sum < 512 ? sum : 511];
}

// Adds per-channel amounts; the destination's alpha stays.
inline uint32_t Add(uint32_t dest, uint32_t red, uint32_t green, uint32_t blue)
{
    return (dest & 0xFF000000) | AddClamped(Red(dest), red) << 16 | AddClamped(Green(dest), green) << 8
        | AddClamped(Blue(dest), blue);
}

}
