#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/SurfaceFill.h"
#include "engine/graphics/display/SurfaceRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FLOEWARD_AVX2 1
#endif

// The vector forms of the hottest surface rows, four 32-bit or eight 16-bit
// pixels at a time; the pixels left over take the plain forms. Each gives the
// plain form's pixels exactly: the blends are done per channel in 16-bit
// lanes, which the plain forms' masked products equal because no product
// there reaches into the neighbouring channel (the surface tests check both
// forms against each other on random pixels). Where the processor has AVX2,
// the 32-bit rows take eight pixels and the 16-bit copy sixteen at a time in
// 256-bit registers first, with the same lane arithmetic in each 128-bit
// half; the rotated rows take eight pixels, one pixel to a 32-bit lane, their
// texels loaded from the few source rows a block at a small angle touches or
// else gathered.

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

    // 256 minus the alpha of eight words, scaled by the colour's alpha
    // (a x ca / 255, the exact multiply-high for products up to 255 x 255)
    // unless it is 255, as eight 16-bit lanes.
    inline __m128i InverseLanes(uint32_t const* words, uint32_t colorAlpha)
    {
        __m128i inverse[2];
        for (int half = 0; half < 2; ++half) {
            __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(words + 4 * half)), 24);
            if (colorAlpha != 255) {
                __m128i scaled = _mm_mullo_epi16(alpha, _mm_set1_epi32(static_cast<int>(colorAlpha)));
                alpha = _mm_srli_epi16(_mm_mulhi_epu16(scaled, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
            }
            inverse[half] = _mm_sub_epi32(_mm_set1_epi32(256), alpha);
        }
        return _mm_packs_epi32(inverse[0], inverse[1]);
    }

    // The channel fields of eight 16-bit pixels, and back.
    template <typename F>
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

    // Runs block(dest, words) on every eight pixels of a 16-bit row and
    // returns how many it did. The last four to seven go through eight on the
    // stack, the words after them 0, and only they are copied back: the box
    // edges' and pictures' short rows take the vector form too, which gives
    // the plain form's pixels. Fewer are left to the plain form, which is
    // quicker for them than the copies.
    template <typename Pixel, typename Block>
    inline int InBlocksOfEight(Pixel* dest, uint32_t const* words, int count, Block&& block)
    {
        int i = 0;
        for (; i + 8 <= count; i += 8)
            block(dest + i, words + i);
        if (count - i >= 4) {
            Pixel pixels[8] = {};
            uint32_t padded[8] = {};
            std::copy(dest + i, dest + count, pixels);
            std::copy(words + i, words + count, padded);
            block(pixels, padded);
            std::copy(pixels, pixels + (count - i), dest + i);
            i = count;
        }
        return i;
    }
}
#endif

#if defined(FLOEWARD_AVX2)
namespace {
    bool HasAvx2()
    {
        static bool const has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
        return has;
    }

    // ScaleChannels on eight 32-bit pixels, the lanes made as InverseAlphaLanes makes them.
    __attribute__((target("avx2"))) inline __m256i ScaleChannelsWide(__m256i pixels, __m256i low, __m256i high)
    {
        __m256i zero = _mm256_setzero_si256();
        pixels = _mm256_and_si256(pixels, _mm256_set1_epi32(0x00FFFFFF));
        __m256i a = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), low), 8);
        __m256i b = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), high), 8);
        return _mm256_packus_epi16(a, b);
    }

    // The rows below blend whole blocks of eight pixels and return how many they did.
    __attribute__((target("avx2"))) int WhiteBlendWide(uint32_t* dest, uint32_t const* words, int count)
    {
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            __m256i s = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i));
            __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i*>(dest + i));
            __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(256), _mm256_srli_epi32(s, 24));
            inverse = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
            __m256i low = _mm256_unpacklo_epi32(inverse, inverse);
            __m256i high = _mm256_unpackhi_epi32(inverse, inverse);
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(dest + i), _mm256_add_epi32(ScaleChannelsWide(d, low, high), s));
        }
        return i;
    }

    // The low 16 bits of words, sixteen at a time: each word's bits
    // 16-31 cleared and the words packed, the packs' 64-bit quarters put back
    // in order.
    __attribute__((target("avx2"))) int CopyLowHalvesWide(uint16_t* dest, uint32_t const* words, int count)
    {
        __m256i low = _mm256_set1_epi32(0xFFFF);
        int i = 0;
        for (; i + 16 <= count; i += 16) {
            __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i)), low);
            __m256i b = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i + 8)), low);
            __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), packed);
        }
        return i;
    }

    __attribute__((target("avx2"))) int FillBlendWide(uint32_t* dest, int count, uint32_t inverse, uint32_t source)
    {
        __m256i lanes = _mm256_set1_epi16(static_cast<short>(inverse));
        __m256i colour = _mm256_set1_epi32(static_cast<int>(source));
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i*>(dest + i));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(dest + i), _mm256_add_epi32(ScaleChannelsWide(d, lanes, lanes), colour));
        }
        return i;
    }

    __attribute__((target("avx2"))) int AddWide(
        uint32_t* dest, uint32_t const* words, int count, uint32_t const (&factors)[3], bool white)
    {
        __m256i keep = _mm256_set1_epi32(0x00FFFFFF);
        __m256i zero = _mm256_setzero_si256();
        auto b = static_cast<short>(factors[BLUE]);
        auto g = static_cast<short>(factors[GREEN]);
        auto r = static_cast<short>(factors[RED]);
        __m256i factor = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            __m256i s = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i));
            __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i*>(dest + i));
            if (!white) {
                __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), factor), 8);
                __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), factor), 8);
                s = _mm256_packus_epi16(low, high);
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_and_si256(_mm256_adds_epu8(d, s), keep));
        }
        return i;
    }
}
#endif

