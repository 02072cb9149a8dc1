#include "engine/graphics/rows/BlitRows.h"

#include <immintrin.h>

// The row kernels on AVX-512 (the F and BW sets): sixteen pixels to a
// register. Built and chosen as the AVX2 form is (see BlitRowsAvx2.cpp). The
// comparisons give lane masks, which are widened back into vectors so that
// the kernels see the same operations as on the narrower sets.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif

namespace Engine::BlitRows {

namespace {
    struct Avx512Lanes {
        using V = __m512i;
        static constexpr int kPixels = 16;
        // Whether lanes can be moved by index (Permute32).
        static constexpr bool kPermutes = true;

        // Operations on 32-bit lanes are written in their zero-masking form
        // with every lane chosen: the same instructions, without the undefined
        // register that GCC 12's plain forms warn about.
        static constexpr __mmask16 kEvery = 0xFFFF;

        static V Load(uint32_t const* p) { return _mm512_loadu_si512(p); }
        static void Store(uint32_t* p, V v) { _mm512_storeu_si512(p, v); }
        // The first count pixels (1..15); the others read as 0 and are not written.
        static __mmask16 PartMask(int count) { return static_cast<__mmask16>((1u << count) - 1); }
        static V LoadPart(uint32_t const* p, int count) { return _mm512_maskz_loadu_epi32(PartMask(count), p); }
        static void StorePart(uint32_t* p, V v, int count) { _mm512_mask_storeu_epi32(p, PartMask(count), v); }
        static V Zero() { return _mm512_setzero_si512(); }
        static V Set32(uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
        static V Set16(uint32_t x) { return _mm512_set1_epi16(static_cast<short>(x)); }
        // The 16-bit lanes of a widened pixel, the same for every pixel.
        static V Pixel16(int blue, int green, int red, int alpha)
        {
            return _mm512_set1_epi64(static_cast<long long>(uint64_t(uint16_t(alpha)) << 48
                | uint64_t(uint16_t(red)) << 32 | uint64_t(uint16_t(green)) << 16 | uint64_t(uint16_t(blue))));
        }

        static V And(V a, V b) { return _mm512_and_si512(a, b); }
        static V Or(V a, V b) { return _mm512_or_si512(a, b); }
        // ~a & b.
        static V AndNot(V a, V b) { return _mm512_maskz_andnot_epi32(kEvery, a, b); }
        static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
        static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
        static V MulLow16(V a, V b) { return _mm512_mullo_epi16(a, b); }
        static V MulHigh16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
        static V Add32(V a, V b) { return _mm512_add_epi32(a, b); }
        static V Sub32(V a, V b) { return _mm512_sub_epi32(a, b); }
        static V AddSaturated8(V a, V b) { return _mm512_adds_epu8(a, b); }
        static V SubSaturated8(V a, V b) { return _mm512_subs_epu8(a, b); }
        static V Sub8(V a, V b) { return _mm512_sub_epi8(a, b); }
        static V Min8(V a, V b) { return _mm512_min_epu8(a, b); }
        // Lane i of the result is lane at[i] of v, at[i] taken modulo kPixels.
        static V Permute32(V v, V at) { return _mm512_maskz_permutexvar_epi32(kEvery, at, v); }
        template <int N>
        static V ShiftRight16(V v)
        {
            return _mm512_srli_epi16(v, N);
        }
        template <int N>
        static V ShiftLeft16(V v)
        {
            return _mm512_slli_epi16(v, N);
        }
        template <int N>
        static V ShiftRight32(V v)
        {
            return _mm512_maskz_srli_epi32(kEvery, v, N);
        }
        template <int N>
        static V ShiftLeft32(V v)
        {
            return _mm512_maskz_slli_epi32(kEvery, v, N);
        }
        static V Equal32(V a, V b) { return _mm512_maskz_mov_epi32(_mm512_cmpeq_epi32_mask(a, b), Set32(~0u)); }

        static V WidenLow(V v) { return _mm512_unpacklo_epi8(v, _mm512_setzero_si512()); }
        static V WidenHigh(V v) { return _mm512_unpackhi_epi8(v, _mm512_setzero_si512()); }
        static V Narrow(V low, V high) { return _mm512_packus_epi16(low, high); }
        // Each widened pixel's alpha in its four lanes.
        static V SpreadAlpha16(V wide)
        {
            return _mm512_shufflehi_epi16(
                _mm512_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        }
        // Each packed pixel's alpha in both 16-bit halves of its 32 bits.
        static V SpreadAlpha32(V pixels)
        {
            // Byte 3 of each pixel into bytes 0 and 2, zeros into 1 and 3.
            V alphaBytes = _mm512_set4_epi32(int(0x800F800F), int(0x800B800B), int(0x80078007), int(0x80038003));
            return _mm512_shuffle_epi8(pixels, alphaBytes);
        }
        // One value per pixel (below 32768) spread into the four lanes of the
        // widened pixels, in the order of WidenLow and WidenHigh.
        static void Spread32(V values, V& low, V& high)
        {
            V packed = _mm512_packs_epi32(values, values);
            V pairs = _mm512_unpacklo_epi16(packed, packed);
            low = _mm512_maskz_unpacklo_epi32(kEvery, pairs, pairs);
            high = _mm512_maskz_unpackhi_epi32(kEvery, pairs, pairs);
        }

        // Bit by bit: mask ? ifSet : ifClear.
        static V Select(V mask, V ifSet, V ifClear) { return _mm512_ternarylogic_epi32(mask, ifSet, ifClear, 0xCA); }
        // The lanes of each widened pixel named by Lanes (1 blue, 2 green,
        // 4 red, 8 alpha) from b, the others from a.
        template <int Lanes>
        static V Blend16(V a, V b)
        {
            constexpr uint32_t kPair = Lanes | Lanes << 4;
            constexpr uint32_t kMask = kPair | kPair << 8 | kPair << 16 | kPair << 24;
            return _mm512_mask_blend_epi16(static_cast<__mmask32>(kMask), a, b);
        }
        // For masks made by Equal32: whether every lane is set.
        static bool All(V mask) { return _mm512_test_epi32_mask(mask, mask) == 0xFFFF; }
        // Whether every bit of mask is set, or clear, in v.
        static bool AllSet(V v, V mask) { return _mm512_cmpneq_epi32_mask(_mm512_and_si512(v, mask), mask) == 0; }
        static bool AllClear(V v, V mask) { return _mm512_test_epi32_mask(v, mask) == 0; }
        // Whether some bits of mask are set in v and some clear.
        static bool SomeSetSomeClear(V v, V mask) { return !AllSet(v, mask) && !AllClear(v, mask); }

        // numerator / denominator rounded down, for 32-bit lanes below 2^23:
        // the correctly rounded float quotient never reaches the next integer.
        static V Quotient32(V numerator, V denominator)
        {
            __m512 quotient = _mm512_div_ps(
                _mm512_maskz_cvtepi32_ps(kEvery, numerator), _mm512_maskz_cvtepi32_ps(kEvery, denominator));
            return _mm512_maskz_cvttps_epi32(kEvery, quotient);
        }
    };
}

}

#include "engine/graphics/rows/BlitRowsVector.h"

namespace Engine::BlitRows {

Kernels const& Avx512Kernels()
{
    return VectorRows<Avx512Lanes>::kKernels;
}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
