/*
 * Turns rows of 16-bit pixels into opaque 32-bit ones, or copies 32-bit rows, one pixel at a time
 * or in SSE2 blocks. The lanes here plug into the templates of PresenterRowsVector.h, which fall
 * back on the plain rows for a row's unaligned start and leftover end. The first request for the
 * vector forms asks the processor about AVX2 and keeps the answer.
 */
#include "platform/PresenterRows.h"

#include <emmintrin.h>

#include <cstring>

// The plain conversion, the SSE2 lanes (eight pixels a step) for the vector
// rows, and the choice of the widest form the processor runs.

namespace plat::PresenterRows {

Converters const& Avx2Converters();

namespace {
    constexpr uint32_t kOpaque = 0xFF000000u;

    void Plain565(uint32_t* dest, uint16_t const* src, int count)
    {
        for (int i = 0; i < count; ++i) {
            uint32_t p = src[i];
            uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            // For example 0x8410 splits into 16, 32, 16, which widen to 0x84, 0x82, 0x84 and give
            // 0xFF848284.
            dest[i] = kOpaque | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
        }
    }

    void Plain555(uint32_t* dest, uint16_t const* src, int count)
    {
        for (int i = 0; i < count; ++i) {
            uint32_t p = src[i];
            // Red needs the mask here, as bit 15 lies above it and must not leak in.
            uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
            dest[i] = kOpaque | ((r << 3) | (r >> 2)) << 16 | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
        }
    }

    void PlainCopy(uint32_t* dest, uint32_t const* src, int count)
    {
        std::memcpy(dest, src, static_cast<size_t>(count) * 4);
    }

    struct Sse2Lanes {
        using V = __m128i;
        static constexpr int kPixels = 8;

        // Unaligned load: the rows align only dest, so src may start anywhere.
        static V Load(void const* p) { return _mm_loadu_si128(static_cast<__m128i const*>(p)); }
        // A register into memory on a register's boundary, past the caches.
        static void Stream(uint32_t* p, V v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }
        static V Set16(int x) { return _mm_set1_epi16(static_cast<short>(x)); }
        static V And(V a, V b) { return _mm_and_si128(a, b); }
        static V Or(V a, V b) { return _mm_or_si128(a, b); }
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
        // Each low half goes first in memory, so green-blue lands below opaque-red. dest must be
        // 16-byte aligned, which the streaming stores require.
        static void StoreInterleaved(uint32_t* dest, V low, V high)
        {
            Stream(dest, _mm_unpacklo_epi16(low, high));
            Stream(dest + 4, _mm_unpackhi_epi16(low, high));
        }
    };

    Converters const kPlain{ Plain565, Plain555, PlainCopy };
}

Converters const& Plain()
{
    return kPlain;
}

}

#include "platform/PresenterRowsVector.h"

namespace plat::PresenterRows {

std::vector<NamedConverters> const& VectorForms()
{
    static std::vector<NamedConverters> const forms = [] {
        // This entry is unconditional, so the list is never empty and Fast may take its last
        // element.
        std::vector<NamedConverters> found{ { "sse2", &kVectorConverters<Sse2Lanes> } };
        if (__builtin_cpu_supports("avx2"))
            found.push_back({ "avx2", &Avx2Converters() });
        return found;
    }();
    return forms;
}

void FinishRows()
{
    _mm_sfence();
}

Converters const& Fast()
{
    static Converters const& fastest = *VectorForms().back().m_Converters;
    return fastest;
}

}
