/*
 * Blends, fills, adds, copies and samples one row of surface pixels per call, for the pixel
 * formats instantiated at the bottom. A row function keeps an index of the pixels done: the widest
 * loop the processor supports moves it on first, the SSE2 loop continues from there, and the plain
 * form gets the pointers and count that remain, so a build without vector support passes it the
 * whole row. The rotated rows work differently: a list of complete row forms is built once per
 * format, narrowest first, and the calls go through its last entry. Nothing is shared between
 * calls except those lists and the cached processor checks.
 */
#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/RotatedBlocks.h"
#include "engine/graphics/display/SurfaceFill.h"
#include "engine/graphics/display/SurfaceRows.h"

#include "platform/RowCopy.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Needs the GNU-style compiler because the wide functions are compiled for AVX2 one by one through
// the target attribute, while the rest keeps the build's baseline. Having this macro defined says
// only that the code exists; HasAvx2 decides at run time whether it may be called.
#define FLOEWARD_AVX2 1
#endif

// The vector forms of the hottest surface rows, four 32-bit or eight 16-bit
// pixels at a time; the pixels left over take the plain forms. Each gives the
// plain form's pixels exactly: the blends are done per channel in 16-bit
// lanes, which the plain forms' masked products equal because no product
// there reaches into the neighbouring channel (the surface tests check both
// forms against each other on random pixels). Where the processor has AVX2,
// the 32-bit rows take eight pixels and the 16-bit copy sixteen at a time in
// 256-bit registers first, with the same lane arithmetic in each 128-bit
// half. The rotated rows take eight pixels (AVX2) or sixteen (AVX-512) at a
// time, one pixel to a 32-bit lane, in files of their own
// (SurfaceSimdAvx2.cpp, SurfaceSimdAvx512.cpp); the pixels those leave go one
// by one in SSE2 lanes here.

namespace Engine::SurfaceFormat {

#if defined(__SSE2__)
namespace {
    // 256 - alpha of four words, each repeated in the four 16-bit lanes of its pixel: low two pixels, high two.
    inline void InverseAlphaLanes(__m128i words, __m128i& low, __m128i& high)
    {
        // The result lies between 1 (alpha 255) and 256 (alpha 0), so it fits the low half of the
        // 32-bit lane and can be copied to the upper half. Alpha 0x40 gives 0xC0, then 0x00C000C0,
        // and unpacking the register with itself doubles that to the four lanes of one pixel.
        __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(words, 24));
        inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
        low = _mm_unpacklo_epi32(inverse, inverse);
        high = _mm_unpackhi_epi32(inverse, inverse);
    }

    // The red, green and blue bytes of four 32-bit pixels scaled by the lanes, >> 8; top byte 0.
    inline __m128i ScaleChannels(__m128i pixels, __m128i low, __m128i high)
    {
        __m128i zero = _mm_setzero_si128();
        // Clearing the top byte here is what makes the result's top byte 0, so a caller can add a
        // whole source word, its alpha included, without mixing in the destination's old top byte.
        pixels = _mm_and_si128(pixels, _mm_set1_epi32(0x00FFFFFF));
        // The largest product is 255 x 256 = 65280, which still fits an unsigned 16-bit lane.
        // After the shift a lane is at most 255, so the pack below narrows without saturating, and
        // a weight of 256 returns the channel unchanged.
        __m128i a = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), low), 8);
        __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), high), 8);
        return _mm_packus_epi16(a, b);
    }

    // The low 16 bits of eight words, as eight 16-bit lanes.
    inline __m128i LowHalves(uint32_t const* words)
    {
        __m128i a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words));
        __m128i b = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + 4));
        // The pack to 16 bits treats its input as signed and saturates, so the low half is
        // sign-extended first. A pixel of 0xF800 left as 0x0000F800 would come out as 0x7FFF;
        // extended to 0xFFFFF800 it packs to 0xF800.
        a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
        b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
        return _mm_packs_epi32(a, b);
    }

    // 256 minus the alpha of eight words, scaled by the colour's alpha
    // (a x ca / 255, the exact multiply-high for products up to 255 x 255)
    // unless it is 255, as eight 16-bit lanes.
    inline __m128i InverseLanes(uint32_t const* words, uint32_t colorAlpha)
    {
        __m128i inverse[2];
        for (int half = 0; half < 2; ++half) {
            __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(words + 4 * half)), 24);
            // With a colour alpha of 255 the scaling would return the alpha itself, so it is
            // skipped. Otherwise alpha 128 with colour alpha 128 gives 16384, whose multiply-high
            // and shift give 64, and the inverse is 192. The colour alpha must not exceed 255, or
            // the product could overflow its 16 bits.
            if (colorAlpha != 255) {
                __m128i scaled = _mm_mullo_epi16(alpha, _mm_set1_epi32(static_cast<int>(colorAlpha)));
                alpha = _mm_srli_epi16(_mm_mulhi_epu16(scaled, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
            }
            inverse[half] = _mm_sub_epi32(_mm_set1_epi32(256), alpha);
        }
        // The values are 1 to 256, well inside the signed 16-bit range, so this pack cannot
        // saturate.
        return _mm_packs_epi32(inverse[0], inverse[1]);
    }

    // The channel fields of eight 16-bit pixels, and back.
    template <typename F>
    struct Fields {
        // Indexed by the RED to BLUE constants. Each lane holds its field shifted down to bit 0,
        // which leaves the high bits of the lane free for products.
        __m128i m_Field[3];

        explicit Fields(__m128i pixels)
        {
            for (int c = RED; c <= BLUE; ++c)
                m_Field[c] = _mm_and_si128(_mm_srli_epi16(pixels, static_cast<int>(F::kShift[c])),
                    _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c])));
        }

        __m128i Pack() const
        {
            // Blue goes in unshifted, so a format used here must have its blue field at bit 0.
            // Nothing is masked while packing: a field that has grown past its width would spill
            // into its neighbour, so callers clamp, mask or bound the fields first.
            __m128i pixels = m_Field[BLUE];
            pixels = _mm_or_si128(pixels, _mm_slli_epi16(m_Field[GREEN], static_cast<int>(F::kShift[GREEN])));
            return _mm_or_si128(pixels, _mm_slli_epi16(m_Field[RED], static_cast<int>(F::kShift[RED])));
        }
    };

    // Runs block(dest, words) on every eight pixels of a 16-bit row and
    // returns how many it did. The last four to seven go through eight on the
    // stack, the words after them 0, and only they are copied back: the box
    // edges' and pictures' short rows take the vector form too, which gives
    // the plain form's pixels. Fewer are left to the plain form, which is
    // quicker for them than the copies.
    template <typename Pixel, typename Block>
    inline int InBlocksOfEight(Pixel* dest, uint32_t const* words, int count, Block&& block)
    {
        // The returned index is where the caller's plain form starts. With 13 pixels one block
        // runs in place, five go through the stack copy and 13 is returned; with 11 the result is
        // 8 and three are left over.
        int i = 0;
        for (; i + 8 <= count; i += 8)
            block(dest + i, words + i);
        if (count - i >= 4) {
            // The block loads and stores eight pixels whatever the count, so running it directly
            // on a short tail would read and write past the end of the row. This works only for
            // blocks that treat each pixel independently of its neighbours.
            Pixel pixels[8] = {};
            uint32_t padded[8] = {};
            std::copy(dest + i, dest + count, pixels);
            std::copy(words + i, words + count, padded);
            block(pixels, padded);
            std::copy(pixels, pixels + (count - i), dest + i);
            i = count;
        }
        return i;
    }
}
#endif

