/*
 * Applies the blit kernels across rows of pixels one at a time, and draws rotated rows from
 * bilinear samples. Straight rows take words already in the display's format, while rotated rows
 * step through the source in 16.16 fixed point and blend a weighted sum of four texels. StretchRow
 * prepares its factors and tables once, then picks one rule for a whole row. The rows trust their
 * caller for bounds and do no clipping.
 */
#include "engine/graphics/display/SurfaceRows.h"

#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/DDInterface.h"

namespace Engine::SurfaceFormat {

template <typename F>
AddKernel<F>::AddKernel(ColorFactors const& factors, DDInterface const& display)
    : m_White(factors.m_White)
{
    // The cap keeps a scaled source field no larger than the field itself. With factor 128, a
    // source field of 31 adds 31 × 128 >> 8 = 15, so a destination field of 20 looks up entry 35.
    for (int c = RED; c <= BLUE; ++c)
        m_Factor[c] = std::min<uint32_t>(factors.m_Modulated[c], 255);
    // Borrowed pointers: the display's tables must outlive the kernel.
    m_Table[RED] = display.m_RedAddTable.get();
    m_Table[GREEN] = display.m_GreenAddTable.get();
    m_Table[BLUE] = display.m_BlueAddTable.get();
}

template <typename F>
void WhiteBlendRowPlain(typename F::Pixel* dest, uint32_t const* words, int count)
{
    // The addition has no saturation and relies on premultiplied words, whose channels fit in the
    // room that dimming leaves. On 32-bit pixels the word's alpha also lands in the top byte.
    for (int i = 0; i < count; ++i)
        dest[i] = Narrow<F>(Dim<F>(dest[i], words[i] >> 24) + words[i]);
}

template <typename F>
void DimAddRowPlain(typename F::Pixel* dest, uint32_t const* words, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t d = dest[i];
        // Using all 8 bits of alpha can differ from Dim's 5-bit result on 16-bit pixels. At alpha
        // 57 a field of 31 becomes 31 × 199 >> 8 = 24 here, but 31 × 24 >> 5 = 23 in Dim.
        uint32_t inverse = 256 - (words[i] >> 24);
        dest[i] = Narrow<F>(SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int) {
            return (((d & m) * inverse) >> 8) & m;
        }) + words[i]);
    }
}

// m_Tint and m_Add are built from m_Factors, so m_Factors must stay declared before them in the
// class: members are initialised in declaration order.
template <typename F>
StretchRow<F>::StretchRow(Color const& color, bool additive, DDInterface const& display)
    : m_Factors(color)
    , m_Tint(m_Factors)
    , m_Add(m_Factors, display)
    , m_Additive(additive)
{
    auto inRange = [](int32_t channel) { return channel >= 0 && channel <= 255; };
    m_InRange = inRange(color.m_Red) && inRange(color.m_Green) && inRange(color.m_Blue) && inRange(color.m_Alpha);
}

template <typename F>
void StretchRow<F>::Draw(Pixel* dest, uint32_t const* words, int count) const
{
    // Additive comes first because white is also a valid additive colour, handled inside
    // AddKernel. A tint outside 0..255 falls back to DrawPlain, which tests every word before
    // blending it.
    if (m_Additive)
        AddRow<F>(dest, words, count, m_Add);
    else if (m_Factors.m_White)
        DimAddRow<F>(dest, words, count);
    else if (m_InRange)
        TintBlendRow<F>(dest, words, count, m_Tint);
    else
        DrawPlain(dest, words, count);
}

template <typename F>
void StretchRow<F>::DrawPlain(Pixel* dest, uint32_t const* words, int count) const
{
    for (int i = 0; i < count; ++i) {
        uint32_t s = words[i];
        uint32_t a = s >> 24;
        if (m_Additive) {
            // The whole word is tested, not its alpha, so a word with alpha 0 but some colour
            // still adds light.
            if (s != 0)
                dest[i] = Narrow<F>(m_Add.Add(dest[i], s));
        } else if (m_Factors.m_White) {
            if (a != 0)
                DimAddRowPlain<F>(dest + i, words + i, 1);
        } else if (a * m_Factors.m_ColorAlpha / 255 != 0) {
            // Blend takes the word's own alpha, because InverseAlpha scales it by the colour's:
            // 200 with colour alpha 128 becomes 100, for an inverse of 156. Passing the scaled
            // value would apply the colour's alpha twice.
            dest[i] = Narrow<F>(m_Tint.Blend(dest[i], s, a));
        }
    }
}

template <typename F>
void AddRowPlain(typename F::Pixel* dest, uint32_t const* words, int count, AddKernel<F> const& kernel)
{
    // A zero word is not skipped; its pixel still goes through the tables.
    for (int i = 0; i < count; ++i)
        dest[i] = Narrow<F>(kernel.Add(dest[i], words[i]));
}

