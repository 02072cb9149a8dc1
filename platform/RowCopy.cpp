#include "platform/RowCopy.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {
    // The shortest row the string move takes: 512 pixels of 32 bits, 1024
    // of 16.
    constexpr size_t kStringMoveBytes = 2048;
}

void CopyRowBytes(void* dest, void const* source, size_t count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // A long row, a full-screen picture's, is moved by the processor's own
    // string move, eight bytes a step, and its last eight bytes again
    // unaligned. The string move may write whole cache lines without reading
    // them in first, which the vector stores below cannot: on the machines
    // measured, a frame of full-screen copies took 2 to 5 per cent less
    // with it.
    if (count >= kStringMoveBytes) {
        void* to = dest;
        void const* from = source;
        size_t words = count / 8;
        asm volatile("rep movsq" : "+D"(to), "+S"(from), "+c"(words) : : "memory");
        std::memcpy(static_cast<uint8_t*>(dest) + count - 8, static_cast<uint8_t const*>(source) + count - 8, 8);
        return;
    }
#endif
#if defined(__SSE2__)
    if (count >= 16) {
        auto* to = static_cast<uint8_t*>(dest);
        auto const* from = static_cast<uint8_t const*>(source);
        auto move = [&](size_t at, bool aligned) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at));
            if (aligned)
                _mm_store_si128(reinterpret_cast<__m128i*>(to + at), bytes);
            else
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), bytes);
        };
        // The first 16 bytes unaligned, then aligned stores from the next
        // 16-byte boundary, the last 16 bytes again unaligned: the ends
        // overlap instead of being copied byte by byte.
        move(0, false);
        size_t at = 16 - (reinterpret_cast<uintptr_t>(to) & 15);
        for (; at + 64 <= count; at += 64) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at));
            __m128i b = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at + 16));
            __m128i c = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at + 32));
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at + 48));
            _mm_store_si128(reinterpret_cast<__m128i*>(to + at), a);
            _mm_store_si128(reinterpret_cast<__m128i*>(to + at + 16), b);
            _mm_store_si128(reinterpret_cast<__m128i*>(to + at + 32), c);
            _mm_store_si128(reinterpret_cast<__m128i*>(to + at + 48), d);
        }
        for (; at + 16 <= count; at += 16)
            move(at, true);
        move(count - 16, false);
        return;
    }
#endif
    std::memcpy(dest, source, count);
}

}
