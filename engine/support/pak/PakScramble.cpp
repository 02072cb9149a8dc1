#include "engine/support/pak/PakScramble.h"

#include "engine/support/pak/PakFormat.h"

#include <cstring>

#include <immintrin.h>

namespace {

// The blocks below load unaligned: the entry's place in the archive has any
// alignment. They store unaligned too, as the caller's buffer has any, except
// from PakDescrambleStreamingLength() bytes on, where they stream past the
// caches: such stores need a target aligned to 32 bytes, so the bytes before
// the first 32-byte boundary are unscrambled one at a time.
__attribute__((target("avx2"))) size_t DescrambleWide(uint8_t* target, uint8_t const* source, size_t length)
{
    __m256i key = _mm256_set1_epi8(static_cast<char>(kPakScrambleByte));
    bool const stream = length >= PakDescrambleStreamingLength();
    size_t i = 0;
    if (stream) {
        i = (32 - reinterpret_cast<uintptr_t>(target) % 32) % 32;
        PakDescramblePlain(target, source, i);
    }
    for (; i + 128 <= length; i += 128) {
        __m256i block[4];
        for (int k = 0; k < 4; ++k)
            block[k] = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(source + i + 32 * k)), key);
        for (int k = 0; k < 4; ++k) {
            auto* place = reinterpret_cast<__m256i*>(target + i + 32 * k);
            if (stream)
                _mm256_stream_si256(place, block[k]);
            else
                _mm256_storeu_si256(place, block[k]);
        }
    }
    // Later stores and the caller's reads see the streamed bytes.
    if (stream)
        _mm_sfence();
    for (; i + 32 <= length; i += 32) {
        __m256i block = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(source + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_xor_si256(block, key));
    }
    return i;
}

bool HasAvx2()
{
    static bool const has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}

}

size_t PakDescrambleStreamingLength()
{
    // 8 MiB, the last-level cache of the machines the game is measured on: a
    // target that large cannot stay in it, so neither the rest of the read nor
    // the caller finds its lines there, and reading them in ahead of each store
    // only costs memory traffic. Below it the caller uses what stayed cached,
    // and streaming wins nothing measurable at 4 MiB. A fixed length, as the C
    // library's figure for the cache comes from the processor's own report,
    // which under a virtual machine can be the host's (64 MiB where 8 MiB is
    // there).
    return 8 << 20;
}

void PakDescramble(uint8_t* target, uint8_t const* source, size_t length)
{
    size_t i = HasAvx2() ? DescrambleWide(target, source, length) : 0;
    __m128i key = _mm_set1_epi8(static_cast<char>(kPakScrambleByte));
    for (; i + 16 <= length; i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_xor_si128(block, key));
    }
    // The last bytes as one word, when there are enough for one.
    if (length - i >= 8) {
        uint64_t word;
        std::memcpy(&word, source + i, 8);
        word ^= 0x0101010101010101ull * kPakScrambleByte;
        std::memcpy(target + i, &word, 8);
        i += 8;
    }
    PakDescramblePlain(target + i, source + i, length - i);
}

void PakDescramblePlain(uint8_t* target, uint8_t const* source, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        target[i] = source[i] ^ kPakScrambleByte;
}
