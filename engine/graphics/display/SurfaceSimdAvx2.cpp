#include "engine/graphics/display/RotatedBlocks.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The rotated rows' blocks on AVX2: eight pixels to a register. Only the code
// below the target switch is built for AVX2, and it runs only where the
// processor has it (SurfaceSimd.cpp asks). Every header the blocks use is
// included above the switch, so that nothing shared with other files is built
// for AVX2.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace Engine::SurfaceFormat {

namespace {
    struct Avx2Lanes {
        using V = __m256i;
        // Every bit of a lane set where the mask holds.
        using Mask = __m256i;
        static constexpr int kPixels = 8;
        // Whether the walk draws a run's last pixels, fewer than a block, in
        // a block of their own, its other lanes masked out of every load and
        // store (without masks, in the block that ends with the run).
        static constexpr bool kPartBlocks = false;

        static V Zero() { return _mm256_setzero_si256(); }
        static V Set32(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
        // Lane i holds i.
        static V Iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
        static V And(V a, V b) { return _mm256_and_si256(a, b); }
        static V Or(V a, V b) { return _mm256_or_si256(a, b); }
        static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
        static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
        static V MulLow16(V a, V b) { return _mm256_mullo_epi16(a, b); }
        static V MulHigh16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
        // Each lane's two signed 16-bit products, summed.
        static V MulAdd16(V a, V b) { return _mm256_madd_epi16(a, b); }
        static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
        static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
        static V MulLow32(V a, V b) { return _mm256_mullo_epi32(a, b); }
        static V ShiftRight16(V v, int n) { return _mm256_srli_epi16(v, n); }
        static V ShiftRight32(V v, int n) { return _mm256_srli_epi32(v, n); }
        static V ShiftRightSigned32(V v, int n) { return _mm256_srai_epi32(v, n); }
        static V ShiftLeft32(V v, int n) { return _mm256_slli_epi32(v, n); }
        static Mask Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
        static Mask Greater32(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
        // The even 16-bit words of a and the odd ones of b.
        static V OddWords(V a, V b) { return _mm256_blend_epi16(a, b, 0xAA); }
        // (Each lane's sign is its mask, as every bit of a mask lane is the
        // same.)
        static V Select(Mask mask, V ifSet, V ifClear)
        {
            return _mm256_castps_si256(
                _mm256_blendv_ps(_mm256_castsi256_ps(ifClear), _mm256_castsi256_ps(ifSet), _mm256_castsi256_ps(mask)));
        }
        static bool All(Mask mask) { return _mm256_movemask_epi8(mask) == -1; }

        // Each lane's bytes picked from its own by the bytes of pattern, the
        // lowest first: 0 .. 3 picks that byte, 0x80 gives 0.
        static V PickBytes(V v, uint32_t pattern)
        {
            __m256i within
                = _mm256_setr_epi32(0, 0x04040404, 0x08080808, 0x0C0C0C0C, 0, 0x04040404, 0x08080808, 0x0C0C0C0C);
            return _mm256_shuffle_epi8(v, _mm256_add_epi32(Set32(pattern), within));
        }

        // Eight texels of a row.
        static V LoadRow(uint32_t const* row) { return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(row)); }
        // Lane i of the result is lane at[i] of v.
        static V Permute32(V v, V at) { return _mm256_permutevar8x32_epi32(v, at); }

        // The left and right texels of pairs a (pixels 0, 1, 4, 5) and b
        // (pixels 2, 3, 6, 7), each in pixel order.
        static void SplitPairs(V a, V b, V& left, V& right)
        {
            left = _mm256_castps_si256(
                _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
            right = _mm256_castps_si256(
                _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
        }

        // The texels at each lane's index and the one after it (texel[0],
        // texel[1]), and the two a pitch further on (texel[2], texel[3]),
        // gathered from wherever they lie. Each pixel's two texels side by
        // side are one 64-bit load: pixels 0, 1, 4, 5 in one gather and 2, 3,
        // 6, 7 in the other, so that splitting the pairs puts the pixels back
        // in order.
        static void GatherPairs(uint32_t const* pixels, int32_t pitch, V at, V (&texel)[4])
        {
            __m256i order = _mm256_permutevar8x32_epi32(at, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
            __m128i first = _mm256_castsi256_si128(order);
            __m128i second = _mm256_extracti128_si256(order, 1);
            __m128i down = _mm_set1_epi32(pitch);
            auto const* base = reinterpret_cast<long long const*>(pixels);
            SplitPairs(
                _mm256_i32gather_epi64(base, first, 4), _mm256_i32gather_epi64(base, second, 4), texel[0], texel[1]);
            SplitPairs(_mm256_i32gather_epi64(base, _mm_add_epi32(first, down), 4),
                _mm256_i32gather_epi64(base, _mm_add_epi32(second, down), 4), texel[2], texel[3]);
        }

        // Eight surface pixels of F at a row, one to a 32-bit lane.
        template <typename F>
        static V LoadPixels(typename F::Pixel const* row, Mask)
        {
            if constexpr (F::kSixteenBit)
                return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(row)));
            else
                return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(row));
        }

        // The pixels stored at a row, the uncovered ones as they were (d).
        template <typename F>
        static void StorePixels(typename F::Pixel* row, V pixels, V d, Mask uncovered)
        {
            pixels = _mm256_blendv_epi8(pixels, d, uncovered);
            if constexpr (F::kSixteenBit) {
                // The low 16 bits gathered within each half, then the halves' first quarters together.
                __m256i low = _mm256_shuffle_epi8(pixels,
                    _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4, 5, 8, 9, 12, 13,
                        -1, -1, -1, -1, -1, -1, -1, -1));
                __m256i packed = _mm256_permute4x64_epi64(low, _MM_SHUFFLE(3, 1, 2, 0));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm256_castsi256_si128(packed));
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), pixels);
            }
        }
    };
}

}

#include "engine/graphics/display/RotatedRowsVector.h"

namespace Engine::SurfaceFormat {

RotatedBlockSet const& Avx2RotatedBlocks()
{
    return kRotatedBlockSet<Avx2Lanes>;
}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
