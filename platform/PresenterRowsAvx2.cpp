#include "platform/PresenterRows.h"

#include <immintrin.h>

// The conversion rows on AVX2: sixteen pixels a step. Only the code below the
// target switch is built for AVX2, and it runs only where the processor has
// it (PresenterRows.cpp asks). The remainder of a row goes to the plain form.

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace plat::PresenterRows {

namespace {
    template <bool Is565>
    void Widen16(uint32_t* dest, __m256i p)
    {
        __m256i const f8 = _mm256_set1_epi16(0xF8);
        __m256i const seven = _mm256_set1_epi16(0x07);
        __m256i red, green;
        if (Is565) {
            red = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), f8), _mm256_srli_epi16(p, 13));
            green = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 3), _mm256_set1_epi16(0xFC)),
                _mm256_and_si256(_mm256_srli_epi16(p, 9), _mm256_set1_epi16(0x03)));
        } else {
            red = _mm256_or_si256(
                _mm256_and_si256(_mm256_srli_epi16(p, 7), f8), _mm256_and_si256(_mm256_srli_epi16(p, 12), seven));
            green = _mm256_or_si256(
                _mm256_and_si256(_mm256_srli_epi16(p, 2), f8), _mm256_and_si256(_mm256_srli_epi16(p, 7), seven));
        }
        __m256i blue = _mm256_or_si256(
            _mm256_and_si256(_mm256_slli_epi16(p, 3), f8), _mm256_and_si256(_mm256_srli_epi16(p, 2), seven));
        __m256i low = _mm256_or_si256(_mm256_slli_epi16(green, 8), blue);
        __m256i high = _mm256_or_si256(red, _mm256_set1_epi16(static_cast<short>(0xFF00)));
        // The unpacks work within each 128-bit half: pixels 0-3 and 8-11, then
        // 4-7 and 12-15; the permutes put them back in order.
        __m256i first = _mm256_unpacklo_epi16(low, high);
        __m256i second = _mm256_unpackhi_epi16(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + 8), _mm256_permute2x128_si256(first, second, 0x31));
    }

    template <bool Is565>
    void Avx2Row(uint32_t* dest, uint16_t const* src, int count)
    {
        int i = 0;
        for (; i + 16 <= count; i += 16)
            Widen16<Is565>(dest + i, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(src + i)));
        if (i < count)
            (Is565 ? Plain().m_From565 : Plain().m_From555)(dest + i, src + i, count - i);
    }

    Converters const kAvx2{ Avx2Row<true>, Avx2Row<false> };
}

Converters const& Avx2Converters()
{
    return kAvx2;
}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
