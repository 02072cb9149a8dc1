#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/SurfaceFill.h"
#include "engine/graphics/display/SurfaceRows.h"

#include <cstring>

#if defined(__SSE2__)
#    include <emmintrin.h>
#endif

// The vector forms of the hottest surface rows, four 32-bit or eight 16-bit
// pixels at a time; the pixels left over take the plain forms. Each gives the
// plain form's pixels exactly: the blends are done per channel in 16-bit
// lanes, which the plain forms' masked products equal because no product
// there reaches into the neighbouring channel (the surface tests check both
// forms against each other on random pixels).

namespace Engine::SurfaceFormat {

#if defined(__SSE2__)
namespace {
    // 256 - alpha of four words, each repeated in the four 16-bit lanes of its pixel: low two pixels, high two.
    inline void InverseAlphaLanes(__m128i words, __m128i& low, __m128i& high)
    {
        __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(words, 24));
        inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
        low = _mm_unpacklo_epi32(inverse, inverse);
        high = _mm_unpackhi_epi32(inverse, inverse);
    }

    // The red, green and blue bytes of four 32-bit pixels scaled by the lanes, >> 8; top byte 0.
    inline __m128i ScaleChannels(__m128i pixels, __m128i low, __m128i high)
    {
        __m128i zero = _mm_setzero_si128();
        pixels = _mm_and_si128(pixels, _mm_set1_epi32(0x00FFFFFF));
        __m128i a = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), low), 8);
        __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), high), 8);
        return _mm_packus_epi16(a, b);
    }

    // The low 16 bits of eight words, as eight 16-bit lanes.
    inline __m128i LowHalves(uint32_t const* words)
    {
        __m128i a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words));
        __m128i b = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + 4));
        a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
        b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
        return _mm_packs_epi32(a, b);
    }

    // The channel fields of eight 16-bit pixels, and back.
    template<typename F>
    struct Fields {
        __m128i m_Field[3];

        explicit Fields(__m128i pixels)
        {
            for (int c = RED; c <= BLUE; ++c)
                m_Field[c] = _mm_and_si128(_mm_srli_epi16(pixels, static_cast<int>(F::kShift[c])),
                    _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c])));
        }

        __m128i Pack() const
        {
            __m128i pixels = m_Field[BLUE];
            pixels = _mm_or_si128(pixels, _mm_slli_epi16(m_Field[GREEN], static_cast<int>(F::kShift[GREEN])));
            return _mm_or_si128(pixels, _mm_slli_epi16(m_Field[RED], static_cast<int>(F::kShift[RED])));
        }
    };
}
#endif

template<typename F>
void WhiteBlendRow(typename F::Pixel* dest, uint32_t const* words, int count)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (F::kSixteenBit) {
        for (; i + 8 <= count; i += 8) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
            __m128i s0 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i));
            __m128i s1 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i + 4));
            __m128i k0 = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(s0, 24)), 3);
            __m128i k1 = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(s1, 24)), 3);
            __m128i k = _mm_packs_epi32(k0, k1);
            Fields<F> fields(d);
            for (__m128i& field : fields.m_Field)
                field = _mm_srli_epi16(_mm_mullo_epi16(field, k), 5);
            __m128i result = _mm_add_epi16(fields.Pack(), LowHalves(words + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), result);
        }
    } else {
        for (; i + 4 <= count; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i));
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
            __m128i low, high;
            InverseAlphaLanes(s, low, high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_add_epi32(ScaleChannels(d, low, high), s));
        }
    }
#endif
    WhiteBlendRowPlain<F>(dest + i, words + i, count - i);
}

template<typename F>
void FillBlendRow(typename F::Pixel* dest, int count, FillBlend<F> const& blend)
{
    int i = 0;
#if defined(__SSE2__)
    // Only inverse weights of 1 to 256 keep every product within 16 bits.
    if (blend.m_Inverse >= 1 && blend.m_Inverse <= 256) {
        if constexpr (F::kSixteenBit) {
            __m128i inverse = _mm_set1_epi16(static_cast<short>(blend.m_Inverse));
            __m128i source = _mm_set1_epi16(static_cast<short>(blend.m_Source));
            for (; i + 8 <= count; i += 8) {
                Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i)));
                for (int c = RED; c <= BLUE; ++c) {
                    __m128i max = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
                    fields.m_Field[c]
                        = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(fields.m_Field[c], inverse), max), 8);
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_add_epi16(fields.Pack(), source));
            }
        } else {
            __m128i lanes = _mm_set1_epi16(static_cast<short>(blend.m_Inverse));
            __m128i source = _mm_set1_epi32(static_cast<int>(blend.m_Source));
            for (; i + 4 <= count; i += 4) {
                __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_add_epi32(ScaleChannels(d, lanes, lanes), source));
            }
        }
    }
