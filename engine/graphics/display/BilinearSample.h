#pragma once

#include "engine/graphics/TexelView.h"
#include "engine/graphics/display/SurfaceFormat.h"
#include "engine/support/Color.h"

#include <cstdint>
#include <vector>

namespace Engine::SurfaceFormat {

// The four texels around a 16.16 source position, weighed by the bilinear
// fractions and their own alpha (and, tinted, by the colour's alpha): the
// total weight A (at most 256) and the weighted sums of each channel.
struct BilinearSample {
    uint32_t m_Weight = 0;
    uint32_t m_Sum[3] = { 0, 0, 0 };
};

BilinearSample SampleBilinear(TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted);
BilinearSample SampleBilinearPlain(TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted);

// A run of a rotated blit in normal mode with the white colour onto a 32-bit
// surface: each pixel's channel becomes ((sum with its low byte cleared) +
// channel × (256 - A)) >> 8, the top byte 0; pixels whose texels are all
// transparent stay as they are.
void RotatedWhiteRow8888(
    uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv);
void RotatedWhiteRow8888Plain(
    uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv);

// The white normal-mode pixel of a rotated blit onto a 16-bit surface: the
// dimmed pixel in the spread form plus the sums' top bits.
template <typename F>
inline uint32_t CombineWhite16(uint32_t d, uint32_t weight, uint32_t const (&sum)[3])
{
    uint32_t q = Spread<F>(SumChannels<F>(
        [&](uint32_t, uint32_t shift, uint32_t bits, int c) { return ((sum[c] >> 8) >> (8 - bits)) << shift; }));
    return Fold(((((256 - weight) >> 3) * Spread<F>(d)) >> 5 & F::kSpreadMask) + q);
}

// The same run onto a 16-bit surface.
template <typename F>
void RotatedWhiteRow16(
    typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv);
template <typename F>
void RotatedWhiteRow16Plain(
    typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv);

// The tinted normal-mode pixel of a rotated blit (the sample taken with the
// colour's alpha): each channel of the sums scaled by the colour's channel
// + 1, added to the pixel's own channel dimmed by 256 - A.
template <typename F>
struct RotatedTint {
    explicit RotatedTint(Color const& color)
        : m_Scale{ static_cast<uint32_t>(color.m_Red + 1), static_cast<uint32_t>(color.m_Green + 1),
            static_cast<uint32_t>(color.m_Blue + 1) }
        , m_ColorAlpha(static_cast<uint32_t>(color.m_Alpha))
    {
    }

    uint32_t Apply(uint32_t d, BilinearSample const& sample) const
    {
        uint32_t inverse = 256 - sample.m_Weight;
        return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t bits, int c) {
            uint32_t field = c == BLUE ? ((sample.m_Sum[c] >> 8) * m_Scale[c]) >> (16 - bits)
                                       : (sample.m_Sum[c] * m_Scale[c]) >> (24 - bits);
            return (field << shift) + ((((d & m) * inverse) >> 8) & m);
        });
    }

    uint32_t m_Scale[3];
    uint32_t m_ColorAlpha;
};

// A run of a rotated blit in normal mode with another colour than white;
// pixels whose texels are all transparent stay as they are.
template <typename F>
void RotatedTintRow(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv, RotatedTint<F> const& tint);
template <typename F>
void RotatedTintRowPlain(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv, RotatedTint<F> const& tint);

// A form of the rotated rows, named after the instruction set it is built
// for. RotatedRowForms lists those the processor runs, the narrowest first;
// the rows above use the last. Each gives the plain rows' pixels.
template <typename F>
struct RotatedRowForm {
    using Pixel = typename F::Pixel;

    char const* m_Name = "";
    // RotatedWhiteRow16, or RotatedWhiteRow8888 on 32-bit surfaces.
    void (*m_White)(Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
        = nullptr;
    void (*m_Tint)(Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv,
        RotatedTint<F> const& tint)
        = nullptr;
};

template <typename F>
std::vector<RotatedRowForm<F>> const& RotatedRowForms();

// The four bilinear weights of a position's fractions, each scaled by its
// texel's alpha (and the colour's when tinted).
inline void BilinearWeights(uint32_t const* top, uint32_t const* bottom, int32_t u, int32_t v, uint32_t colorAlpha,
    bool tinted, uint32_t (&weights)[4])
{
    uint32_t fx = (uint32_t(u) & 0xFFFE) + 1;
    uint32_t fy = (uint32_t(v) & 0xFFFE) + 1;
    uint32_t const bilinear[4] = { ((0x10000 - fx) * (0x10000 - fy)) >> 16, (fx * (0x10000 - fy)) >> 16,
        ((0x10000 - fx) * fy) >> 16, (fx * fy) >> 16 };
    uint32_t const alpha[4] = { top[0] >> 24, top[1] >> 24, bottom[0] >> 24, bottom[1] >> 24 };
    for (int k = 0; k < 4; ++k) {
        weights[k] = (bilinear[k] * alpha[k]) >> 16;
        if (tinted)
            weights[k] = (weights[k] * colorAlpha) >> 8;
    }
}

}