#if defined(FLOEWARD_AVX2)
namespace {
    bool HasAvx2()
    {
        // The check runs once, on the first call, and the answer is kept. The comma expression
        // makes sure the compiler's processor data is initialised before it is queried.
        static bool const has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
        return has;
    }

    // ScaleChannels on eight 32-bit pixels, the lanes made as InverseAlphaLanes makes them.
    __attribute__((target("avx2"))) inline __m256i ScaleChannelsWide(__m256i pixels, __m256i low, __m256i high)
    {
        // The 256-bit unpack and pack both work within each 128-bit half: low carries pixels 0, 1,
        // 4 and 5, high carries 2, 3, 6 and 7. The pack undoes the split in the same pattern, so
        // the pixels come out in order with no permute.
        __m256i zero = _mm256_setzero_si256();
        pixels = _mm256_and_si256(pixels, _mm256_set1_epi32(0x00FFFFFF));
        __m256i a = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), low), 8);
        __m256i b = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), high), 8);
        return _mm256_packus_epi16(a, b);
    }

    // The rows below blend whole blocks of eight pixels and return how many they did.
    __attribute__((target("avx2"))) int WhiteBlendWide(uint32_t* dest, uint32_t const* words, int count)
    {
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            __m256i s = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i));
            __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i*>(dest + i));
            __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(256), _mm256_srli_epi32(s, 24));
            inverse = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
            __m256i low = _mm256_unpacklo_epi32(inverse, inverse);
            __m256i high = _mm256_unpackhi_epi32(inverse, inverse);
            // The sum is a 32-bit add, so a byte that passed 255 would carry into the next
            // channel. Source bytes no larger than their alpha prevent that: for a channel of 255
            // under alpha 128, 255 x 128 >> 8 = 127, plus at most 128, is 255. The word's alpha
            // lands in the destination's top byte unchanged.
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(dest + i), _mm256_add_epi32(ScaleChannelsWide(d, low, high), s));
        }
        return i;
    }

    // The low 16 bits of words, sixteen at a time: each word's bits
    // 16-31 cleared and the words packed, the packs' 64-bit quarters put back
    // in order.
    __attribute__((target("avx2"))) int CopyLowHalvesWide(uint16_t* dest, uint32_t const* words, int count)
    {
        // The upper halves have to be cleared because the pack saturates: a word with any of bits
        // 16 to 30 set would otherwise become 0xFFFF, and a negative one 0.
        __m256i low = _mm256_set1_epi32(0xFFFF);
        int i = 0;
        for (; i + 16 <= count; i += 16) {
            __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i)), low);
            __m256i b = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i + 8)), low);
            // Packing works per 128-bit half and yields pixels 0-3, 8-11, 4-7, 12-15. The permute
            // swaps the two middle quarters, which gives 0 to 15 in order.
            __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), packed);
        }
        return i;
    }

    // One weight serves the whole row, so the same lanes stand for both the low and the high
    // pixels. The caller must have checked that the weight is 1 to 256; the source word is added
    // as it is, without further scaling. The return value is a multiple of eight, from which the
    // caller's narrower loop goes on.
    __attribute__((target("avx2"))) int FillBlendWide(uint32_t* dest, int count, uint32_t inverse, uint32_t source)
    {
        __m256i lanes = _mm256_set1_epi16(static_cast<short>(inverse));
        __m256i colour = _mm256_set1_epi32(static_cast<int>(source));
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i*>(dest + i));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(dest + i), _mm256_add_epi32(ScaleChannelsWide(d, lanes, lanes), colour));
        }
        return i;
    }

    __attribute__((target("avx2"))) int AddWide(
        uint32_t* dest, uint32_t const* words, int count, uint32_t const (&factors)[3], bool white)
    {
        __m256i keep = _mm256_set1_epi32(0x00FFFFFF);
        __m256i zero = _mm256_setzero_si256();
        auto b = static_cast<short>(factors[BLUE]);
        auto g = static_cast<short>(factors[GREEN]);
        auto r = static_cast<short>(factors[RED]);
        // The lanes follow the byte order of a word in memory, blue first. The 0 in each fourth
        // lane drops the source's alpha when the factors are applied.
        __m256i factor = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            __m256i s = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(words + i));
            __m256i d = _mm256_loadu_si256(reinterpret_cast<__m256i*>(dest + i));
            if (!white) {
                __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), factor), 8);
                __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), factor), 8);
                s = _mm256_packus_epi16(low, high);
            }
            // The byte add saturates each channel separately, so 200 + 100 becomes 255 and does
            // not carry into the next one. The mask clears the top byte, which the white case
            // would otherwise take from the source word and the destination.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_and_si256(_mm256_adds_epu8(d, s), keep));
        }
        return i;
    }
}
#endif

