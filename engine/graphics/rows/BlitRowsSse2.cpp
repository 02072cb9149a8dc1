#include "engine/graphics/rows/BlitRows.h"

#include <emmintrin.h>

// The row kernels on SSE2, which every x86-64 processor has: four pixels to a
// register.

namespace Engine::BlitRows {

namespace {
    struct Sse2Lanes {
        using V = __m128i;
        static constexpr int kPixels = 4;
        // Whether lanes can be moved by index (Permute32).
        static constexpr bool kPermutes = false;

        static V Load(uint32_t const* p) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p)); }
        static void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
        // The first count pixels (1..3); the others read as 0 and are not written.
        static V LoadPart(uint32_t const* p, int count)
        {
            if (count == 1)
                return _mm_cvtsi32_si128(static_cast<int>(p[0]));
            V firstTwo = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(p));
            return count == 2 ? firstTwo : _mm_unpacklo_epi64(firstTwo, _mm_cvtsi32_si128(static_cast<int>(p[2])));
        }
        static void StorePart(uint32_t* p, V v, int count)
        {
            if (count == 1) {
                p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
                return;
            }
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
            if (count == 3)
                p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(v, v)));
        }
        static V Zero() { return _mm_setzero_si128(); }
        static V Set32(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
        static V Set16(uint32_t x) { return _mm_set1_epi16(static_cast<short>(x)); }
        // The 16-bit lanes of a widened pixel, the same for every pixel.
        static V Pixel16(int blue, int green, int red, int alpha)
        {
            return _mm_set_epi16(short(alpha), short(red), short(green), short(blue), short(alpha), short(red),
                short(green), short(blue));
        }

        static V And(V a, V b) { return _mm_and_si128(a, b); }
        static V Or(V a, V b) { return _mm_or_si128(a, b); }
        // ~a & b.
        static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
        static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
        static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
        static V MulLow16(V a, V b) { return _mm_mullo_epi16(a, b); }
        static V MulHigh16(V a, V b) { return _mm_mulhi_epu16(a, b); }
        static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
        static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
        static V AddSaturated8(V a, V b) { return _mm_adds_epu8(a, b); }
        static V SubSaturated8(V a, V b) { return _mm_subs_epu8(a, b); }
        static V Sub8(V a, V b) { return _mm_sub_epi8(a, b); }
        static V Min8(V a, V b) { return _mm_min_epu8(a, b); }
        template <int N>
        static V ShiftRight16(V v)
        {
            return _mm_srli_epi16(v, N);
        }
        template <int N>
        static V ShiftLeft16(V v)
        {
            return _mm_slli_epi16(v, N);
        }
        template <int N>
        static V ShiftRight32(V v)
        {
            return _mm_srli_epi32(v, N);
        }
        template <int N>
        static V ShiftLeft32(V v)
        {
            return _mm_slli_epi32(v, N);
        }
        static V Equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }

        static V WidenLow(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
        static V WidenHigh(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
        static V Narrow(V low, V high) { return _mm_packus_epi16(low, high); }
        // Each widened pixel's alpha in its four lanes.
        static V SpreadAlpha16(V wide)
        {
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        }
        // Each packed pixel's alpha in both 16-bit halves of its 32 bits.
        static V SpreadAlpha32(V pixels)
        {
            V alpha = _mm_srli_epi32(pixels, 24);
            return _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        }
        // One value per pixel (below 32768) spread into the four lanes of the
        // widened pixels, in the order of WidenLow and WidenHigh.
        static void Spread32(V values, V& low, V& high)
        {
            V pairs = _mm_unpacklo_epi16(_mm_packs_epi32(values, values), _mm_packs_epi32(values, values));
            low = _mm_unpacklo_epi32(pairs, pairs);
            high = _mm_unpackhi_epi32(pairs, pairs);
        }

        static V Select(V mask, V ifSet, V ifClear)
        {
            return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
        }
        // The lanes of each widened pixel named by Lanes (1 blue, 2 green,
        // 4 red, 8 alpha) from b, the others from a.
        template <int Lanes>
        static V Blend16(V a, V b)
        {
            V mask = Pixel16(Lanes & 1 ? -1 : 0, Lanes & 2 ? -1 : 0, Lanes & 4 ? -1 : 0, Lanes & 8 ? -1 : 0);
            return Select(mask, b, a);
        }
        static bool All(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
        // Whether every bit of mask is set, or clear, in v.
        static bool AllSet(V v, V mask) { return All(_mm_cmpeq_epi32(_mm_and_si128(v, mask), mask)); }
        static bool AllClear(V v, V mask) { return All(_mm_cmpeq_epi32(_mm_and_si128(v, mask), _mm_setzero_si128())); }
        // Whether some bits of mask are set in v and some clear.
        static bool SomeSetSomeClear(V v, V mask) { return !AllSet(v, mask) && !AllClear(v, mask); }

        // numerator / denominator rounded down, for 32-bit lanes below 2^23:
        // the correctly rounded float quotient never reaches the next integer.
        static V Quotient32(V numerator, V denominator)
        {
            return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(numerator), _mm_cvtepi32_ps(denominator)));
        }
    };
}

}

#include "engine/graphics/rows/BlitRowsVector.h"

namespace Engine::BlitRows {

Kernels const& Sse2Kernels()
{
    return VectorRows<Sse2Lanes>::kKernels;
}

}
