#include "platform/PresenterRows.h"

#include <emmintrin.h>

// The plain conversion, the SSE2 form (eight pixels a step) and the choice of
// the widest form the processor runs.

namespace plat::PresenterRows {

Converters const& Avx2Converters();

namespace {
    constexpr uint32_t kOpaque = 0xFF000000u;

    void Plain565(uint32_t* dest, uint16_t const* src, int count)
    {
        for (int i = 0; i < count; ++i) {
            uint32_t p = src[i];
            uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
            dest[i] = kOpaque | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
        }
    }

    void Plain555(uint32_t* dest, uint16_t const* src, int count)
    {
        for (int i = 0; i < count; ++i) {
            uint32_t p = src[i];
            uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
            dest[i] = kOpaque | ((r << 3) | (r >> 2)) << 16 | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
        }
    }

    // Eight pixels in 16-bit lanes to their red byte (with the opaque top
    // byte above it) and their green-blue pair, interleaved into two
    // registers of four 32-bit pixels.
    template <bool Is565>
    void Widen8(uint32_t* dest, __m128i p)
    {
        __m128i const f8 = _mm_set1_epi16(0xF8);
        __m128i const seven = _mm_set1_epi16(0x07);
        __m128i red, green;
        if (Is565) {
            red = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), f8), _mm_srli_epi16(p, 13));
            green = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), _mm_set1_epi16(0xFC)),
                _mm_and_si128(_mm_srli_epi16(p, 9), _mm_set1_epi16(0x03)));
        } else {
            red = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 7), f8), _mm_and_si128(_mm_srli_epi16(p, 12), seven));
            green = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 2), f8), _mm_and_si128(_mm_srli_epi16(p, 7), seven));
        }
        __m128i blue
            = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), f8), _mm_and_si128(_mm_srli_epi16(p, 2), seven));
        __m128i low = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
        __m128i high = _mm_or_si128(red, _mm_set1_epi16(static_cast<short>(0xFF00)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_unpacklo_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 4), _mm_unpackhi_epi16(low, high));
    }

    template <bool Is565>
    void Sse2Row(uint32_t* dest, uint16_t const* src, int count)
    {
        int i = 0;
        for (; i + 8 <= count; i += 8)
            Widen8<Is565>(dest + i, _mm_loadu_si128(reinterpret_cast<__m128i const*>(src + i)));
        if (i < count)
            (Is565 ? Plain565 : Plain555)(dest + i, src + i, count - i);
    }

    Converters const kPlain{ Plain565, Plain555 };
    Converters const kSse2{ Sse2Row<true>, Sse2Row<false> };
}

Converters const& Plain()
{
    return kPlain;
}

std::vector<NamedConverters> const& VectorForms()
{
    static std::vector<NamedConverters> const forms = [] {
        std::vector<NamedConverters> found{ { "sse2", &kSse2 } };
        if (__builtin_cpu_supports("avx2"))
            found.push_back({ "avx2", &Avx2Converters() });
        return found;
    }();
    return forms;
}

Converters const& Fast()
{
    static Converters const& fastest = *VectorForms().back().m_Converters;
    return fastest;
}

}