template <typename F>
void WhiteBlendRow(typename F::Pixel* dest, uint32_t const* words, int count)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (F::kSixteenBit) {
        i = InBlocksOfEight(dest, words, count, [](typename F::Pixel* to, uint32_t const* from) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(to));
            __m128i s0 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from));
            __m128i s1 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + 4));
            __m128i k0 = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(s0, 24)), 3);
            __m128i k1 = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(s1, 24)), 3);
            __m128i k = _mm_packs_epi32(k0, k1);
            Fields<F> fields(d);
            for (__m128i& field : fields.m_Field)
                field = _mm_srli_epi16(_mm_mullo_epi16(field, k), 5);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_add_epi16(fields.Pack(), LowHalves(from)));
        });
    } else {
#if defined(FLOEWARD_AVX2)
        if (HasAvx2())
            i = WhiteBlendWide(dest, words, count);
#endif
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

template <typename F>
void DimAddRow(typename F::Pixel* dest, uint32_t const* words, int count)
{
    if constexpr (!F::kSixteenBit) {
        WhiteBlendRow<F>(dest, words, count);
    } else {
        int i = 0;
#if defined(__SSE2__)
        // Each field times 256 - a stays below 2^14.
        i = InBlocksOfEight(dest, words, count, [](typename F::Pixel* to, uint32_t const* from) {
            __m128i inverse = InverseLanes(from, 255);
            Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(to)));
            for (__m128i& field : fields.m_Field)
                field = _mm_srli_epi16(_mm_mullo_epi16(field, inverse), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_add_epi16(fields.Pack(), LowHalves(from)));
        });
#endif
        DimAddRowPlain<F>(dest + i, words + i, count - i);
    }
}

// Each channel of the tinted blend is bit 8 to 15 of d × (256 - a × colour
// alpha / 255) + s × factor, which 16-bit lanes give as they wrap; the
// division by 255 is the exact multiply-high for every product up to 255 × 255.
template <typename F, typename Kernel>
void TintBlendRow(typename F::Pixel* dest, uint32_t const* words, int count, Kernel const& kernel)
{
    int i = 0;
#if defined(__SSE2__)
    ColorFactors const& factors = kernel.m_Factors;
    if constexpr (F::kSixteenBit) {
        // Per field: bits 8 and up of d x inverse + s x factor, both below 2^15.
        if (factors.m_ColorAlpha <= 255) {
            __m128i factor[3], most[3];
            for (int c = RED; c <= BLUE; ++c) {
                factor[c] = _mm_set1_epi16(static_cast<short>(factors.m_Modulated[c]));
                most[c] = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
            }
            i = InBlocksOfEight(dest, words, count, [&](typename F::Pixel* to, uint32_t const* from) {
                __m128i inverse = InverseLanes(from, factors.m_ColorAlpha);
                Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(to)));
                Fields<F> source(LowHalves(from));
                for (int c = RED; c <= BLUE; ++c) {
                    __m128i sum = _mm_add_epi16(
                        _mm_mullo_epi16(fields.m_Field[c], inverse), _mm_mullo_epi16(source.m_Field[c], factor[c]));
                    fields.m_Field[c] = _mm_and_si128(_mm_srli_epi16(sum, 8), most[c]);
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), fields.Pack());
            });
        }
    } else {
        if (factors.m_ColorAlpha <= 255) {
            __m128i zero = _mm_setzero_si128();
            __m128i keep = _mm_set1_epi32(0x00FFFFFF);
            __m128i colourAlpha = _mm_set1_epi32(static_cast<int>(factors.m_ColorAlpha));
            auto b = static_cast<short>(factors.m_Modulated[BLUE]);
            auto g = static_cast<short>(factors.m_Modulated[GREEN]);
            auto r = static_cast<short>(factors.m_Modulated[RED]);
            __m128i factor = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
            for (; i + 4 <= count; i += 4) {
                __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i));
                __m128i d = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i)), keep);
                __m128i scaled = _mm_mullo_epi16(_mm_srli_epi32(s, 24), colourAlpha);
                __m128i share = _mm_srli_epi16(_mm_mulhi_epu16(scaled, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
                __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(256), share);
                inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
                __m128i low = _mm_unpacklo_epi32(inverse, inverse);
                __m128i high = _mm_unpackhi_epi32(inverse, inverse);
                __m128i a = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), low),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factor));
                __m128i c = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), high),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factor));
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(c, 8)));
            }
        }
    }
