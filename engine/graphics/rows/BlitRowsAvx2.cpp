#include "engine/graphics/rows/BlitRows.h"

#include <immintrin.h>

// The row kernels on AVX2: eight pixels to a register. Only the code below the
// target switch is built for AVX2, and it runs only where the processor has
// it (BlitRows.cpp asks). Every header the kernels use is included above the
// switch, so that nothing shared with other files is built for AVX2. The
// 128-bit halves of a register work side by side, so widening, narrowing and
// spreading pair up within each half as on SSE2.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace Engine::BlitRows {

namespace {
    struct Avx2Lanes {
        using V = __m256i;
        static constexpr int kPixels = 8;
        // Whether lanes can be moved by index (Permute32).
        static constexpr bool kPermutes = true;

        static V Load(uint32_t const* p) { return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p)); }
        static void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
        // The first count pixels (1..7); the others read as 0 and are not written.
        static V PartMask(int count)
        {
            return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        }
        static V LoadPart(uint32_t const* p, int count)
        {
            return _mm256_maskload_epi32(reinterpret_cast<int const*>(p), PartMask(count));
        }
        static void StorePart(uint32_t* p, V v, int count)
        {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(p), PartMask(count), v);
        }
        static V Zero() { return _mm256_setzero_si256(); }
        static V Set32(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
        static V Set16(uint32_t x) { return _mm256_set1_epi16(static_cast<short>(x)); }
        // The 16-bit lanes of a widened pixel, the same for every pixel.
        static V Pixel16(int blue, int green, int red, int alpha)
        {
            return _mm256_set1_epi64x(static_cast<long long>(uint64_t(uint16_t(alpha)) << 48
                | uint64_t(uint16_t(red)) << 32 | uint64_t(uint16_t(green)) << 16 | uint64_t(uint16_t(blue))));
        }

        static V And(V a, V b) { return _mm256_and_si256(a, b); }
        static V Or(V a, V b) { return _mm256_or_si256(a, b); }
        // ~a & b.
        static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
        static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
        static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
        static V MulLow16(V a, V b) { return _mm256_mullo_epi16(a, b); }
        static V MulHigh16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
        static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
        static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
        static V AddSaturated8(V a, V b) { return _mm256_adds_epu8(a, b); }
        static V SubSaturated8(V a, V b) { return _mm256_subs_epu8(a, b); }
        static V Sub8(V a, V b) { return _mm256_sub_epi8(a, b); }
        static V Min8(V a, V b) { return _mm256_min_epu8(a, b); }
        // Lane i of the result is lane at[i] of v, at[i] taken modulo kPixels.
        static V Permute32(V v, V at) { return _mm256_permutevar8x32_epi32(v, at); }
        template <int N>
        static V ShiftRight16(V v)
        {
            return _mm256_srli_epi16(v, N);
        }
        template <int N>
        static V ShiftLeft16(V v)
        {
            return _mm256_slli_epi16(v, N);
        }
        template <int N>
        static V ShiftRight32(V v)
        {
            return _mm256_srli_epi32(v, N);
        }
        template <int N>
        static V ShiftLeft32(V v)
        {
            return _mm256_slli_epi32(v, N);
        }
        static V Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }

        static V WidenLow(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
        static V WidenHigh(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
        static V Narrow(V low, V high) { return _mm256_packus_epi16(low, high); }
        // Each widened pixel's alpha in its four lanes.
        static V SpreadAlpha16(V wide)
        {
            return _mm256_shufflehi_epi16(
                _mm256_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        }
        // Each packed pixel's alpha in both 16-bit halves of its 32 bits.
        static V SpreadAlpha32(V pixels)
        {
            // Byte 3 of each pixel into bytes 0 and 2, zeros into 1 and 3.
            V alphaBytes = _mm256_setr_epi32(int(0x80038003), int(0x80078007), int(0x800B800B), int(0x800F800F),
                int(0x80038003), int(0x80078007), int(0x800B800B), int(0x800F800F));
            return _mm256_shuffle_epi8(pixels, alphaBytes);
        }
        // One value per pixel (below 32768) spread into the four lanes of the
        // widened pixels, in the order of WidenLow and WidenHigh.
        static void Spread32(V values, V& low, V& high)
        {
            V packed = _mm256_packs_epi32(values, values);
            V pairs = _mm256_unpacklo_epi16(packed, packed);
            low = _mm256_unpacklo_epi32(pairs, pairs);
            high = _mm256_unpackhi_epi32(pairs, pairs);
        }

        static V Select(V mask, V ifSet, V ifClear) { return _mm256_blendv_epi8(ifClear, ifSet, mask); }
        // The lanes of each widened pixel named by Lanes (1 blue, 2 green,
        // 4 red, 8 alpha) from b, the others from a.
        template <int Lanes>
        static V Blend16(V a, V b)
        {
            return _mm256_blend_epi16(a, b, Lanes | Lanes << 4);
        }
        static bool All(V mask) { return _mm256_movemask_epi8(mask) == -1; }
        // Whether every bit of mask is set, or clear, in v.
        static bool AllSet(V v, V mask) { return _mm256_testc_si256(v, mask); }
        static bool AllClear(V v, V mask) { return _mm256_testz_si256(v, mask); }
        // Whether some bits of mask are set in v and some clear: one test.
        static bool SomeSetSomeClear(V v, V mask) { return _mm256_testnzc_si256(v, mask); }

        // numerator / denominator rounded down, for 32-bit lanes below 2^23:
        // the correctly rounded float quotient never reaches the next integer.
        static V Quotient32(V numerator, V denominator)
        {
            return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(numerator), _mm256_cvtepi32_ps(denominator)));
        }
    };
}

}

#include "engine/graphics/rows/BlitRowsVector.h"

namespace Engine::BlitRows {

Kernels const& Avx2Kernels()
{
    return VectorRows<Avx2Lanes>::kKernels;
}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