// In the 16-bit formats the destination's weight is cut to five bits, in the 32-bit format it
// keeps its full 256 steps. The source is added unscaled in both, its 16-bit pixel already sitting
// in the low half of the word.
template <typename F>
void WhiteBlendRow(typename F::Pixel* dest, uint32_t const* words, int count)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (F::kSixteenBit) {
        i = InBlocksOfEight(dest, words, count, [](typename F::Pixel* to, uint32_t const* from) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(to));
            __m128i s0 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from));
            __m128i s1 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + 4));
            // The weight becomes 0 to 32: alpha 0 gives 256 >> 3 = 32, and a field times 32 >> 5
            // is unchanged, while alpha 255 gives 1 >> 3 = 0, which drops the destination
            // entirely. The plain form rounds the same way, so both must change together.
            __m128i k0 = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(s0, 24)), 3);
            __m128i k1 = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(s1, 24)), 3);
            __m128i k = _mm_packs_epi32(k0, k1);
            Fields<F> fields(d);
            for (__m128i& field : fields.m_Field)
                field = _mm_srli_epi16(_mm_mullo_epi16(field, k), 5);
            // The scaled fields and the source are added as whole 16-bit pixels, so the sum of
            // each field has to fit its width; an excess would carry into the field above.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_add_epi16(fields.Pack(), LowHalves(from)));
        });
    } else {
#if defined(FLOEWARD_AVX2)
        // With AVX2 a row of 15 pixels is split into 8 here, 4 in the SSE2 loop below and 3 in the
        // plain form.
        if (HasAvx2())
            i = WhiteBlendWide(dest, words, count);
#endif
        for (; i + 4 <= count; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i));
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
            __m128i low, high;
            InverseAlphaLanes(s, low, high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_add_epi32(ScaleChannels(d, low, high), s));
        }
    }
#endif
    // Takes what the vector loops left, possibly nothing. Without SSE2 the index is still 0 and
    // this does the whole row.
    WhiteBlendRowPlain<F>(dest + i, words + i, count - i);
}

// Differs from WhiteBlendRow only in the 16-bit formats, where it keeps the full weight of 256 -
// alpha. For alpha 250 that weight is 6, and a green field of 63 keeps 63 x 6 >> 8 = 1, where the
// five-bit weight of 6 >> 3 = 0 would leave nothing.
template <typename F>
void DimAddRow(typename F::Pixel* dest, uint32_t const* words, int count)
{
    if constexpr (!F::kSixteenBit) {
        WhiteBlendRow<F>(dest, words, count);
    } else {
        int i = 0;
#if defined(__SSE2__)
        // Each field times 256 - a stays below 2^14.
        i = InBlocksOfEight(dest, words, count, [](typename F::Pixel* to, uint32_t const* from) {
            // Passing 255 as the colour alpha makes InverseLanes use the words' own alpha
            // unscaled.
            __m128i inverse = InverseLanes(from, 255);
            Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(to)));
            for (__m128i& field : fields.m_Field)
                field = _mm_srli_epi16(_mm_mullo_epi16(field, inverse), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_add_epi16(fields.Pack(), LowHalves(from)));
        });
#endif
        DimAddRowPlain<F>(dest + i, words + i, count - i);
    }
}