#endif
    kernel.PlainBlendRow(dest + i, words + i, count - i);
}

// Per field: bits 5 and up of d x ((256 - a x colour alpha / 255) >> 3) +
// s x (grey >> 3), both weights at most 32, so every sum stays below 2^12;
// the opaque form is the same with d's weight 0.
template <typename F>
void GreyRow16(typename F::Pixel* dest, uint32_t const* words, int count, GreyKernel<F> const& kernel, bool opaque)
{
    int i = 0;
#if defined(__SSE2__)
    uint32_t colorAlpha = kernel.m_Factors.m_ColorAlpha;
    if (colorAlpha <= 255 && kernel.m_Grey <= 255) {
        __m128i grey = _mm_set1_epi16(static_cast<short>(kernel.m_Grey >> 3));
        i = InBlocksOfEight(dest, words, count, [&](typename F::Pixel* to, uint32_t const* from) {
            __m128i inverse = opaque ? _mm_setzero_si128() : _mm_srli_epi16(InverseLanes(from, colorAlpha), 3);
            Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(to)));
            Fields<F> source(LowHalves(from));
            for (int c = RED; c <= BLUE; ++c) {
                __m128i most = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
                __m128i sum = _mm_add_epi16(
                    _mm_mullo_epi16(fields.m_Field[c], inverse), _mm_mullo_epi16(source.m_Field[c], grey));
                fields.m_Field[c] = _mm_and_si128(_mm_srli_epi16(sum, 5), most);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), fields.Pack());
        });
    }
#endif
    if (opaque)
        kernel.PlainOpaqueRow(dest + i, words + i, count - i);
    else
        kernel.PlainBlendRow(dest + i, words + i, count - i);
}

template void GreyRow16<RGB565>(uint16_t*, uint32_t const*, int, GreyKernel<RGB565> const&, bool);
template void GreyRow16<RGB555>(uint16_t*, uint32_t const*, int, GreyKernel<RGB555> const&, bool);

template <typename F>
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
#if defined(FLOEWARD_AVX2)
            if (HasAvx2())
                i = FillBlendWide(dest, count, blend.m_Inverse, blend.m_Source);
#endif
            for (; i + 4 <= count; i += 4) {
                __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dest + i), _mm_add_epi32(ScaleChannels(d, lanes, lanes), source));
            }
        }
    }
#endif
    FillBlendRowPlain<F>(dest + i, count - i, blend);
}

template <typename F>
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
        __m128i factor
            = _mm_setr_epi16(static_cast<short>(kernel.m_Factor[BLUE]), static_cast<short>(kernel.m_Factor[GREEN]),
                static_cast<short>(kernel.m_Factor[RED]), 0, static_cast<short>(kernel.m_Factor[BLUE]),
                static_cast<short>(kernel.m_Factor[GREEN]), static_cast<short>(kernel.m_Factor[RED]), 0);
#if defined(FLOEWARD_AVX2)
        if (HasAvx2())
            i = AddWide(dest, words, count, kernel.m_Factor, kernel.m_White);
#endif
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

template <typename F>
void CopyWordsRow(typename F::Pixel* dest, uint32_t const* words, int count, bool hasTransparency)
{
    int i = 0;
    if (!hasTransparency) {
        if constexpr (!F::kSixteenBit) {
            std::memcpy(dest, words, sizeof(uint32_t) * static_cast<size_t>(count));
            return;
        } else {
#if defined(FLOEWARD_AVX2)
            if (HasAvx2())
                i = CopyLowHalvesWide(dest, words, count);
#endif
#if defined(__SSE2__)
            for (; i + 8 <= count; i += 8)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), LowHalves(words + i));
#endif
        }
    }
    CopyWordsRowPlain<F>(dest + i, words + i, count - i, hasTransparency);
}

