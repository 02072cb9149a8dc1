#include "engine/graphics/BlitRows.h"

#include <emmintrin.h>

// SSE2 forms of the row kernels (SSE2 is part of every x86-64 processor).
// Four pixels go through at a time, widened to 16-bit lanes in the order
// blue, green, red, alpha; the arithmetic is exactly that of the plain forms,
// down to the separately floored blue term of the paired rules. Rows with
// colour channels outside 0..255 and the last pixels of a row go to the plain
// forms.

namespace Engine::BlitRows {

namespace {
    Kernels const& PlainKernels() { return Plain(); }

    // Lanes of two widened pixels that hold blue.
    __m128i const kBlueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    __m128i const kAlphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);

    bool InRange(Color const& color)
    {
        auto ok = [](int32_t channel) { return channel >= 0 && channel <= 255; };
        return ok(color.m_Red) && ok(color.m_Green) && ok(color.m_Blue) && ok(color.m_Alpha);
    }

    // Each pixel's alpha repeated in its four 16-bit lanes.
    __m128i SpreadAlpha(__m128i wide)
    {
        __m128i alpha = _mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    }

    // floor(x / 255) for 16-bit x.
    __m128i Divide255(__m128i x)
    {
        return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
    }

    // The paired mix: (D (256 - w) + S w) / 256 for red, green and alpha lanes,
    // the two terms floored apart for blue.
    __m128i PairedMix(__m128i dest, __m128i src, __m128i weight)
    {
        __m128i destTerm = _mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(256), weight));
        __m128i srcTerm = _mm_mullo_epi16(src, weight);
        __m128i together = _mm_srli_epi16(_mm_add_epi16(destTerm, srcTerm), 8);
        __m128i apart = _mm_add_epi16(_mm_srli_epi16(destTerm, 8), _mm_srli_epi16(srcTerm, 8));
        return _mm_or_si128(_mm_and_si128(kBlueLanes, apart), _mm_andnot_si128(kBlueLanes, together));
    }

    // Picks src where the source alpha is 255 and dest where it is 0.
    __m128i SelectByAlpha(__m128i blended, __m128i src, __m128i dest)
    {
        __m128i alpha = _mm_srli_epi32(src, 24);
        __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        __m128i empty = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
        __m128i result = _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, blended));
        return _mm_or_si128(_mm_and_si128(empty, dest), _mm_andnot_si128(empty, result));
    }

    __m128i Load(uint32_t const* p) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p)); }
    void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

    void OpaqueOverRow(uint32_t* dest, uint32_t const* src, int count)
    {
        __m128i zero = _mm_setzero_si128();
        __m128i opaqueAlpha = _mm_set1_epi32(static_cast<int>(0xFF000000));
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            __m128i s = Load(src + i);
            __m128i d = Load(dest + i);
            __m128i sLow = _mm_unpacklo_epi8(s, zero), sHigh = _mm_unpackhi_epi8(s, zero);
            __m128i dLow = _mm_unpacklo_epi8(d, zero), dHigh = _mm_unpackhi_epi8(d, zero);
            __m128i low = PairedMix(dLow, sLow, SpreadAlpha(sLow));
            __m128i high = PairedMix(dHigh, sHigh, SpreadAlpha(sHigh));
            __m128i blended = _mm_or_si128(_mm_packus_epi16(low, high), opaqueAlpha);
            Store(dest + i, SelectByAlpha(blended, s, d));
        }
        PlainKernels().m_OpaqueOverRow(dest + i, src + i, count - i);
    }

    // The weight w = 255 a / N of Over, for the alpha lanes given; N is never 0
    // where a is not 0, and the quotient is exact in floats.
    __m128i OverWeight(__m128i a32, __m128i n32)
    {
        __m128i safeN = _mm_max_epi16(n32, _mm_set1_epi32(1));
        __m128 quotient = _mm_div_ps(_mm_cvtepi32_ps(_mm_mullo_epi16(a32, _mm_set1_epi32(255))), _mm_cvtepi32_ps(safeN));
        return _mm_cvttps_epi32(quotient);
    }

    // Spreads four 32-bit values into the lanes of two widened pixel pairs.
    void Spread(__m128i values, __m128i& low, __m128i& high)
    {
        __m128i packed = _mm_packs_epi32(values, values); // v0 v1 v2 v3 v0 v1 v2 v3
        __m128i pairs = _mm_unpacklo_epi16(packed, packed); // v0 v0 v1 v1 v2 v2 v3 v3
        low = _mm_unpacklo_epi32(pairs, pairs);
        high = _mm_unpackhi_epi32(pairs, pairs);
    }

    // N = Da + (255 - Da) a / 255 and w for four pixels with source weights a.
    void OverWeights(__m128i d, __m128i a32, __m128i& n32, __m128i& w32)
    {
        __m128i da = _mm_srli_epi32(d, 24);
        __m128i rest = _mm_mullo_epi16(_mm_sub_epi32(_mm_set1_epi32(255), da), a32);
        n32 = _mm_add_epi32(da, _mm_and_si128(Divide255(rest), _mm_set1_epi32(0xFFFF)));
        w32 = OverWeight(a32, n32);
    }

    void OverRow(uint32_t* dest, uint32_t const* src, int count)
    {
        __m128i zero = _mm_setzero_si128();
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            __m128i s = Load(src + i);
            __m128i d = Load(dest + i);
            __m128i a32 = _mm_srli_epi32(s, 24);
            __m128i n32, w32;
            OverWeights(d, a32, n32, w32);
            __m128i wLow, wHigh;
            Spread(w32, wLow, wHigh);
            __m128i low = PairedMix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), wLow);
            __m128i high = PairedMix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), wHigh);
            __m128i colour = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0xFFFFFF));
            __m128i blended = _mm_or_si128(colour, _mm_slli_epi32(n32, 24));
            __m128i empty = _mm_cmpeq_epi32(a32, zero);
            Store(dest + i, _mm_or_si128(_mm_and_si128(empty, d), _mm_andnot_si128(empty, blended)));
        }
        PlainKernels().m_OverRow(dest + i, src + i, count - i);
    }

    // Tinted over: a = Sa x colour alpha / 255, then Over of the source scaled
    // by the colour, with the colour rounding of the plain rules.
    __m128i TintedMix(__m128i dest, __m128i src, __m128i w, __m128i k, bool grey)
    {
        __m128i v = _mm_sub_epi16(_mm_set1_epi16(256), w);
        __m128i destTerm = _mm_mullo_epi16(dest, v);
        // Source x weight x colour, as floor(/256) and floor(/65536).
        __m128i sw = _mm_mullo_epi16(src, w);
        __m128i hi = _mm_mulhi_epu16(sw, k);
        __m128i lo = _mm_mullo_epi16(sw, k);
        __m128i byte = _mm_or_si128(_mm_slli_epi16(hi, 8), _mm_srli_epi16(lo, 8));
        __m128i together = _mm_srli_epi16(_mm_add_epi16(byte, destTerm), 8);
        __m128i apart = _mm_add_epi16(hi, _mm_srli_epi16(destTerm, 8));
        if (grey) {
            // Red and blue are first scaled by the grey value, then weighed.
            __m128i scaled = _mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(src, k), 8), w);
            __m128i redTogether = _mm_srli_epi16(_mm_add_epi16(scaled, destTerm), 8);
            __m128i blueApart = _mm_add_epi16(_mm_srli_epi16(scaled, 8), _mm_srli_epi16(destTerm, 8));
            __m128i redLanes = _mm_set_epi16(0, -1, 0, 0, 0, -1, 0, 0);
            together = _mm_or_si128(_mm_and_si128(redLanes, redTogether), _mm_andnot_si128(redLanes, together));
            apart = blueApart;
        }
        return _mm_or_si128(_mm_and_si128(kBlueLanes, apart), _mm_andnot_si128(kBlueLanes, together));
    }

    void TintedOverRow(uint32_t* dest, uint32_t const* src, int count, Color const& color)
    {
        if (!InRange(color)) {
            PlainKernels().m_TintedOverRow(dest, src, count, color);
            return;
        }
        bool grey = color.m_Red == color.m_Green && color.m_Green == color.m_Blue;
        __m128i k = _mm_set_epi16(0, short(color.m_Red), short(color.m_Green), short(color.m_Blue), 0,
            short(color.m_Red), short(color.m_Green), short(color.m_Blue));
        __m128i colorAlpha = _mm_set1_epi32(color.m_Alpha);
        __m128i zero = _mm_setzero_si128();
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            __m128i s = Load(src + i);
            __m128i d = Load(dest + i);
            __m128i a32 = _mm_and_si128(
                Divide255(_mm_mullo_epi16(_mm_srli_epi32(s, 24), colorAlpha)), _mm_set1_epi32(0xFFFF));
            __m128i n32, w32;
            OverWeights(d, a32, n32, w32);
            __m128i wLow, wHigh;
            Spread(w32, wLow, wHigh);
            __m128i low = TintedMix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), wLow, k, grey);
            __m128i high = TintedMix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), wHigh, k, grey);
            __m128i colour = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0xFFFFFF));
            __m128i blended = _mm_or_si128(colour, _mm_slli_epi32(n32, 24));
            __m128i empty = _mm_cmpeq_epi32(a32, zero);
            Store(dest + i, _mm_or_si128(_mm_and_si128(empty, d), _mm_andnot_si128(empty, blended)));
        }
        PlainKernels().m_TintedOverRow(dest + i, src + i, count - i, color);
    }

    // The amount each source channel adds, in 16-bit lanes (alpha lanes 0).
    __m128i AddAmount(__m128i src, bool white, bool useSourceAlpha, __m128i k)
    {
        __m128i alpha = SpreadAlpha(src);
        __m128i amount;
        if (white) {
            amount = useSourceAlpha ? _mm_srli_epi16(_mm_mullo_epi16(src, alpha), 8) : src;
        } else if (!useSourceAlpha) {
            amount = _mm_srli_epi16(_mm_mullo_epi16(src, k), 8);
        } else {
            __m128i sk = _mm_mullo_epi16(src, k);
            __m128i redGreen = _mm_mulhi_epu16(sk, alpha);
            __m128i blue = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(sk, 8), alpha), 8);
            amount = _mm_or_si128(_mm_and_si128(kBlueLanes, blue), _mm_andnot_si128(kBlueLanes, redGreen));
        }
        return _mm_andnot_si128(kAlphaLanes, amount);
    }

    void AddRow(uint32_t* dest, uint32_t const* src, int count, Color const& color, bool useSourceAlpha)
    {
        if (!InRange(color)) {
            PlainKernels().m_AddRow(dest, src, count, color, useSourceAlpha);
            return;
        }
        bool white = color == Color::White;
        short kr = short(color.m_Red * color.m_Alpha / 255);
        short kg = short(color.m_Green * color.m_Alpha / 255);
        short kb = short(color.m_Blue * color.m_Alpha / 255);
        __m128i k = _mm_set_epi16(0, kr, kg, kb, 0, kr, kg, kb);
        __m128i zero = _mm_setzero_si128();
        int i = 0;
        if (white && !useSourceAlpha) {
            __m128i colourMask = _mm_set1_epi32(0xFFFFFF);
            for (; i + 4 <= count; i += 4)
                Store(dest + i, _mm_adds_epu8(Load(dest + i), _mm_and_si128(Load(src + i), colourMask)));
        } else {
            for (; i + 4 <= count; i += 4) {
                __m128i s = Load(src + i);
                __m128i low = AddAmount(_mm_unpacklo_epi8(s, zero), white, useSourceAlpha, k);
                __m128i high = AddAmount(_mm_unpackhi_epi8(s, zero), white, useSourceAlpha, k);
                Store(dest + i, _mm_adds_epu8(Load(dest + i), _mm_packus_epi16(low, high)));
            }
        }
        PlainKernels().m_AddRow(dest + i, src + i, count - i, color, useSourceAlpha);
    }

    void FillOverRow(uint32_t* dest, int count, Color const& color)
    {
        if (!InRange(color)) {
            PlainKernels().m_FillOverRow(dest, count, color);
            return;
        }
        // Over with every channel on its own: the unpaired mix for all lanes.
        __m128i zero = _mm_setzero_si128();
        __m128i a32 = _mm_set1_epi32(color.m_Alpha);
        __m128i colour = _mm_set_epi16(0, short(color.m_Red), short(color.m_Green), short(color.m_Blue), 0,
            short(color.m_Red), short(color.m_Green), short(color.m_Blue));
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            __m128i d = Load(dest + i);
            __m128i n32, w32;
            OverWeights(d, a32, n32, w32);
            __m128i wLow, wHigh;
            Spread(w32, wLow, wHigh);
            auto mix = [&](__m128i destWide, __m128i weight) {
                __m128i sum = _mm_add_epi16(_mm_mullo_epi16(destWide, _mm_sub_epi16(_mm_set1_epi16(256), weight)),
                    _mm_mullo_epi16(colour, weight));
                return _mm_srli_epi16(sum, 8);
            };
            __m128i packed = _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero), wLow), mix(_mm_unpackhi_epi8(d, zero), wHigh));
            Store(dest + i, _mm_or_si128(_mm_and_si128(packed, _mm_set1_epi32(0xFFFFFF)), _mm_slli_epi32(n32, 24)));
        }
        PlainKernels().m_FillOverRow(dest + i, count - i, color);
    }

    Kernels const kFast { OpaqueOverRow, OverRow, TintedOverRow, AddRow, FillOverRow };
}

Kernels const& Fast()
{
    return kFast;
}

}
