#pragma once

#include "engine/graphics/display/SurfaceFormat.h"
#include "engine/support/Color.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The pixel kernels of blits onto display surfaces, over a surface format F.
// d is a surface pixel, s a word of the source's premultiplied copy in the
// display's format (its top byte the pixel's alpha a), every product unsigned
// 32-bit. The row forms are what the blitters call; they are the pixel forms
// applied across a row, and the vector versions in SurfaceRowsSimd are
// checked against them pixel for pixel.

namespace Engine {

class DDInterface;

namespace SurfaceFormat {

    // The colour of a blit as the kernels use it: the channels modulated by
    // the colour's alpha, c' = c × ca / 255.
    struct ColorFactors {
        explicit ColorFactors(Color const& color)
            : m_White(color == Color::White)
            , m_ColorAlpha(static_cast<uint32_t>(color.m_Alpha))
        {
            int32_t channels[3] = { color.m_Red, color.m_Green, color.m_Blue };
            for (int c = RED; c <= BLUE; ++c)
                m_Modulated[c] = static_cast<uint32_t>(channels[c] * color.m_Alpha / 255);
        }

        bool IsGrey() const
        {
            return m_Modulated[RED] == m_Modulated[GREEN] && m_Modulated[GREEN] == m_Modulated[BLUE];
        }
        // 256 minus the source alpha scaled by the colour's.
        uint32_t InverseAlpha(uint32_t a) const { return 256 - a * m_ColorAlpha / 255; }

        bool m_White = true;
        uint32_t m_ColorAlpha = 255;
        uint32_t m_Modulated[3] = { 255, 255, 255 };
    };

    // Every channel of d scaled by (256 - a) / 256, at 5-bit precision in the
    // spread form on 16-bit surfaces.
    template <typename F>
    inline uint32_t Dim(uint32_t d, uint32_t a)
    {
        if constexpr (F::kSixteenBit) {
            return Fold(((Spread<F>(d) * ((256 - a) >> 3)) >> 5) & F::kSpreadMask);
        } else {
            return ((((d & 0xFF00) * (256 - a)) >> 8) & 0xFF00) + ((((d & 0xFF00FF) * (256 - a)) >> 8) & 0xFF00FF);
        }
    }

    // White colour: opaque words are copied, the others added to the dimmed pixel.
    template <typename F>
    struct WhiteKernel {
        using Pixel = typename F::Pixel;

        uint32_t Opaque(uint32_t s) const { return s; }
        uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) const { return Dim<F>(d, a) + s; }
        // The words copied: CopyWordsRow without transparency.
        void OpaqueRow(Pixel* dest, uint32_t const* words, int count) const;
        void BlendRow(Pixel* dest, uint32_t const* words, int count) const;
    };

    // The blend form of WhiteKernel across a row, every word of it partial;
    // the plain form is the reference of the vector one.
    template <typename F>
    void WhiteBlendRow(typename F::Pixel* dest, uint32_t const* words, int count);
    template <typename F>
    void WhiteBlendRowPlain(typename F::Pixel* dest, uint32_t const* words, int count);

    template <typename F>
    inline void WhiteKernel<F>::BlendRow(Pixel* dest, uint32_t const* words, int count) const
    {
        WhiteBlendRow<F>(dest, words, count);
    }

    // The row forms of a kernel made of its pixel forms.
    template <typename F, typename Kernel>
    struct PixelRows {
        using Pixel = typename F::Pixel;

        void OpaqueRow(Pixel* dest, uint32_t const* words, int count) const
        {
            for (int i = 0; i < count; ++i)
                dest[i] = Narrow<F>(Self().Opaque(words[i]));
        }
        void BlendRow(Pixel* dest, uint32_t const* words, int count) const
        {
            for (int i = 0; i < count; ++i)
                dest[i] = Narrow<F>(Self().Blend(dest[i], words[i], words[i] >> 24));
        }

    private:
        Kernel const& Self() const { return static_cast<Kernel const&>(*this); }
    };

    // A grey colour k: all three channels take one factor.
    template <typename F>
    struct GreyKernel : PixelRows<F, GreyKernel<F>> {
        using Pixel = typename F::Pixel;

        explicit GreyKernel(ColorFactors const& factors)
            : m_Factors(factors)
            , m_Grey(factors.m_Modulated[RED])
        {
        }