template <typename F>
void KeyedCopyRow(typename F::Pixel* dest, typename F::Pixel const* source, int count, uint32_t key)
{
    int i = 0;
#if defined(__SSE2__)
    // Where a pixel's colour bits equal the key the destination's pixel is kept.
    constexpr int kStep = 16 / sizeof(typename F::Pixel);
    __m128i keyLanes = F::kSixteenBit ? _mm_set1_epi16(static_cast<short>(key)) : _mm_set1_epi32(static_cast<int>(key));
    __m128i colourBits = F::kSixteenBit ? _mm_set1_epi16(-1) : _mm_set1_epi32(0x00FFFFFF);
    for (; i + kStep <= count; i += kStep) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
        __m128i bits = _mm_and_si128(s, colourBits);
        __m128i keyed = F::kSixteenBit ? _mm_cmpeq_epi16(bits, keyLanes) : _mm_cmpeq_epi32(bits, keyLanes);
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(dest + i), _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, s)));
    }
#endif
    KeyedCopyRowPlain<F>(dest + i, source + i, count - i, key);
}

#if defined(__SSE2__)
namespace {
    // The bilinear sample in lanes: sum holds the weighted sums of blue,
    // green, red (and alpha) in lanes 0 to 3, weight the total weight in lane 0.
    // Lanes 0-3 of a texel vector hold the channels of the left texel, lanes
    // 4-7 those of the right one; every weight is an exact 16-bit high
    // product, as the plain form's 32-bit products shifted by 16.
    inline void SampleLanes(
        TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted, __m128i& sum, __m128i& weight)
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

#if defined(FLOEWARD_AVX2)
namespace {
    // A 16.16 position moved by a step, wrapping as the plain row's sums do.
    inline int32_t Step(int32_t position, int32_t step)
    {
        return static_cast<int32_t>(uint32_t(position) + uint32_t(step));
    }

    // The bilinear samples of eight positions, one in each 32-bit lane: the
    // total weight, and the weighted sums of blue and red (the low and high
    // 16 bits of blueRed) and of green (the low 16 bits of green), from the
    // same texels SampleBilinearPlain reads; every product and sum fits its
    // 16 bits, as in SampleLanes.
    struct SampleOctet {
        __m256i m_Total;
        __m256i m_BlueRed;
        __m256i m_Green;
    };

    // The left and right texels of pairs a (pixels 0, 1, 4, 5) and b
    // (pixels 2, 3, 6, 7), each in pixel order.
    __attribute__((target("avx2"))) inline void SplitPairs(__m256i a, __m256i b, __m256i& left, __m256i& right)
    {
        left = _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
        right = _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    }

    // The texels of eight positions as SampleBilinearPlain reads them, in
    // pixel order: the left and right texels of each position's row
    // (texel[0], texel[1]) and of the row below it (texel[2], texel[3]),
    // gathered from wherever they lie.
    __attribute__((target("avx2"))) inline void GatherTexels(
        TexelView const& texels, __m256i u, __m256i v, __m256i (&texel)[4])
    {
        __m256i pitch = _mm256_set1_epi32(texels.m_Pitch);
        __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(v, 16), pitch), _mm256_srai_epi32(u, 16));
        // Each pixel's two texels side by side in a row are one 64-bit load:
        // pixels 0, 1, 4, 5 in one gather and 2, 3, 6, 7 in the other, so
        // that splitting the pairs puts the pixels back in order.
        __m256i order = _mm256_permutevar8x32_epi32(at, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
        __m128i first = _mm256_castsi256_si128(order);
        __m128i second = _mm256_extracti128_si256(order, 1);
        __m128i down = _mm_set1_epi32(texels.m_Pitch);
        auto const* base = reinterpret_cast<long long const*>(texels.m_Pixels);
        SplitPairs(_mm256_i32gather_epi64(base, first, 4), _mm256_i32gather_epi64(base, second, 4), texel[0], texel[1]);
        SplitPairs(_mm256_i32gather_epi64(base, _mm_add_epi32(first, down), 4),
            _mm256_i32gather_epi64(base, _mm_add_epi32(second, down), 4), texel[2], texel[3]);
    }

