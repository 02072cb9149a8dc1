#pragma once

#include "engine/graphics/PixelFormat.h"

#include <cstddef>
#include <cstdint>

// Kernels that build a memory image's caches from its 32-bit pixels: the scan
// for its alpha classes and the premultiplied copy in a display's format.
// Each has a plain form, the reference, and a vector form that gives the
// same result four pixels at a time.
namespace Engine::ImageCacheRows {

// Which alpha classes pixels hold: some alpha 0, some alpha 1 to 254.
struct AlphaClasses {
    bool m_Transparent = false;
    bool m_Partial = false;

    bool operator==(AlphaClasses const& other) const
    {
        return m_Transparent == other.m_Transparent && m_Partial == other.m_Partial;
    }
};

AlphaClasses ScanAlpha(uint32_t const* pixels, size_t count);
AlphaClasses ScanAlphaPlain(uint32_t const* pixels, size_t count);

// Each pixel's channels multiplied by its alpha + 1 and shifted right by 8,
// reduced to the format's bit counts at its shifts, with the alpha in the top
// byte: the words a display image's blits read.
void Premultiply(uint32_t* out, uint32_t const* pixels, size_t count, PixelFormat const& format);
void PremultiplyPlain(uint32_t* out, uint32_t const* pixels, size_t count, PixelFormat const& format);

}