        uint32_t Opaque(uint32_t s) const
        {
            if constexpr (F::kSixteenBit)
                return Fold(((Spread<F>(s) * (m_Grey >> 3)) >> 5) & F::kSpreadMask);
            else
                return ((((s & 0xFF00FF) * m_Grey) >> 8) & 0xFF00FF) + ((((s & 0xFF00) * m_Grey) >> 8) & 0xFF00);
        }
        uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) const
        {
            uint32_t ia = m_Factors.InverseAlpha(a);
            if constexpr (F::kSixteenBit) {
                return Fold(((Spread<F>(s) * (m_Grey >> 3) + Spread<F>(d) * (ia >> 3)) >> 5) & F::kSpreadMask);
            } else {
                return ((((d & 0xFF00FF) * ia + (s & 0xFF00FF) * m_Grey) >> 8) & 0xFF00FF)
                    + ((((d & 0xFF00) * ia + (s & 0xFF00) * m_Grey) >> 8) & 0xFF00);
            }
        }

        // On 32-bit pixels of premultiplied words (no channel above its
        // alpha) and a grey of at most the colour's alpha, the paired
        // products above carry nothing from blue into red, so the row is the
        // per-channel tint's; 16-bit pixels keep their own rounding in rows
        // of their own (GreyRow16).
        void BlendRow(Pixel* dest, uint32_t const* words, int count) const;
        void OpaqueRow(Pixel* dest, uint32_t const* words, int count) const;
        // Pixel by pixel: the references of the rows above.
        void PlainBlendRow(Pixel* dest, uint32_t const* words, int count) const
        {
            PixelRows<F, GreyKernel<F>>::BlendRow(dest, words, count);
        }
        void PlainOpaqueRow(Pixel* dest, uint32_t const* words, int count) const
        {
            PixelRows<F, GreyKernel<F>>::OpaqueRow(dest, words, count);
        }