    // The left and right texels of a source row for eight positions: the
    // left ones picked from the eight texels from the leftmost column
    // (leftAt holding each position's column less that one), the right ones
    // from the eight that end at the rightmost column's right neighbour
    // (rightAt likewise).
    __attribute__((target("avx2"))) inline void PickFromRow(uint32_t const* row, int32_t leftmost, int32_t rightmost,
        __m256i leftAt, __m256i rightAt, __m256i& left, __m256i& right)
    {
        left
            = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(row + leftmost)), leftAt);
        right = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<__m256i const*>(row + (rightmost - 6))), rightAt);
    }

    // The most source rows the positions of a block may lie on for
    // LoadTexelWindow: three, as they always do up to an angle of about 0.28
    // radians (seven steps then go down at most two rows); their columns
    // span six or seven up to about 0.54 radians.
    constexpr int kWindowRows = 3;

    // GatherTexels' texels from plain loads of the source rows, for eight
    // positions starting at (u, v) whose columns span six or seven and whose
    // rows at most kWindowRows, as those of a row drawn at a small angle do.
    // Each row's two loads of eight texels, from the leftmost column and up
    // to the rightmost one's right neighbour, then cover every texel the
    // positions use and read nothing outside the rectangle of texels they
    // span, which a view holds whole as it holds the texels themselves.
    // Returns false, having read nothing, where the positions do not lie so
    // (or their 16.16 sums wrap within the block).
    __attribute__((target("avx2"))) inline bool LoadTexelWindow(TexelView const& texels, int32_t u, int32_t v,
        int32_t du, int32_t dv, __m256i us, __m256i vs, __m256i (&texel)[4])
    {
        int64_t lastU = int64_t(u) + 7 * int64_t(du);
        int64_t lastV = int64_t(v) + 7 * int64_t(dv);
        if (lastU != int32_t(lastU) || lastV != int32_t(lastV))
            return false;
        int32_t leftmost = std::min(u, int32_t(lastU)) >> 16;
        int32_t rightmost = std::max(u, int32_t(lastU)) >> 16;
        int32_t top = std::min(v, int32_t(lastV)) >> 16;
        int32_t bottom = std::max(v, int32_t(lastV)) >> 16;
        if (rightmost - leftmost < 6 || rightmost - leftmost > 7 || bottom - top >= kWindowRows)
            return false;
        __m256i columns = _mm256_srai_epi32(us, 16);
        __m256i leftAt = _mm256_sub_epi32(columns, _mm256_set1_epi32(leftmost));
        __m256i rightAt = _mm256_sub_epi32(columns, _mm256_set1_epi32(rightmost - 7));
        // Every position's texels from rows top and top + 1 first. Then, for
        // each further row down to bottom + 1, the positions below the row
        // before it move down one: their upper texels are the row before's,
        // their lower ones the new row's.
        uint32_t const* row = texels.Row(top);
        PickFromRow(row, leftmost, rightmost, leftAt, rightAt, texel[0], texel[1]);
        row += texels.m_Pitch;
        PickFromRow(row, leftmost, rightmost, leftAt, rightAt, texel[2], texel[3]);
        __m256i upperLeft = texel[2], upperRight = texel[3];
        __m256i below = _mm256_sub_epi32(_mm256_srai_epi32(vs, 16), _mm256_set1_epi32(top));
        for (int r = 2; r <= bottom - top + 1; ++r) {
            __m256i lowerLeft, lowerRight;
            row += texels.m_Pitch;
            PickFromRow(row, leftmost, rightmost, leftAt, rightAt, lowerLeft, lowerRight);
            __m256i lower = _mm256_cmpgt_epi32(below, _mm256_set1_epi32(r - 2));
            texel[0] = _mm256_blendv_epi8(texel[0], upperLeft, lower);
            texel[1] = _mm256_blendv_epi8(texel[1], upperRight, lower);
            texel[2] = _mm256_blendv_epi8(texel[2], lowerLeft, lower);
            texel[3] = _mm256_blendv_epi8(texel[3], lowerRight, lower);
            upperLeft = lowerLeft;
            upperRight = lowerRight;
        }
        return true;
    }

    // The bilinear samples of the texels of eight positions.
    __attribute__((target("avx2"))) inline SampleOctet WeighTexels(
        __m256i const (&texel)[4], __m256i u, __m256i v, uint32_t colorAlpha, bool tinted)
    {
        __m256i one = _mm256_set1_epi32(1);
        // The fractions 1 .. 0xFFFF and their complements, in the low 16 bits of each lane.
        __m256i fraction = _mm256_set1_epi32(0xFFFE);
        __m256i whole = _mm256_set1_epi32(0x10000);
        __m256i fx = _mm256_add_epi32(_mm256_and_si256(u, fraction), one);
        __m256i fy = _mm256_add_epi32(_mm256_and_si256(v, fraction), one);
        __m256i gx = _mm256_sub_epi32(whole, fx);
        __m256i gy = _mm256_sub_epi32(whole, fy);
        __m256i const bilinear[4] = { _mm256_mulhi_epu16(gx, gy), _mm256_mulhi_epu16(fx, gy),
            _mm256_mulhi_epu16(gx, fy), _mm256_mulhi_epu16(fx, fy) };
        __m256i bytes = _mm256_set1_epi32(0x00FF00FF);
        __m256i low = _mm256_set1_epi32(0xFF);
        SampleOctet sample{ _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256() };
        for (int k = 0; k < 4; ++k) {
            __m256i weight = _mm256_mulhi_epu16(bilinear[k], _mm256_srli_epi32(texel[k], 24));
            // Below 255 × 255 before the shift, so the 16-bit product is exact.
            if (tinted)
                weight
                    = _mm256_srli_epi16(_mm256_mullo_epi16(weight, _mm256_set1_epi32(static_cast<int>(colorAlpha))), 8);
            sample.m_Total = _mm256_add_epi32(sample.m_Total, weight);
            __m256i both = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
            sample.m_BlueRed
                = _mm256_add_epi16(sample.m_BlueRed, _mm256_mullo_epi16(_mm256_and_si256(texel[k], bytes), both));
            sample.m_Green = _mm256_add_epi16(
                sample.m_Green, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(texel[k], 8), low), weight));
        }
        return sample;
    }

    // Asks for the two source rows below the two a position reads, at a
    // position ahead of the blocks. At a small angle each destination row
    // reads one source row that the row above it did not (the one below), so
    // fetching that row only when a block reaches it stalls the blocks; the
    // rows two and three below are those the next two destination rows meet
    // first, asked for a whole row ahead. At larger angles the positions
    // scatter and the gathers' loads do not start the processor's own
    // prefetch either.
    inline void PrefetchTexels(TexelView const& texels, int32_t u, int32_t v)
    {
        uintptr_t at = reinterpret_cast<uintptr_t>(texels.m_Pixels)
            + static_cast<uintptr_t>((static_cast<intptr_t>((v >> 16) + 2) * texels.m_Pitch + (u >> 16)) * 4);
        _mm_prefetch(reinterpret_cast<char const*>(at), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<char const*>(at + static_cast<uintptr_t>(texels.m_Pitch) * 4), _MM_HINT_T0);
    }

    // How far ahead of a block PrefetchTexels asks, in pixels.
    constexpr int kTexelsAhead = 32;

    // The positions of the next eight pixels, u + i × du for i = 0 .. 7.
    __attribute__((target("avx2"))) inline __m256i Positions(int32_t start, int32_t step)
    {
        return _mm256_add_epi32(_mm256_set1_epi32(start),
            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step)));
    }

    // Walks a rotated run eight pixels at a time, handing each block with a
    // covered pixel to blend(i, sample, uncovered), uncovered holding the
    // pixels whose texels have no weight; returns how many pixels it did.
    // Tinted, the weights are taken with the colour's alpha (at most 255).
    template <typename Blend>
    __attribute__((target("avx2"))) int WalkOctets(int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
        int32_t dv, Blend const& blend, uint32_t colorAlpha = 0, bool tinted = false)
    {
        __m256i zero = _mm256_setzero_si256();
        __m256i us = Positions(u, du), vs = Positions(v, dv);
        // u and v follow the blocks' first positions.
        int32_t blockStepU = static_cast<int32_t>(uint32_t(du) * 8u);
        int32_t blockStepV = static_cast<int32_t>(uint32_t(dv) * 8u);
        __m256i stepU = _mm256_set1_epi32(blockStepU), stepV = _mm256_set1_epi32(blockStepV);
        int32_t aheadU = Step(u, static_cast<int32_t>(uint32_t(du) * kTexelsAhead));
        int32_t aheadV = Step(v, static_cast<int32_t>(uint32_t(dv) * kTexelsAhead));
        int i = 0;
        for (; i + 8 <= count; i += 8, us = _mm256_add_epi32(us, stepU), vs = _mm256_add_epi32(vs, stepV),
                                       u = Step(u, blockStepU), v = Step(v, blockStepV)) {
            PrefetchTexels(texels, aheadU, aheadV);
            aheadU = Step(aheadU, blockStepU);
            aheadV = Step(aheadV, blockStepV);
            __m256i texel[4];
            if (!LoadTexelWindow(texels, u, v, du, dv, us, vs, texel))
                GatherTexels(texels, us, vs, texel);
            SampleOctet sample = WeighTexels(texel, us, vs, colorAlpha, tinted);
            __m256i uncovered = _mm256_cmpeq_epi32(sample.m_Total, zero);
            if (_mm256_movemask_epi8(uncovered) != -1)
                blend(i, sample, uncovered);
        }
        return i;
    }

    // RotatedWhiteRow8888's blend of a block of eight pixels.
    struct WhiteOctet8888 {
        uint32_t* m_Row;

        __attribute__((target("avx2"))) void operator()(int i, SampleOctet const& sample, __m256i uncovered) const
        {
            __m256i bytes = _mm256_set1_epi32(0x00FF00FF);
            __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(256), sample.m_Total);
            __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(m_Row + i));
            __m256i blueRed = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_and_si256(sample.m_BlueRed, _mm256_set1_epi32(static_cast<int>(0xFF00FF00))),
                    _mm256_mullo_epi16(
                        _mm256_and_si256(d, bytes), _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16)))),
                8);
            __m256i green = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_and_si256(sample.m_Green, _mm256_set1_epi32(0xFF00)),
                    _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), _mm256_set1_epi32(0xFF)), inverse)),
                8);
            __m256i mixed = _mm256_or_si256(blueRed, _mm256_slli_epi32(green, 8));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(m_Row + i), _mm256_blendv_epi8(mixed, d, uncovered));
        }
    };

    // The surface pixels of F at a row, one to a 32-bit lane, and back.
    template <typename F>
    __attribute__((target("avx2"))) inline __m256i LoadEight(typename F::Pixel const* row)
    {
        if constexpr (F::kSixteenBit)
            return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(row)));
        else
            return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(row));
    }

    template <typename F>
    __attribute__((target("avx2"))) inline void StoreEight(typename F::Pixel* row, __m256i pixels)
    {
        if constexpr (F::kSixteenBit) {
            // The low 16 bits packed within each half, then the halves' first quarters together.
            pixels = _mm256_and_si256(pixels, _mm256_set1_epi32(0xFFFF));
            __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(pixels, pixels), _MM_SHUFFLE(3, 1, 2, 0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm256_castsi256_si128(packed));
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), pixels);
        }
    }

    // RotatedTintRow's blend of a block of eight pixels: RotatedTint::Apply
    // in 32-bit lanes, every product and shift as the plain form's.
    template <typename F>
    struct TintOctet {
        typename F::Pixel* m_Row;
        RotatedTint<F> const& m_Tint;

        __attribute__((target("avx2"))) void operator()(int i, SampleOctet const& sample, __m256i uncovered) const
        {
            __m256i d = LoadEight<F>(m_Row + i);
            __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(256), sample.m_Total);
            __m256i sum[3];
            sum[RED] = _mm256_srli_epi32(sample.m_BlueRed, 16);
            sum[GREEN] = sample.m_Green;
            sum[BLUE] = _mm256_srli_epi32(_mm256_and_si256(sample.m_BlueRed, _mm256_set1_epi32(0xFFFF)), 8);
            __m256i mixed = _mm256_setzero_si256();
            for (int c = RED; c <= BLUE; ++c) {
                int down = static_cast<int>(c == BLUE ? 16 - F::kBits[c] : 24 - F::kBits[c]);
                __m256i scale = _mm256_set1_epi32(static_cast<int>(m_Tint.m_Scale[c]));
                __m256i field = _mm256_srli_epi32(_mm256_mullo_epi32(sum[c], scale), down);
                __m256i mask = _mm256_set1_epi32(static_cast<int>(F::kMask[c]));
                __m256i dimmed = _mm256_and_si256(
                    _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(d, mask), inverse), 8), mask);
                mixed = _mm256_add_epi32(
                    mixed, _mm256_add_epi32(_mm256_slli_epi32(field, static_cast<int>(F::kShift[c])), dimmed));
            }
            StoreEight<F>(m_Row + i, _mm256_blendv_epi8(mixed, d, uncovered));
        }
    };

    // Channel c's sum >> 8 down to its bits, at its place in a pixel of F.
    template <typename F>
    __attribute__((target("avx2"))) inline __m256i PlaceSum(__m256i sum, int c)
    {
        return _mm256_slli_epi32(_mm256_srli_epi32(sum, 16 - F::kBits[c]), F::kShift[c]);
    }

    // 16-bit pixels of F in the spread form.
    template <typename F>
    __attribute__((target("avx2"))) inline __m256i SpreadEight(__m256i pixels)
    {
        return _mm256_and_si256(_mm256_or_si256(pixels, _mm256_slli_epi32(pixels, 16)),
            _mm256_set1_epi32(static_cast<int>(F::kSpreadMask)));
    }

    // RotatedWhiteRow16's blend of a block of eight pixels: CombineWhite16
    // in 32-bit lanes.
    template <typename F>
    struct WhiteOctet16 {
        typename F::Pixel* m_Row;

        __attribute__((target("avx2"))) void operator()(int i, SampleOctet const& sample, __m256i uncovered) const
        {
            __m256i low16 = _mm256_set1_epi32(0xFFFF);
            __m256i q = _mm256_or_si256(_mm256_or_si256(PlaceSum<F>(_mm256_srli_epi32(sample.m_BlueRed, 16), RED),
                                            PlaceSum<F>(sample.m_Green, GREEN)),
                PlaceSum<F>(_mm256_and_si256(sample.m_BlueRed, low16), BLUE));
            __m256i k = _mm256_srli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(256), sample.m_Total), 3);
            __m256i d = LoadEight<F>(m_Row + i);
            __m256i mixed
                = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(k, SpreadEight<F>(d)), 5),
                                       _mm256_set1_epi32(static_cast<int>(F::kSpreadMask))),
                    SpreadEight<F>(q));
            mixed = _mm256_or_si256(_mm256_srli_epi32(mixed, 16), mixed);
            StoreEight<F>(m_Row + i, _mm256_blendv_epi8(mixed, d, uncovered));
        }
    };
}
#endif

