#include "engine/graphics/display/SurfaceFill.h"
#include "engine/graphics/display/SurfaceRows.h"

// The vector forms of the hottest surface rows.

namespace Engine::SurfaceFormat {

template<typename F>
void WhiteBlendRow(typename F::Pixel* dest, uint32_t const* words, int count)
{
    WhiteBlendRowPlain<F>(dest, words, count);
}

template<typename F>
void FillBlendRow(typename F::Pixel* dest, int count, FillBlend<F> const& blend)
{
    FillBlendRowPlain<F>(dest, count, blend);
}

#define FLOEWARD_SURFACE_SIMD(F)                                                                                   \
    template void WhiteBlendRow<F>(F::Pixel*, uint32_t const*, int);                                              \
    template void FillBlendRow<F>(F::Pixel*, int, FillBlend<F> const&);

FLOEWARD_SURFACE_SIMD(RGB565)
FLOEWARD_SURFACE_SIMD(RGB555)
FLOEWARD_SURFACE_SIMD(XRGB8888)

}
