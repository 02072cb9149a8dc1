#pragma once

#include "engine/graphics/PixelFormat.h"

#include <cstddef>
#include <cstdint>

// Kernels that build a memory image's caches from its 32-bit pixels: the scan
// for its alpha classes, the run-length tables and the premultiplied copy in
// a display's format.
// Each has a plain form, the reference, and a vector form that gives the
// same result a register of pixels at a time.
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

// The alpha class of each pixel: 0 for alpha 0, 1 for 255, 2 in between.
void AlphaClassRow(uint8_t* classes, uint32_t const* pixels, int count);
void AlphaClassRowPlain(uint8_t* classes, uint32_t const* pixels, int count);

// The run lengths of a row of classes: each entry the number of entries from
// it to the end of its run of one class within the row, at most 255. The
// vector form writes sixteen entries at once inside a long run.
void RunLengthRow(uint8_t* runs, uint8_t const* classes, int count);
void RunLengthRowPlain(uint8_t* runs, uint8_t const* classes, int count);

// Each pixel's channels multiplied by its alpha + 1 and shifted right by 8,
// reduced to the format's bit counts at its shifts, with the alpha in the top
// byte: the words a display image's blits read.
void Premultiply(uint32_t* out, uint32_t const* pixels, size_t count, PixelFormat const& format);
void PremultiplyPlain(uint32_t* out, uint32_t const* pixels, size_t count, PixelFormat const& format);

}