#endif
    FillBlendRowPlain<F>(dest + i, count - i, blend);
}

template<typename F>
void AddRow(typename F::Pixel* dest, uint32_t const* words, int count, AddKernel<F> const& kernel)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (F::kSixteenBit) {
        __m128i factor[3];
        for (int c = RED; c <= BLUE; ++c)
            factor[c] = _mm_set1_epi16(static_cast<short>(kernel.m_Factor[c]));
        for (; i + 8 <= count; i += 8) {
            Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i)));
            Fields<F> source(LowHalves(words + i));
            for (int c = RED; c <= BLUE; ++c) {
                __m128i amount = kernel.m_White ? source.m_Field[c]
                                                : _mm_srli_epi16(_mm_mullo_epi16(source.m_Field[c], factor[c]), 8);
                __m128i max = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
                fields.m_Field[c] = _mm_min_epi16(_mm_add_epi16(fields.m_Field[c], amount), max);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), fields.Pack());
        }
    } else {
        __m128i keep = _mm_set1_epi32(0x00FFFFFF);
        __m128i zero = _mm_setzero_si128();
        __m128i factor = _mm_setr_epi16(static_cast<short>(kernel.m_Factor[BLUE]), static_cast<short>(kernel.m_Factor[GREEN]),
            static_cast<short>(kernel.m_Factor[RED]), 0, static_cast<short>(kernel.m_Factor[BLUE]),
            static_cast<short>(kernel.m_Factor[GREEN]), static_cast<short>(kernel.m_Factor[RED]), 0);
        for (; i + 4 <= count; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i));
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
            if (!kernel.m_White) {
                __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factor), 8);
                __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factor), 8);
                s = _mm_packus_epi16(low, high);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_and_si128(_mm_adds_epu8(d, s), keep));
        }
    }
#endif
    AddRowPlain<F>(dest + i, words + i, count - i, kernel);
}

template<typename F>
void CopyWordsRow(typename F::Pixel* dest, uint32_t const* words, int count, bool hasTransparency)
{
    int i = 0;
    if (!hasTransparency) {
        if constexpr (!F::kSixteenBit) {
            std::memcpy(dest, words, sizeof(uint32_t) * static_cast<size_t>(count));
            return;
        }
#if defined(__SSE2__)
        for (; i + 8 <= count; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), LowHalves(words + i));
#endif
    }
    CopyWordsRowPlain<F>(dest + i, words + i, count - i, hasTransparency);
}

#if defined(__SSE2__)
namespace {
    // The bilinear sample in lanes: sum holds the weighted sums of blue,
    // green, red (and alpha) in lanes 0 to 3, weight the total weight in lane 0.
    // Lanes 0-3 of a texel vector hold the channels of the left texel, lanes
    // 4-7 those of the right one; every weight is an exact 16-bit high
    // product, as the plain form's 32-bit products shifted by 16.
    inline void SampleLanes(TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted,
        __m128i& sum, __m128i& weight)
    {
        __m128i zero = _mm_setzero_si128();
        uint32_t const* top = texels.Row(v >> 16) + (u >> 16);
        uint32_t const* bottom = texels.Row((v >> 16) + 1) + (u >> 16);
        __m128i topTexels = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(top)), zero);
        __m128i bottomTexels = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(bottom)), zero);
        __m128i fx = _mm_set1_epi16(static_cast<short>((uint32_t(u) & 0xFFFE) + 1));
        __m128i fy = _mm_set1_epi16(static_cast<short>((uint32_t(v) & 0xFFFE) + 1));
        __m128i across = _mm_unpacklo_epi64(_mm_sub_epi16(zero, fx), fx);
        __m128i topWeight = _mm_mulhi_epu16(across, _mm_sub_epi16(zero, fy));
        __m128i bottomWeight = _mm_mulhi_epu16(across, fy);
        auto alphaLanes = [](__m128i lanes) {
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        };
        topWeight = _mm_mulhi_epu16(topWeight, alphaLanes(topTexels));
        bottomWeight = _mm_mulhi_epu16(bottomWeight, alphaLanes(bottomTexels));
        if (tinted) {
            __m128i colour = _mm_set1_epi16(static_cast<short>(colorAlpha));
            topWeight = _mm_srli_epi16(_mm_mullo_epi16(topWeight, colour), 8);
            bottomWeight = _mm_srli_epi16(_mm_mullo_epi16(bottomWeight, colour), 8);
        }
        sum = _mm_add_epi16(_mm_mullo_epi16(topTexels, topWeight), _mm_mullo_epi16(bottomTexels, bottomWeight));
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        weight = _mm_add_epi16(topWeight, bottomWeight);
        weight = _mm_add_epi16(weight, _mm_srli_si128(weight, 8));
    }
}
#endif