// Each channel of the tinted blend is bit 8 to 15 of d × (256 - a × colour
// alpha / 255) + s × factor, which 16-bit lanes give as they wrap; the
// division by 255 is the exact multiply-high for every product up to 255 × 255.
template <typename F, typename Kernel>
void TintBlendRow(typename F::Pixel* dest, uint32_t const* words, int count, Kernel const& kernel)
{
    int i = 0;
#if defined(__SSE2__)
    // The vector paths take the row only when the colour alpha is at most 255, the limit up to
    // which alpha times colour alpha fits 16 bits and the division by 255 is exact. For larger
    // values the index stays 0 and the kernel's plain form does the whole row.
    ColorFactors const& factors = kernel.m_Factors;
    if constexpr (F::kSixteenBit) {
        // Per field: bits 8 and up of d x inverse + s x factor, both below 2^15.
        if (factors.m_ColorAlpha <= 255) {
            __m128i factor[3], most[3];
            for (int c = RED; c <= BLUE; ++c) {
                factor[c] = _mm_set1_epi16(static_cast<short>(factors.m_Modulated[c]));
                most[c] = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
            }
            i = InBlocksOfEight(dest, words, count, [&](typename F::Pixel* to, uint32_t const* from) {
                __m128i inverse = InverseLanes(from, factors.m_ColorAlpha);
                Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(to)));
                Fields<F> source(LowHalves(from));
                for (int c = RED; c <= BLUE; ++c) {
                    // The two products are added before the shift so that their fractions count
                    // together. A destination field of 5 and a source field of 3, both weighted
                    // 128, give 640 + 384 = 1024, hence 4; shifting each product first would give
                    // 2 + 1 = 3.
                    __m128i sum = _mm_add_epi16(
                        _mm_mullo_epi16(fields.m_Field[c], inverse), _mm_mullo_epi16(source.m_Field[c], factor[c]));
                    // After the shift a lane can hold up to eight bits, more than a five or six
                    // bit field. The mask cuts it back to the field's width, which wraps a too
                    // large sum instead of clamping it and keeps Pack from spilling into the next
                    // field.
                    fields.m_Field[c] = _mm_and_si128(_mm_srli_epi16(sum, 8), most[c]);
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), fields.Pack());
            });
        }
    } else {
        if (factors.m_ColorAlpha <= 255) {
            __m128i zero = _mm_setzero_si128();
            __m128i keep = _mm_set1_epi32(0x00FFFFFF);
            __m128i colourAlpha = _mm_set1_epi32(static_cast<int>(factors.m_ColorAlpha));
            auto b = static_cast<short>(factors.m_Modulated[BLUE]);
            auto g = static_cast<short>(factors.m_Modulated[GREEN]);
            auto r = static_cast<short>(factors.m_Modulated[RED]);
            // The fourth lane is 0 for the source's alpha, and the destination's top byte is
            // cleared on loading, so the stored pixel's top byte is 0.
            __m128i factor = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
            for (; i + 4 <= count; i += 4) {
                __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i));
                __m128i d = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i)), keep);
                __m128i scaled = _mm_mullo_epi16(_mm_srli_epi32(s, 24), colourAlpha);
                // Gives alpha x colour alpha / 255, rounded down, in the low half of each 32-bit
                // lane. The upper half stays 0, so the subtraction from 256 and the copy into both
                // halves work as in InverseAlphaLanes.
                __m128i share = _mm_srli_epi16(_mm_mulhi_epu16(scaled, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
                __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(256), share);
                inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
                __m128i low = _mm_unpacklo_epi32(inverse, inverse);
                __m128i high = _mm_unpackhi_epi32(inverse, inverse);
                __m128i a = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), low),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factor));
                __m128i c = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), high),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factor));
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(c, 8)));
            }
        }
    }
#endif
    // The kernel may be either of the two types instantiated below. This function needs only its
    // factors and its plain row, which has to apply the same arithmetic, as it finishes the row
    // from pixel i.
    kernel.PlainBlendRow(dest + i, words + i, count - i);
}

// Per field: bits 5 and up of d x ((256 - a x colour alpha / 255) >> 3) +
// s x (grey >> 3), both weights at most 32, so every sum stays below 2^12;
// the opaque form is the same with d's weight 0.
template <typename F>
void GreyRow16(typename F::Pixel* dest, uint32_t const* words, int count, GreyKernel<F> const& kernel, bool opaque)
{
    int i = 0;
#if defined(__SSE2__)
    // Larger values would break the bounds that the lane arithmetic relies on, so such a row is
    // left to the plain forms below.
    uint32_t colorAlpha = kernel.m_Factors.m_ColorAlpha;
    if (colorAlpha <= 255 && kernel.m_Grey <= 255) {
        __m128i grey = _mm_set1_epi16(static_cast<short>(kernel.m_Grey >> 3));
        i = InBlocksOfEight(dest, words, count, [&](typename F::Pixel* to, uint32_t const* from) {
            // The opaque form gives the destination a weight of 0, so its pixels are loaded but
            // add nothing. Otherwise the inverse of 1 to 256 becomes 0 to 32.
            __m128i inverse = opaque ? _mm_setzero_si128() : _mm_srli_epi16(InverseLanes(from, colorAlpha), 3);
            Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(to)));
            Fields<F> source(LowHalves(from));
            for (int c = RED; c <= BLUE; ++c) {
                __m128i most = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
                __m128i sum = _mm_add_epi16(
                    _mm_mullo_epi16(fields.m_Field[c], inverse), _mm_mullo_epi16(source.m_Field[c], grey));
                // With destination green 40 at weight 16 and source green 20 at weight 31 the sum
                // is 640 + 620 = 1260, and 1260 >> 5 = 39. The mask keeps the result within the
                // field, as Pack does not.
                fields.m_Field[c] = _mm_and_si128(_mm_srli_epi16(sum, 5), most);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), fields.Pack());
        });
    }
