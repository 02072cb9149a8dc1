#include "platform/PresenterRows.h"

#include <immintrin.h>

// The conversion rows on AVX2: sixteen pixels a step. Only the code below the
// target switch is built for AVX2, and it runs only where the processor has
// it (PresenterRows.cpp asks).

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace plat::PresenterRows {

namespace {
    struct Avx2Lanes {
        using V = __m256i;
        static constexpr int kPixels = 16;

        static V Load(void const* p) { return _mm256_loadu_si256(static_cast<__m256i const*>(p)); }
        // A register into memory on a register's boundary, past the caches.
        static void Stream(uint32_t* p, V v) { _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v); }
        static V Set16(int x) { return _mm256_set1_epi16(static_cast<short>(x)); }
        static V And(V a, V b) { return _mm256_and_si256(a, b); }
        static V Or(V a, V b) { return _mm256_or_si256(a, b); }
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
        // The unpacks work within each 128-bit half (pixels 0-3 and 8-11,
        // then 4-7 and 12-15); the permutes put them back in order.
        static void StoreInterleaved(uint32_t* dest, V low, V high)
        {
            V first = _mm256_unpacklo_epi16(low, high);
            V second = _mm256_unpackhi_epi16(low, high);
            Stream(dest, _mm256_permute2x128_si256(first, second, 0x20));
            Stream(dest + 8, _mm256_permute2x128_si256(first, second, 0x31));
        }
    };
}

}

#include "platform/PresenterRowsVector.h"

namespace plat::PresenterRows {

Converters const& Avx2Converters()
{
    return kVectorConverters<Avx2Lanes>;
}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