BilinearSample SampleBilinear(TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted)
{
#if defined(__SSE2__)
    __m128i sum, weight;
    SampleLanes(texels, u, v, colorAlpha, tinted, sum, weight);
    BilinearSample sample;
    sample.m_Weight = static_cast<uint32_t>(_mm_extract_epi16(weight, 0));
    sample.m_Sum[BLUE] = static_cast<uint32_t>(_mm_extract_epi16(sum, 0));
    sample.m_Sum[GREEN] = static_cast<uint32_t>(_mm_extract_epi16(sum, 1));
    sample.m_Sum[RED] = static_cast<uint32_t>(_mm_extract_epi16(sum, 2));
    return sample;
#else
    return SampleBilinearPlain(texels, u, v, colorAlpha, tinted);
#endif
}

void RotatedWhiteRow8888(
    uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
{
#if defined(__SSE2__)
    __m128i zero = _mm_setzero_si128();
    __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
    __m128i colour = _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0);
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        __m128i sum, weight;
        SampleLanes(texels, u, v, 0, false, sum, weight);
        uint32_t total = static_cast<uint32_t>(_mm_extract_epi16(weight, 0));
        if (total == 0)
            continue;
        __m128i inverse = _mm_set1_epi16(static_cast<short>(256 - total));
        __m128i dest = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[i])), zero);
        __m128i mixed = _mm_add_epi16(_mm_and_si128(sum, high), _mm_mullo_epi16(dest, inverse));
        mixed = _mm_and_si128(_mm_srli_epi16(mixed, 8), colour);
        row[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
    }
#else
    RotatedWhiteRow8888Plain(row, count, texels, u, v, du, dv);
#endif
}

template<typename F>
void RotatedWhiteRow16(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv)
{
#if defined(__SSE2__)
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        __m128i lanes, weight;
        SampleLanes(texels, u, v, 0, false, lanes, weight);
        uint32_t total = static_cast<uint32_t>(_mm_extract_epi16(weight, 0));
        if (total == 0)
            continue;
        uint32_t const sum[3] = { static_cast<uint32_t>(_mm_extract_epi16(lanes, 2)),
            static_cast<uint32_t>(_mm_extract_epi16(lanes, 1)), static_cast<uint32_t>(_mm_extract_epi16(lanes, 0)) };
        row[i] = Narrow<F>(CombineWhite16<F>(row[i], total, sum));
    }
#else
    RotatedWhiteRow16Plain<F>(row, count, texels, u, v, du, dv);
#endif
}

template void RotatedWhiteRow16<RGB565>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);
template void RotatedWhiteRow16<RGB555>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);

#define FLOEWARD_SURFACE_SIMD(F)                                                                                   \
    template void WhiteBlendRow<F>(F::Pixel*, uint32_t const*, int);                                              \
    template void FillBlendRow<F>(F::Pixel*, int, FillBlend<F> const&);                                            \
    template void AddRow<F>(F::Pixel*, uint32_t const*, int, AddKernel<F> const&);                                 \
    template void CopyWordsRow<F>(F::Pixel*, uint32_t const*, int, bool);

FLOEWARD_SURFACE_SIMD(RGB565)
FLOEWARD_SURFACE_SIMD(RGB555)
FLOEWARD_SURFACE_SIMD(XRGB8888)

}