template <typename F>
void KeyedCopyRowPlain(typename F::Pixel* dest, typename F::Pixel const* source, int count, uint32_t key)
{
    // The key must have no bits above these, or it matches no pixel and the whole row is copied.
    // The mask serves the comparison alone: a copied 32-bit pixel keeps its top byte.
    uint32_t colourBits = F::kSixteenBit ? 0xFFFFu : 0xFFFFFFu;
    for (int i = 0; i < count; ++i) {
        if ((source[i] & colourBits) != key)
            dest[i] = source[i];
    }
}

template <typename F>
void CopyWordsRowPlain(typename F::Pixel* dest, uint32_t const* words, int count, bool hasTransparency)
{
    for (int i = 0; i < count; ++i) {
        // Alpha decides only whether a word is copied; a partly transparent word replaces the
        // pixel without blending.
        if (!hasTransparency || (words[i] >> 24) != 0)
            dest[i] = Narrow<F>(words[i]);
    }
}

// Reads a 2 × 2 block of texels, so the column to the right and the row below must exist too. A u
// of 0x28000 reads columns 2 and 3. The sums are left multiplied by their weights, for the caller
// to shift down.
BilinearSample SampleBilinearPlain(TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted)
{
    uint32_t const* top = texels.Row(v >> 16) + (u >> 16);
    uint32_t const* bottom = texels.Row((v >> 16) + 1) + (u >> 16);
    uint32_t weights[4];
    BilinearWeights(top, bottom, u, v, colorAlpha, tinted, weights);
    uint32_t const texel[4] = { top[0], top[1], bottom[0], bottom[1] };
    BilinearSample sample;
    for (int k = 0; k < 4; ++k) {
        sample.m_Weight += weights[k];
        sample.m_Sum[RED] += ((texel[k] >> 16) & 0xFF) * weights[k];
        sample.m_Sum[GREEN] += ((texel[k] >> 8) & 0xFF) * weights[k];
        sample.m_Sum[BLUE] += (texel[k] & 0xFF) * weights[k];
    }
    return sample;
}

void RotatedWhiteRow8888Plain(
    uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
{
    // The position advances in the loop header, so a skipped pixel still moves it. A du of 0x8000
    // moves half a texel per pixel.
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        BilinearSample sample = SampleBilinearPlain(texels, u, v, 0, false);
        if (sample.m_Weight == 0)
            continue;
        uint32_t inverse = 256 - sample.m_Weight;
        row[i] = SumChannels<XRGB8888>([&](uint32_t m, uint32_t shift, uint32_t, int c) {
            // Clearing the low byte truncates the source part before the destination is added:
            // 0x1280 and 0x0190 give 0x13, not 0x14. No mask follows, so each sum must stay within
            // 255 times the weight, or a channel would carry into the next.
            return (((sample.m_Sum[c] & ~0xFFu) + ((row[i] & m) >> shift) * inverse) >> 8) << shift;
        });
    }
}

template <typename F>
void RotatedWhiteRow16Plain(
    typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
{
    // Texels are sampled with 8 bits per channel whatever the surface, and CombineWhite16 turns
    // the sums into a 16-bit pixel.
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        BilinearSample sample = SampleBilinearPlain(texels, u, v, 0, false);
        if (sample.m_Weight != 0)
            row[i] = Narrow<F>(CombineWhite16<F>(row[i], sample.m_Weight, sample.m_Sum));
    }
}

template <typename F>
void RotatedTintRowPlain(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv, RotatedTint<F> const& tint)
{
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        // The tint's alpha enters through the sample weights, so the sample passed to Apply must
        // be taken with that same tint.
        BilinearSample sample = SampleBilinearPlain(texels, u, v, tint.m_ColorAlpha, true);
        if (sample.m_Weight != 0)
            row[i] = Narrow<F>(tint.Apply(row[i], sample));
    }
}

// Instantiated outside the macro because the macro also covers XRGB8888, whose white rows have
// their own function.
template void RotatedWhiteRow16Plain<RGB565>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);
template void RotatedWhiteRow16Plain<RGB555>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);

// These bodies are visible only in this file, so a row form must be listed here to be linked from
// elsewhere.
#define FLOEWARD_SURFACE_ROWS(F)                                                                                       \
    template struct AddKernel<F>;                                                                                      \
    template class StretchRow<F>;                                                                                      \
    template void WhiteBlendRowPlain<F>(F::Pixel*, uint32_t const*, int);                                              \
    template void DimAddRowPlain<F>(F::Pixel*, uint32_t const*, int);                                                  \
    template void AddRowPlain<F>(F::Pixel*, uint32_t const*, int, AddKernel<F> const&);                                \
    template void CopyWordsRowPlain<F>(F::Pixel*, uint32_t const*, int, bool);                                         \
    template void KeyedCopyRowPlain<F>(F::Pixel*, F::Pixel const*, int, uint32_t);                                     \
    template void RotatedTintRowPlain<F>(                                                                              \
        F::Pixel*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t, RotatedTint<F> const&);

FLOEWARD_SURFACE_ROWS(RGB565)
FLOEWARD_SURFACE_ROWS(RGB555)
FLOEWARD_SURFACE_ROWS(XRGB8888)

}