#endif
    // The leftover pixels must take the plain row that matches the vector path, or the end of the
    // row would be mixed differently from its start.
    if (opaque)
        kernel.PlainOpaqueRow(dest + i, words + i, count - i);
    else
        kernel.PlainBlendRow(dest + i, words + i, count - i);
}

// Only the 16-bit formats are instantiated, because the body handles a block as eight 16-bit
// pixels split into fields.
template void GreyRow16<RGB565>(uint16_t*, uint32_t const*, int, GreyKernel<RGB565> const&, bool);
template void GreyRow16<RGB555>(uint16_t*, uint32_t const*, int, GreyKernel<RGB555> const&, bool);

template <typename F>
void FillBlendRow(typename F::Pixel* dest, int count, FillBlend<F> const& blend)
{
    int i = 0;
#if defined(__SSE2__)
    // Only inverse weights of 1 to 256 keep every product within 16 bits.
    if (blend.m_Inverse >= 1 && blend.m_Inverse <= 256) {
        if constexpr (F::kSixteenBit) {
            __m128i inverse = _mm_set1_epi16(static_cast<short>(blend.m_Inverse));
            __m128i source = _mm_set1_epi16(static_cast<short>(blend.m_Source));
            for (; i + 8 <= count; i += 8) {
                Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i)));
                for (int c = RED; c <= BLUE; ++c) {
                    // The field's maximum is added before the shift so that a nearly full weight
                    // does not darken the brightest value: 31 x 255 + 31 = 7936, >> 8 = 31, where
                    // 7905 >> 8 would be 30. The largest case, 63 x 256 + 63, still gives 63, so
                    // no field outgrows its width.
                    __m128i max = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
                    fields.m_Field[c]
                        = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(fields.m_Field[c], inverse), max), 8);
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_add_epi16(fields.Pack(), source));
            }
        } else {
            // The 32-bit path adds no rounding term, so 255 at weight 255 becomes 254 before the
            // source is added.
            __m128i lanes = _mm_set1_epi16(static_cast<short>(blend.m_Inverse));
            __m128i source = _mm_set1_epi32(static_cast<int>(blend.m_Source));
#if defined(FLOEWARD_AVX2)
            // Being inside the weight check matters, as FillBlendWide does not test the weight
            // itself.
            if (HasAvx2())
                i = FillBlendWide(dest, count, blend.m_Inverse, blend.m_Source);
#endif
            for (; i + 4 <= count; i += 4) {
                __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dest + i), _mm_add_epi32(ScaleChannels(d, lanes, lanes), source));
            }
        }
    }
#endif
    FillBlendRowPlain<F>(dest + i, count - i, blend);
}

// Adds the source to the destination and stops each channel at its maximum. For a white kernel the
// source goes in as it is; otherwise each channel is first multiplied by its factor and shifted
// down by 8, so a factor of 128 adds half.
template <typename F>
void AddRow(typename F::Pixel* dest, uint32_t const* words, int count, AddKernel<F> const& kernel)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (F::kSixteenBit) {
        __m128i factor[3];
        for (int c = RED; c <= BLUE; ++c)
            factor[c] = _mm_set1_epi16(static_cast<short>(kernel.m_Factor[c]));
        for (; i + 8 <= count; i += 8) {
            Fields<F> fields(_mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i)));
            Fields<F> source(LowHalves(words + i));
            for (int c = RED; c <= BLUE; ++c) {
                __m128i amount = kernel.m_White ? source.m_Field[c]
                                                : _mm_srli_epi16(_mm_mullo_epi16(source.m_Field[c], factor[c]), 8);
                __m128i max = _mm_set1_epi16(static_cast<short>(F::kMask[c] >> F::kShift[c]));
                // The clamp comes before packing because Pack does not mask: green 40 + 40 = 80
                // needs seven bits and would spill into red, so it becomes 63. The sums stay small
                // and positive, which makes the signed minimum suitable.
                fields.m_Field[c] = _mm_min_epi16(_mm_add_epi16(fields.m_Field[c], amount), max);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), fields.Pack());
        }
    } else {
        __m128i keep = _mm_set1_epi32(0x00FFFFFF);
        __m128i zero = _mm_setzero_si128();
        __m128i factor
            = _mm_setr_epi16(static_cast<short>(kernel.m_Factor[BLUE]), static_cast<short>(kernel.m_Factor[GREEN]),
                static_cast<short>(kernel.m_Factor[RED]), 0, static_cast<short>(kernel.m_Factor[BLUE]),
                static_cast<short>(kernel.m_Factor[GREEN]), static_cast<short>(kernel.m_Factor[RED]), 0);
#if defined(FLOEWARD_AVX2)
        if (HasAvx2())
            i = AddWide(dest, words, count, kernel.m_Factor, kernel.m_White);
#endif
        for (; i + 4 <= count; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(words + i));
            __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
            if (!kernel.m_White) {
                __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factor), 8);
                __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factor), 8);
                s = _mm_packus_epi16(low, high);
            }
            // Bytes saturate on their own, so no separate clamp is needed as in the 16-bit path;
            // the mask then forces the top byte to 0.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_and_si128(_mm_adds_epu8(d, s), keep));
        }
    }
