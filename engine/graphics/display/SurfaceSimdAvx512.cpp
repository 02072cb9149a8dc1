#include "engine/graphics/display/RotatedBlocks.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The rotated rows' blocks on AVX-512 (the F, BW and VL sets): sixteen pixels
// to a register. Built and chosen as the AVX2 form is (see
// SurfaceSimdAvx2.cpp). Comparisons give lane masks, which also leave the
// lanes of uncovered pixels out of the loads and stores of the surface; so the
// last pixels of a run, fewer than sixteen, are one more block whose lanes
// past the run's end are left out of every load, the gathers of its texels
// among them.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl")
#endif

namespace Engine::SurfaceFormat {

namespace {
    struct Avx512Lanes {
        using V = __m512i;
        using Mask = __mmask16;
        static constexpr int kPixels = 16;
        // Whether the walk draws a run's last pixels, fewer than a block, in
        // a block of their own, its other lanes masked out of every load and
        // store (without masks, in the block that ends with the run).
        static constexpr bool kPartBlocks = true;

        // Operations on 32-bit lanes are written in their zero-masking form
        // with every lane chosen: the same instructions, without the undefined
        // register that GCC 12's plain forms warn about.
        static constexpr __mmask16 kEvery = 0xFFFF;

        static V Zero() { return _mm512_setzero_si512(); }
        static V Set32(uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
        // Lane i holds i.
        static V Iota() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
        static V And(V a, V b) { return _mm512_and_si512(a, b); }
        static V Or(V a, V b) { return _mm512_or_si512(a, b); }
        static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
        static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
        static V MulLow16(V a, V b) { return _mm512_mullo_epi16(a, b); }
        static V MulHigh16(V a, V b) { return _mm512_mulhi_epu16(a, b); }
        // Each lane's two signed 16-bit products, summed.
        static V MulAdd16(V a, V b) { return _mm512_madd_epi16(a, b); }
        static V Add32(V a, V b) { return _mm512_add_epi32(a, b); }
        static V Sub32(V a, V b) { return _mm512_sub_epi32(a, b); }
        static V MulLow32(V a, V b) { return _mm512_mullo_epi32(a, b); }
        static V ShiftRight16(V v, int n)
        {
            return _mm512_maskz_srli_epi16(~__mmask32(0), v, static_cast<unsigned>(n));
        }
        static V ShiftRight32(V v, int n) { return _mm512_maskz_srli_epi32(kEvery, v, static_cast<unsigned>(n)); }
        static V ShiftRightSigned32(V v, int n) { return _mm512_maskz_srai_epi32(kEvery, v, static_cast<unsigned>(n)); }
        static V ShiftLeft32(V v, int n) { return _mm512_maskz_slli_epi32(kEvery, v, static_cast<unsigned>(n)); }
        static Mask Equal32(V a, V b) { return _mm512_cmpeq_epi32_mask(a, b); }
        static Mask Greater32(V a, V b) { return _mm512_cmpgt_epi32_mask(a, b); }
        // The even 16-bit words of a and the odd ones of b.
        static V OddWords(V a, V b) { return _mm512_mask_blend_epi16(0xAAAAAAAA, a, b); }
        static V Select(Mask mask, V ifSet, V ifClear) { return _mm512_mask_blend_epi32(mask, ifClear, ifSet); }
        static bool All(Mask mask) { return mask == kEvery; }
        // The first count lanes (1 .. 15).
        static Mask PartMask(int count) { return static_cast<Mask>((1u << count) - 1); }
        // a | ~b.
        static Mask OrNot(Mask a, Mask b) { return static_cast<Mask>(a | ~b); }

        // Each lane's bytes picked from its own by the bytes of pattern, the
        // lowest first: 0 .. 3 picks that byte, 0x80 gives 0.
        static V PickBytes(V v, uint32_t pattern)
        {
            V within = _mm512_setr_epi32(0, 0x04040404, 0x08080808, 0x0C0C0C0C, 0, 0x04040404, 0x08080808, 0x0C0C0C0C,
                0, 0x04040404, 0x08080808, 0x0C0C0C0C, 0, 0x04040404, 0x08080808, 0x0C0C0C0C);
            return _mm512_shuffle_epi8(v, _mm512_add_epi32(Set32(pattern), within));
        }

        // Sixteen texels of a row.
        static V LoadRow(uint32_t const* row) { return _mm512_loadu_si512(row); }
        // Lane i of the result is lane at[i] of v.
        static V Permute32(V v, V at) { return _mm512_maskz_permutexvar_epi32(kEvery, at, v); }

        // The pairs of texels at eight indices, in the lanes wanted.
        static V GatherEight(uint32_t const* pixels, __m256i at, __mmask8 wanted)
        {
            return _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), wanted, at, pixels, 4);
        }

        // The texels at each lane's index and the one after it (texel[0],
        // texel[1]), and the two a pitch further on (texel[2], texel[3]), for
        // the lanes wanted, gathered from wherever they lie; the others are
        // 0 and read nothing. Each pixel's two texels side by side are one
        // 64-bit load, pixels 0-7 in one gather and 8-15 in the other; the
        // pairs' even and odd words are then the left and right texels.
        static void GatherPairs(uint32_t const* pixels, int32_t pitch, V at, V (&texel)[4], Mask wanted = kEvery)
        {
            __m256i first = _mm512_maskz_extracti64x4_epi64(0xFF, at, 0);
            __m256i second = _mm512_maskz_extracti64x4_epi64(0xFF, at, 1);
            __m256i down = _mm256_set1_epi32(pitch);
            auto low = static_cast<__mmask8>(wanted), high = static_cast<__mmask8>(wanted >> 8);
            V even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
            V odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
            V top[2] = { GatherEight(pixels, first, low), GatherEight(pixels, second, high) };
            V bottom[2] = { GatherEight(pixels, _mm256_add_epi32(first, down), low),
                GatherEight(pixels, _mm256_add_epi32(second, down), high) };
            texel[0] = _mm512_permutex2var_epi32(top[0], even, top[1]);
            texel[1] = _mm512_permutex2var_epi32(top[0], odd, top[1]);
            texel[2] = _mm512_permutex2var_epi32(bottom[0], even, bottom[1]);
            texel[3] = _mm512_permutex2var_epi32(bottom[0], odd, bottom[1]);
        }

        // Sixteen surface pixels of F at a row, one to a 32-bit lane; the
        // uncovered ones are not read.
        template <typename F>
        static V LoadPixels(typename F::Pixel const* row, Mask uncovered)
        {
            auto covered = static_cast<Mask>(~uncovered);
            if constexpr (F::kSixteenBit)
                return _mm512_maskz_cvtepu16_epi32(kEvery, _mm256_maskz_loadu_epi16(covered, row));
            else
                return _mm512_maskz_loadu_epi32(covered, row);
        }

        // The covered pixels stored at a row; the others are not written.
        template <typename F>
        static void StorePixels(typename F::Pixel* row, V pixels, V, Mask uncovered)
        {
            auto covered = static_cast<Mask>(~uncovered);
            if constexpr (F::kSixteenBit)
                _mm256_mask_storeu_epi16(row, covered, _mm512_maskz_cvtepi32_epi16(kEvery, pixels));
            else
                _mm512_mask_storeu_epi32(row, covered, pixels);
        }
    };
}

}

#include "engine/graphics/display/RotatedRowsVector.h"

namespace Engine::SurfaceFormat {

RotatedBlockSet const& Avx512RotatedBlocks()
{
    return kRotatedBlockSet<Avx512Lanes>;
}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