void RotatedWhiteRow8888(
    uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
{
#if defined(__SSE2__)
    __m128i zero = _mm_setzero_si128();
    __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
    __m128i colour = _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0);
    int i = 0;
#if defined(FLOEWARD_AVX2)
    if (HasAvx2()) {
        i = WalkOctets(count, texels, u, v, du, dv, WhiteOctet8888{ row });
        u = Step(u, static_cast<int32_t>(uint32_t(i) * uint32_t(du)));
        v = Step(v, static_cast<int32_t>(uint32_t(i) * uint32_t(dv)));
    }
#endif
    for (; i < count; ++i, u += du, v += dv) {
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

template <typename F>
void RotatedWhiteRow16(
    typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
{
#if defined(__SSE2__)
    int i = 0;
#if defined(FLOEWARD_AVX2)
    if (HasAvx2()) {
        i = WalkOctets(count, texels, u, v, du, dv, WhiteOctet16<F>{ row });
        u = Step(u, static_cast<int32_t>(uint32_t(i) * uint32_t(du)));
        v = Step(v, static_cast<int32_t>(uint32_t(i) * uint32_t(dv)));
    }
#endif
    for (; i < count; ++i, u += du, v += dv) {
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

template <typename F>
void RotatedTintRow(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv, RotatedTint<F> const& tint)
{
#if defined(__SSE2__)
    int i = 0;
#if defined(FLOEWARD_AVX2)
    if (HasAvx2() && tint.m_ColorAlpha <= 255) {
        i = WalkOctets(count, texels, u, v, du, dv, TintOctet<F>{ row, tint }, tint.m_ColorAlpha, true);
        u = Step(u, static_cast<int32_t>(uint32_t(i) * uint32_t(du)));
        v = Step(v, static_cast<int32_t>(uint32_t(i) * uint32_t(dv)));
    }
#endif
    for (; i < count; ++i, u += du, v += dv) {
        BilinearSample sample = SampleBilinear(texels, u, v, tint.m_ColorAlpha, true);
        if (sample.m_Weight != 0)
            row[i] = Narrow<F>(tint.Apply(row[i], sample));
    }
#else
    RotatedTintRowPlain<F>(row, count, texels, u, v, du, dv, tint);
#endif
}

template void RotatedWhiteRow16<RGB565>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);
template void RotatedWhiteRow16<RGB555>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);

#define FLOEWARD_SURFACE_SIMD(F)                                                                                       \
    template void WhiteBlendRow<F>(F::Pixel*, uint32_t const*, int);                                                   \
    template void DimAddRow<F>(F::Pixel*, uint32_t const*, int);                                                       \
    template void TintBlendRow<F>(F::Pixel*, uint32_t const*, int, TintKernel<F> const&);                              \
    template void TintBlendRow<F>(F::Pixel*, uint32_t const*, int, GreyKernel<F> const&);                              \
    template void FillBlendRow<F>(F::Pixel*, int, FillBlend<F> const&);                                                \
    template void AddRow<F>(F::Pixel*, uint32_t const*, int, AddKernel<F> const&);                                     \
    template void CopyWordsRow<F>(F::Pixel*, uint32_t const*, int, bool);                                              \
    template void KeyedCopyRow<F>(F::Pixel*, F::Pixel const*, int, uint32_t);                                          \
    template void RotatedTintRow<F>(                                                                                   \
        F::Pixel*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t, RotatedTint<F> const&);

FLOEWARD_SURFACE_SIMD(RGB565)
FLOEWARD_SURFACE_SIMD(RGB555)
FLOEWARD_SURFACE_SIMD(XRGB8888)

}