#endif
    AddRowPlain<F>(dest + i, words + i, count - i, kernel);
}

// Only rows without transparency are vectorised. With transparency the index stays 0 and the plain
// form handles the whole row, as it has to decide pixel by pixel.
template <typename F>
void CopyWordsRow(typename F::Pixel* dest, uint32_t const* words, int count, bool hasTransparency)
{
    int i = 0;
    if (!hasTransparency) {
        if constexpr (!F::kSixteenBit) {
            // Words and pixels have the same size here, so the row is copied as bytes, top bytes
            // included. The count must not be negative, since it is converted to an unsigned size.
            plat::CopyRowBytes(dest, words, sizeof(uint32_t) * static_cast<size_t>(count));
            return;
        } else {
#if defined(FLOEWARD_AVX2)
            // Of 27 pixels the wide copy does 16, the loop after it 8, and the plain form the last
            // 3.
            if (HasAvx2())
                i = CopyLowHalvesWide(dest, words, count);
#endif
#if defined(__SSE2__)
            for (; i + 8 <= count; i += 8)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), LowHalves(words + i));
#endif
        }
    }
    CopyWordsRowPlain<F>(dest + i, words + i, count - i, hasTransparency);
}

template <typename F>
void KeyedCopyRow(typename F::Pixel* dest, typename F::Pixel const* source, int count, uint32_t key)
{
    int i = 0;
#if defined(__SSE2__)
    // Where a pixel's colour bits equal the key the destination's pixel is kept.
    constexpr int kStep = 16 / sizeof(typename F::Pixel);
    __m128i keyLanes = F::kSixteenBit ? _mm_set1_epi16(static_cast<short>(key)) : _mm_set1_epi32(static_cast<int>(key));
    // In the 32-bit format the top byte of the source is left out of the comparison, so a pixel
    // matches whatever its alpha; the key's own top byte must then be 0 for a match to be
    // possible. In the 16-bit formats all sixteen bits are compared, including the one that RGB555
    // leaves unused.
    __m128i colourBits = F::kSixteenBit ? _mm_set1_epi16(-1) : _mm_set1_epi32(0x00FFFFFF);
    for (; i + kStep <= count; i += kStep) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dest + i));
        __m128i bits = _mm_and_si128(s, colourBits);
        __m128i keyed = F::kSixteenBit ? _mm_cmpeq_epi16(bits, keyLanes) : _mm_cmpeq_epi32(bits, keyLanes);
        // The comparison gives all ones in a keyed lane and 0 elsewhere, so the two masked halves
        // combine into one pixel or the other without a branch. Source pixels are stored unmasked,
        // top byte included, and keyed positions get their old value written back.
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(dest + i), _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, s)));
    }
#endif
    KeyedCopyRowPlain<F>(dest + i, source + i, count - i, key);
}

#if defined(__SSE2__)
namespace {
    // The bilinear sample in lanes: sum holds the weighted sums of blue,
    // green, red (and alpha) in lanes 0 to 3, weight the total weight in lane 0.
    // Lanes 0-3 of a texel vector hold the channels of the left texel, lanes
    // 4-7 those of the right one; every weight is an exact 16-bit high
    // product, as the plain form's 32-bit products shifted by 16.
    inline void SampleLanes(
        TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted, __m128i& sum, __m128i& weight)
    {
        __m128i zero = _mm_setzero_si128();
        // The coordinates are 16.16 fixed point: the upper half picks the texel, the lower half is
        // the fraction. Eight bytes are read from each of two rows, so the texel to the right and
        // the row below must be readable too, even when the fraction is 0.
        uint32_t const* top = texels.Row(v >> 16) + (u >> 16);
        uint32_t const* bottom = texels.Row((v >> 16) + 1) + (u >> 16);
        __m128i topTexels = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(top)), zero);
        __m128i bottomTexels = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(bottom)), zero);
        // Forcing the fraction odd keeps it between 1 and 65535. It is then never 0, and 65536
        // minus it, got by subtracting from 0 in a 16-bit lane, fits as well. A fraction of 0x8000
        // becomes 0x8001 against 0x7FFF for the other side; one of 0 becomes 1 against 0xFFFF.
        __m128i fx = _mm_set1_epi16(static_cast<short>((uint32_t(u) & 0xFFFE) + 1));
        __m128i fy = _mm_set1_epi16(static_cast<short>((uint32_t(v) & 0xFFFE) + 1));
        // Lanes 0 to 3 get the left texel's share, lanes 4 to 7 the right one's, matching the
        // layout of the texel vectors.
        __m128i across = _mm_unpacklo_epi64(_mm_sub_epi16(zero, fx), fx);
        __m128i topWeight = _mm_mulhi_epu16(across, _mm_sub_epi16(zero, fy));
        __m128i bottomWeight = _mm_mulhi_epu16(across, fy);
        auto alphaLanes = [](__m128i lanes) {
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        };
        // Multiplying by the texel's alpha brings the 16-bit weights down to at most 254 each. The
        // four position shares add up to no more than 65536, so the four weights together are at
        // most 255, and a channel's weighted sum is at most 255 x 255 = 65025, which fits its
        // lane.
        topWeight = _mm_mulhi_epu16(topWeight, alphaLanes(topTexels));
        bottomWeight = _mm_mulhi_epu16(bottomWeight, alphaLanes(bottomTexels));
        if (tinted) {
            __m128i colour = _mm_set1_epi16(static_cast<short>(colorAlpha));
            // The tint scales the weights, not the sums, so colour and coverage shrink together: a
            // weight of 200 at colour alpha 128 becomes 100, and a colour alpha of 256 would leave
            // it unchanged.
            topWeight = _mm_srli_epi16(_mm_mullo_epi16(topWeight, colour), 8);
            bottomWeight = _mm_srli_epi16(_mm_mullo_epi16(bottomWeight, colour), 8);
        }
        sum = _mm_add_epi16(_mm_mullo_epi16(topTexels, topWeight), _mm_mullo_epi16(bottomTexels, bottomWeight));
        // Folds the right texel's lanes onto the left one's; the rows were already added above.
        // Only lanes 0 to 3 mean anything afterwards.
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        weight = _mm_add_epi16(topWeight, bottomWeight);
        weight = _mm_add_epi16(weight, _mm_srli_si128(weight, 8));
    }
}
#endif