        ColorFactors m_Factors;
        uint32_t m_Grey = 0;
    };

    // The blend form of TintKernel (and of GreyKernel on 32-bit pixels)
    // across a row, every word of it partial: each channel weighed by its own
    // factor. The kernel's PlainBlendRow is the reference of the vector one.
    template <typename F, typename Kernel>
    void TintBlendRow(typename F::Pixel* dest, uint32_t const* words, int count, Kernel const& kernel);

    // GreyKernel's blend (or, opaque, its opaque) row on 16-bit pixels: in
    // the spread form no field's product reaches the next field's place, so
    // the vector form works on each field by itself.
    template <typename F>
    void GreyRow16(typename F::Pixel* dest, uint32_t const* words, int count, GreyKernel<F> const& kernel, bool opaque);

    template <typename F>
    inline void GreyKernel<F>::BlendRow(Pixel* dest, uint32_t const* words, int count) const
    {
        if constexpr (F::kSixteenBit)
            GreyRow16<F>(dest, words, count, *this, false);
        else if (m_Grey <= m_Factors.m_ColorAlpha && m_Factors.m_ColorAlpha <= 255)
            TintBlendRow<F>(dest, words, count, *this);
        else
            PlainBlendRow(dest, words, count);
    }

    template <typename F>
    inline void GreyKernel<F>::OpaqueRow(Pixel* dest, uint32_t const* words, int count) const
    {
        if constexpr (F::kSixteenBit)
            GreyRow16<F>(dest, words, count, *this, true);
        else
            PlainOpaqueRow(dest, words, count);
    }

    // Any other colour: each channel takes its own factor.
    template <typename F>
    struct TintKernel : PixelRows<F, TintKernel<F>> {
        using Pixel = typename F::Pixel;

        explicit TintKernel(ColorFactors const& factors)
            : m_Factors(factors)
        {
        }

        uint32_t Opaque(uint32_t s) const
        {
            return SumChannels<F>(
                [&](uint32_t m, uint32_t, uint32_t, int c) { return (((s & m) * m_Factors.m_Modulated[c]) >> 8) & m; });
        }
        uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) const
        {
            uint32_t ia = m_Factors.InverseAlpha(a);
            return SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int c) {
                return (((d & m) * ia + (s & m) * m_Factors.m_Modulated[c]) >> 8) & m;
            });
        }
        void BlendRow(Pixel* dest, uint32_t const* words, int count) const
        {
            TintBlendRow<F>(dest, words, count, *this);
        }
        void PlainBlendRow(Pixel* dest, uint32_t const* words, int count) const
        {
            PixelRows<F, TintKernel<F>>::BlendRow(dest, words, count);
        }

        ColorFactors m_Factors;
    };

    // Additive: each channel's sum saturates through the display's table.
    template <typename F>
    struct AddKernel {
        AddKernel(ColorFactors const& factors, DDInterface const& display);

        uint32_t Add(uint32_t d, uint32_t s) const
        {
            if (m_White) {
                return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t, int c) {
                    return m_Table[c][((d & m) + (s & m)) >> shift] << shift;
                });
            }
            return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t, int c) {
                return m_Table[c][((((s & m) >> shift) * m_Factor[c]) >> 8) + ((d & m) >> shift)] << shift;
            });
        }

        bool m_White = true;
        // The modulated colour, kept within 0..255 so every sum stays inside the tables.
        uint32_t m_Factor[3] = { 255, 255, 255 };
        uint32_t const* m_Table[3] = { nullptr, nullptr, nullptr };
    };

    // Adds a row of words, every one of them with colour (AddKernel::Add).
    template <typename F>
    void AddRow(typename F::Pixel* dest, uint32_t const* words, int count, AddKernel<F> const& kernel);
    template <typename F>
    void AddRowPlain(typename F::Pixel* dest, uint32_t const* words, int count, AddKernel<F> const& kernel);

    // Every channel of d scaled by (256 - a) / 256 on its own, at the full
    // 8-bit alpha, plus the word: the fast stretch's white rule. On a 32-bit
    // surface that is WhiteBlendRow's.
    template <typename F>
    void DimAddRow(typename F::Pixel* dest, uint32_t const* words, int count);
    template <typename F>
    void DimAddRowPlain(typename F::Pixel* dest, uint32_t const* words, int count);

    // The nearest-pixel stretch's pixel rules across a row of texel words
    // gathered from the source: normal with white (DimAddRow), normal with
    // another colour (TintKernel's blend form with a = the word's alpha
    // scaled by the colour's), additive (AddKernel). A word that the rule
    // leaves out (alpha 0; tinted, alpha 0 once scaled) leaves its pixel as
    // it is; the vector forms may still rewrite such a 32-bit pixel with its
    // top byte cleared, the colour bits unchanged.
    template <typename F>
    class StretchRow {
    public:
        using Pixel = typename F::Pixel;

        StretchRow(Color const& color, bool additive, DDInterface const& display);

        void Draw(Pixel* dest, uint32_t const* words, int count) const;
        // Pixel by pixel: the reference of Draw.
        void DrawPlain(Pixel* dest, uint32_t const* words, int count) const;

    private:
        ColorFactors m_Factors;
        TintKernel<F> m_Tint;
        AddKernel<F> m_Add;
        bool m_Additive = false;
        // Colour channels and alpha within 0..255: the tinted rule's words of
        // scaled alpha 0 then blend to the pixel itself, so the blend row
        // serves the whole row.
        bool m_InRange = true;
    };

    // Copies a row of words; with transparency, words of alpha 0 are left out.
    template <typename F>
    void CopyWordsRow(typename F::Pixel* dest, uint32_t const* words, int count, bool hasTransparency);
    template <typename F>
    void CopyWordsRowPlain(typename F::Pixel* dest, uint32_t const* words, int count, bool hasTransparency);

    template <typename F>
    inline void WhiteKernel<F>::OpaqueRow(Pixel* dest, uint32_t const* words, int count) const
    {
        CopyWordsRow<F>(dest, words, count, false);
    }

    // Copies a row of surface pixels, leaving out those whose colour bits
    // (a 32-bit pixel's low 24, a 16-bit pixel's 16) equal the key: the row
    // of a colour-keyed blit.
    template <typename F>
    void KeyedCopyRow(typename F::Pixel* dest, typename F::Pixel const* source, int count, uint32_t key);
    template <typename F>
    void KeyedCopyRowPlain(typename F::Pixel* dest, typename F::Pixel const* source, int count, uint32_t key);

    // A straight-alpha ARGB pixel p over d, for volatile sources.
    template <typename F>
    inline uint32_t VolatileOver(uint32_t d, uint32_t p)
    {
        uint32_t a = p >> 24;
        if constexpr (F::kSixteenBit) {
            uint32_t q;
            if constexpr (F::kMask[GREEN] == 0x07E0)
                q = ((p & 0xFC00) << 11) + ((p >> 3) & 0x1F) + ((p >> 8) & 0xF800);
            else
                q = ((p >> 3) & 0x1F) + ((p >> 9) & 0x7C00) + ((p & 0xF800) << 10);
            uint32_t e = Spread<F>(d);
            return Fold(((((q - e) * (p >> 27)) >> 5) + e) & F::kSpreadMask);
        } else {
            return ((((((p & 0xFF00FF) - (d & 0xFF00FF)) * a) >> 8) + (d & 0xFF00FF)) & 0xFF00FF)
                | ((((((p & 0xFF00) - (d & 0xFF00)) * a) >> 8) + (d & 0xFF00)) & 0xFF00);
        }
    }

}

}
