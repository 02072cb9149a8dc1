#pragma once

#include "engine/graphics/TexelView.h"
#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/SurfaceFormat.h"

#include <cstdint>
#include <type_traits>

// The wide vector forms of the rotated rows: functions that walk a run a block
// of pixels at a time from its start and return how many pixels they drew (all
// of a run of a block or more), the rest of the run left to the narrower form
// (SurfaceSimd.cpp). Each set is
// built in a file of its own for its instruction set (SurfaceSimdAvx2.cpp,
// SurfaceSimdAvx512.cpp) and used only where the processor runs it.

namespace Engine::SurfaceFormat {

template <typename F>
struct RotatedBlocks {
    using Pixel = typename F::Pixel;

    // RotatedWhiteRow16 on 16-bit surfaces, RotatedWhiteRow8888 on 32-bit ones.
    int (*m_White)(Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv);
    // RotatedTintRow; draws nothing for a colour alpha above 255.
    int (*m_Tint)(Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv,
        RotatedTint<F> const& tint);
};

// The blocks of one instruction set for every surface format.
struct RotatedBlockSet {
    RotatedBlocks<RGB565> m_Rgb565;
    RotatedBlocks<RGB555> m_Rgb555;
    RotatedBlocks<XRGB8888> m_Xrgb8888;

    template <typename F>
    RotatedBlocks<F> const& For() const
    {
        if constexpr (std::is_same_v<F, RGB565>)
            return m_Rgb565;
        else if constexpr (std::is_same_v<F, RGB555>)
            return m_Rgb555;
        else
            return m_Xrgb8888;
    }
};

// A 16.16 position moved by a step, wrapping as the plain rows' sums do.
inline int32_t Step(int32_t position, int32_t step)
{
    return static_cast<int32_t>(uint32_t(position) + uint32_t(step));
}

// A 16.16 position moved by count steps.
inline int32_t Advance(int32_t position, int32_t step, int count)
{
    return Step(position, static_cast<int32_t>(uint32_t(count) * uint32_t(step)));
}

}