BilinearSample SampleBilinear(TexelView const& texels, int32_t u, int32_t v, uint32_t colorAlpha, bool tinted)
{
#if defined(__SSE2__)
    // The sums come back still multiplied by the weight, not divided by it, so the caller has to
    // shift them down when mixing. Extracting a lane zero-extends it, so sums above 32767 do not
    // turn negative.
    __m128i sum, weight;
    SampleLanes(texels, u, v, colorAlpha, tinted, sum, weight);
    BilinearSample sample;
    sample.m_Weight = static_cast<uint32_t>(_mm_extract_epi16(weight, 0));
    sample.m_Sum[BLUE] = static_cast<uint32_t>(_mm_extract_epi16(sum, 0));
    sample.m_Sum[GREEN] = static_cast<uint32_t>(_mm_extract_epi16(sum, 1));
    sample.m_Sum[RED] = static_cast<uint32_t>(_mm_extract_epi16(sum, 2));
    return sample;
#else
    return SampleBilinearPlain(texels, u, v, colorAlpha, tinted);
#endif
}

#if defined(FLOEWARD_AVX2)
// These return the block functions for each format. The row forms that call them enter the list
// only after the matching processor check has passed.
RotatedBlockSet const& Avx2RotatedBlocks();
RotatedBlockSet const& Avx512RotatedBlocks();

namespace {
    bool HasAvx512()
    {
        // All three features are required together, since the AVX-512 form counts as usable only
        // when the processor has every one of them.
        static bool const has = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"))
            && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
        return has;
    }
}
#endif

namespace {
    // The rotated rows a pixel at a time, the sample in SSE2 lanes: the
    // narrowest vector form, and the rest of a run after a wider form's blocks.
    template <typename F>
    void RotatedWhiteRowSse2(
        typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
    {
#if defined(__SSE2__)
        // The coordinates advance in the loop header, so a skipped pixel still moves the sample
        // position on.
        for (int i = 0; i < count; ++i, u += du, v += dv) {
            __m128i sum, weight;
            SampleLanes(texels, u, v, 0, false, sum, weight);
            uint32_t total = static_cast<uint32_t>(_mm_extract_epi16(weight, 0));
            // A weight of 0 means the sample adds nothing, and the pixel is left as it is. Going
            // on would also clear the top byte of a 32-bit pixel.
            if (total == 0)
                continue;
            if constexpr (F::kSixteenBit) {
                // The lanes hold blue, green, red, while the array is indexed from RED, hence the
                // reversed order.
                uint32_t const sums[3] = { static_cast<uint32_t>(_mm_extract_epi16(sum, 2)),
                    static_cast<uint32_t>(_mm_extract_epi16(sum, 1)),
                    static_cast<uint32_t>(_mm_extract_epi16(sum, 0)) };
                row[i] = Narrow<F>(CombineWhite16<F>(row[i], total, sums));
            } else {
                __m128i zero = _mm_setzero_si128();
                __m128i inverse = _mm_set1_epi16(static_cast<short>(256 - total));
                __m128i dest = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[i])), zero);
                // The sample's low byte is dropped before the add so that the two fractions cannot
                // carry together. A sum of 0x1280 and a destination product of 0x0590 give 0x1790
                // and so 0x17; unmasked they would give 0x1810 and 0x18. As the weights make up
                // 256, the total stays within 16 bits.
                __m128i mixed = _mm_add_epi16(
                    _mm_and_si128(sum, _mm_set1_epi16(static_cast<short>(0xFF00))), _mm_mullo_epi16(dest, inverse));
                mixed = _mm_and_si128(_mm_srli_epi16(mixed, 8), _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0));
                row[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
            }
        }
#else
        if constexpr (F::kSixteenBit)
            RotatedWhiteRow16Plain<F>(row, count, texels, u, v, du, dv);
        else
            RotatedWhiteRow8888Plain(row, count, texels, u, v, du, dv);
#endif
    }

    template <typename F>
    void RotatedTintRowSse2(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v,
        int32_t du, int32_t dv, RotatedTint<F> const& tint)
    {
        for (int i = 0; i < count; ++i, u += du, v += dv) {
            // SampleBilinear has its own fallback, so unlike the white row this loop needs no
            // separate branch for builds without SSE2. A weight of 0 again leaves the pixel
            // untouched.
            BilinearSample sample = SampleBilinear(texels, u, v, tint.m_ColorAlpha, true);
            if (sample.m_Weight != 0)
                row[i] = Narrow<F>(tint.Apply(row[i], sample));
        }
    }

