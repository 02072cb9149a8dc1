#pragma once

#include "engine/support/Color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Kernels of the memory image's blitters and fills, each working on a
// rectangle of rows. Each has a plain form, the reference for the blend
// rules, and vector forms that give the same pixels faster; the blitters
// call Fast(), the tests check every vector form against Plain().
namespace Engine::BlitRows {

// The rows a kernel works on: height rows of width pixels, each array with
// its own pitch in pixels. m_Runs, when given, is the source's alpha
// run-length table at the first source pixel; a kernel that skips
// transparent pixels may step over its empty runs without reading them.
struct BlitArea {
    uint32_t* m_Dest = nullptr;
    ptrdiff_t m_DestPitch = 0;
    uint32_t const* m_Src = nullptr;
    ptrdiff_t m_SrcPitch = 0;
    uint8_t const* m_Runs = nullptr;
    ptrdiff_t m_RunsPitch = 0;
    int m_Width = 0;
    int m_Height = 0;
};

// One row of count pixels.
inline BlitArea Row(uint32_t* dest, uint32_t const* src, int count)
{
    return BlitArea{ dest, count, src, count, nullptr, 0, count, 1 };
}

struct Kernels {
    // White source onto an opaque destination: alpha 255 is copied, 0 skipped,
    // anything else drawn as opaque over by its own alpha.
    void (*m_OpaqueOver)(BlitArea const& area);
    // Over of each source pixel by its own alpha, paired; alpha 0 is skipped.
    void (*m_Over)(BlitArea const& area);
    // Over of each source pixel scaled by a colour other than white.
    void (*m_TintedOver)(BlitArea const& area, Color const& color);
    // Adds the source, scaled by the colour and, with useSourceAlpha, by its own alpha.
    void (*m_Add)(BlitArea const& area, Color const& color, bool useSourceAlpha);
    // Adds the colour channels of each source pixel as they stand: a source
    // weighed by its own alpha beforehand (MemoryImage::GetAdditiveAmounts).
    // Its top bytes say where it adds nothing: 0 in a pixel that adds, and in
    // a black one the number of pixels from it to the end of its run of black
    // within its row, at most 255; the kernel may step over such runs or add
    // their black.
    void (*m_AddWeighed)(BlitArea const& area);
    // Over of the colour by its alpha (1..254), every channel computed on its
    // own; the area's source is not read.
    void (*m_FillOver)(BlitArea const& area, Color const& color);
    // The texels of a stretched row: out[i] = row[columns[i]] for count
    // columns within 0 .. width - 1 that never fall (a stretch's) or never
    // rise (a mirrored stretch's).
    void (*m_Gather)(uint32_t* out, uint32_t const* row, int32_t const* columns, int count, int width);
    // The gather of rowCount rows of the same columns: out + r * outPitch
    // takes the texels of rows[r], each source row width texels long.
    void (*m_GatherRows)(uint32_t* out, ptrdiff_t outPitch, uint32_t const* const* rows, int rowCount,
        int32_t const* columns, int count, int width);
};

struct NamedKernels {
    char const* m_Name;
    Kernels const* m_Kernels;
};

Kernels const& Plain();
// The vector forms this processor can run, narrowest first.
std::vector<NamedKernels> const& VectorForms();
// The widest vector form this processor can run.
Kernels const& Fast();

}
