#pragma once

#include "engine/support/Color.h"

#include <cstdint>

// Row kernels of the memory image's blitters and fills: one row of count
// pixels at a time. Each has a plain form, the reference for the blend rules,
// and a vector form that gives the same pixels faster; the blitters call
// Fast(), the tests check Fast() against Plain() on random pixels.
namespace Engine::BlitRows {

struct Kernels {
    // White source onto an opaque destination: alpha 255 is copied, 0 skipped,
    // anything else drawn as opaque over by its own alpha.
    void (*m_OpaqueOverRow)(uint32_t* dest, uint32_t const* src, int count);
    // Over of each source pixel by its own alpha, paired; alpha 0 is skipped.
    void (*m_OverRow)(uint32_t* dest, uint32_t const* src, int count);
    // Over of each source pixel scaled by a colour other than white.
    void (*m_TintedOverRow)(uint32_t* dest, uint32_t const* src, int count, Color const& color);
    // Adds the source, scaled by the colour and, with useSourceAlpha, by its own alpha.
    void (*m_AddRow)(uint32_t* dest, uint32_t const* src, int count, Color const& color, bool useSourceAlpha);
    // Over of the colour by its alpha (1..254), every channel computed on its own.
    void (*m_FillOverRow)(uint32_t* dest, int count, Color const& color);
};

Kernels const& Plain();
Kernels const& Fast();

}
