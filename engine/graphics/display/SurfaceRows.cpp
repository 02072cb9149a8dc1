#include "engine/graphics/display/SurfaceRows.h"

#include "engine/graphics/display/DDInterface.h"

namespace Engine::SurfaceFormat {

template<typename F>
AddKernel<F>::AddKernel(ColorFactors const& factors, DDInterface const& display)
    : m_White(factors.m_White)
{
    for (int c = RED; c <= BLUE; ++c)
        m_Factor[c] = std::min<uint32_t>(factors.m_Modulated[c], 255);
    m_Table[RED] = display.m_RedAddTable.get();
    m_Table[GREEN] = display.m_GreenAddTable.get();
    m_Table[BLUE] = display.m_BlueAddTable.get();
}

template<typename F>
void WhiteBlendRowPlain(typename F::Pixel* dest, uint32_t const* words, int count)
{
    for (int i = 0; i < count; ++i)
        dest[i] = Narrow<F>(Dim<F>(dest[i], words[i] >> 24) + words[i]);
}

template<typename F>
void CopyWordsRow(typename F::Pixel* dest, uint32_t const* words, int count, bool hasTransparency)
{
    for (int i = 0; i < count; ++i) {
        if (!hasTransparency || (words[i] >> 24) != 0)
            dest[i] = Narrow<F>(words[i]);
    }
}

#define FLOEWARD_SURFACE_ROWS(F)                                                                                   \
    template struct AddKernel<F>;                                                                                  \
    template void WhiteBlendRowPlain<F>(F::Pixel*, uint32_t const*, int);                                         \
    template void CopyWordsRow<F>(F::Pixel*, uint32_t const*, int, bool);

FLOEWARD_SURFACE_ROWS(RGB565)
FLOEWARD_SURFACE_ROWS(RGB555)
FLOEWARD_SURFACE_ROWS(XRGB8888)

}