#if defined(FLOEWARD_AVX2)
    // A wider form: its blocks, then what they left a pixel at a time.
    template <typename F, RotatedBlockSet const& (*Blocks)()>
    void RotatedWhiteRowWide(
        typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
    {
        // The block function reports how many pixels it did, and the rest begin at that pixel with
        // both coordinates moved on by the same number of steps. If the three got out of step, the
        // picture would jump at the join.
        int done = Blocks().template For<F>().m_White(row, count, texels, u, v, du, dv);
        RotatedWhiteRowSse2<F>(row + done, count - done, texels, Advance(u, du, done), Advance(v, dv, done), du, dv);
    }

    // The block table is a template argument, so each combination is an ordinary function whose
    // address can be stored in the list of forms.
    template <typename F, RotatedBlockSet const& (*Blocks)()>
    void RotatedTintRowWide(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v,
        int32_t du, int32_t dv, RotatedTint<F> const& tint)
    {
        int done = Blocks().template For<F>().m_Tint(row, count, texels, u, v, du, dv, tint);
        RotatedTintRowSse2<F>(
            row + done, count - done, texels, Advance(u, du, done), Advance(v, dv, done), du, dv, tint);
    }
#endif

    // The widest form of the rotated rows of F.
    template <typename F>
    RotatedRowForm<F> const& WidestRotatedRows()
    {
        // Relies on the list being ordered from narrow to wide and never being empty. The
        // reference stays valid because the list is a constant that lives until the program ends.
        static RotatedRowForm<F> const& widest = RotatedRowForms<F>().back();
        return widest;
    }
}

template <typename F>
std::vector<RotatedRowForm<F>> const& RotatedRowForms()
{
    static std::vector<RotatedRowForm<F>> const forms = [] {
        // This entry is present on any build, so the list has at least one form; without SSE2 it
        // runs the plain arithmetic under the same name.
        std::vector<RotatedRowForm<F>> found{ { "sse2", RotatedWhiteRowSse2<F>, RotatedTintRowSse2<F> } };
#if defined(FLOEWARD_AVX2)
        // The order of these additions matters, as WidestRotatedRows takes the last entry. A new
        // form has to go in after the ones it should replace.
        if (HasAvx2())
            found.push_back(
                { "avx2", RotatedWhiteRowWide<F, Avx2RotatedBlocks>, RotatedTintRowWide<F, Avx2RotatedBlocks> });
        if (HasAvx512())
            found.push_back(
                { "avx512", RotatedWhiteRowWide<F, Avx512RotatedBlocks>, RotatedTintRowWide<F, Avx512RotatedBlocks> });
#endif
        return found;
    }();
    return forms;
}

void RotatedWhiteRow8888(
    uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
{
    // The form is chosen on the first call for this format; later calls reuse it and cost one call
    // through a pointer.
    WidestRotatedRows<XRGB8888>().m_White(row, count, texels, u, v, du, dv);
}

template <typename F>
void RotatedWhiteRow16(
    typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv)
{
    WidestRotatedRows<F>().m_White(row, count, texels, u, v, du, dv);
}

template <typename F>
void RotatedTintRow(typename F::Pixel* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv, RotatedTint<F> const& tint)
{
    WidestRotatedRows<F>().m_Tint(row, count, texels, u, v, du, dv, tint);
}

// The 32-bit format has its own function above, so only the 16-bit ones are instantiated here.
template void RotatedWhiteRow16<RGB565>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);
template void RotatedWhiteRow16<RGB555>(uint16_t*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t);

// The template bodies are visible only here, so other code can link only to the combinations
// instantiated by this list. A new format needs a line below, and a new row function an entry in
// the macro. TintBlendRow appears twice because it serves two kernel types.
#define FLOEWARD_SURFACE_SIMD(F)                                                                                       \
    template void WhiteBlendRow<F>(F::Pixel*, uint32_t const*, int);                                                   \
    template void DimAddRow<F>(F::Pixel*, uint32_t const*, int);                                                       \
    template void TintBlendRow<F>(F::Pixel*, uint32_t const*, int, TintKernel<F> const&);                              \
    template void TintBlendRow<F>(F::Pixel*, uint32_t const*, int, GreyKernel<F> const&);                              \
    template void FillBlendRow<F>(F::Pixel*, int, FillBlend<F> const&);                                                \
    template void AddRow<F>(F::Pixel*, uint32_t const*, int, AddKernel<F> const&);                                     \
    template void CopyWordsRow<F>(F::Pixel*, uint32_t const*, int, bool);                                              \
    template void KeyedCopyRow<F>(F::Pixel*, F::Pixel const*, int, uint32_t);                                          \
    template void RotatedTintRow<F>(                                                                                   \
        F::Pixel*, int, TexelView const&, int32_t, int32_t, int32_t, int32_t, RotatedTint<F> const&);                  \
    template std::vector<RotatedRowForm<F>> const& RotatedRowForms<F>();

FLOEWARD_SURFACE_SIMD(RGB565)
FLOEWARD_SURFACE_SIMD(RGB555)
FLOEWARD_SURFACE_SIMD(XRGB8888)

}
