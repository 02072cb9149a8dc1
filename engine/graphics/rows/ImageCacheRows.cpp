/*
 * Derives cached rows from 32-bit pixels: which alpha classes occur, a class byte per pixel, run
 * lengths over class bytes, and channels scaled by alpha and packed for a display format. Run
 * lengths are computed from class bytes, so a row's classes must be written first; the scan and
 * the premultiply need only pixels. The vector loops use unaligned SSE2 loads and stores, and the
 * pixel loops leave their tail to the plain form.
 */
#include "engine/graphics/rows/ImageCacheRows.h"

#include <algorithm>

#include <emmintrin.h>

namespace Engine::ImageCacheRows {

namespace {
    enum class Layout { ARGB32, RGB565, RGB555, Other };

    // The vector path's shifts and masks are compile-time constants, so a format equal to none of
    // these three must take the plain loop.
    Layout LayoutOf(PixelFormat const& format)
    {
        if (format == PixelFormat::ARGB32())
            return Layout::ARGB32;
        if (format == PixelFormat::RGB565())
            return Layout::RGB565;
        if (format == PixelFormat::RGB555())
            return Layout::RGB555;
        return Layout::Other;
    }

    // Four pixels' channels times alpha + 1, >> 8, as bytes in their places;
    // the top bytes hold the pixels' alphas.
    __m128i PremultiplyBytes(__m128i pixels)
    {
        // Widening to 16-bit lanes makes room for the largest product, 255 x 256 = 65280. Shuffle
        // 0xFF copies lane 3, the alpha, over a pixel's four lanes. Channel 200 at alpha 128 gives
        // 200 x 129 >> 8 = 100, and alpha 255 leaves a channel unchanged.
        __m128i zero = _mm_setzero_si128();
        auto half = [&](__m128i wide) {
            __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
            return _mm_srli_epi16(_mm_mullo_epi16(wide, _mm_add_epi16(alpha, _mm_set1_epi16(1))), 8);
        };
        __m128i scaled = _mm_packus_epi16(half(_mm_unpacklo_epi8(pixels, zero)), half(_mm_unpackhi_epi8(pixels, zero)));
        // The alpha lane was scaled along with the colours, so the original alpha byte is put
        // back.
        __m128i alphaMask = _mm_set1_epi32(int(0xFF000000));
        return _mm_or_si128(_mm_andnot_si128(alphaMask, scaled), _mm_and_si128(alphaMask, pixels));
    }

    // The premultiplied bytes' top bits at the 16-bit format's places, the
    // alpha kept: red from bit 16 + 8 - bits, green from 8 + 8 - bits, blue
    // from 8 - 5.
    template <int RedDown, uint32_t RedMask, int GreenDown, uint32_t GreenMask>
    __m128i Reduce(__m128i bytes)
    {
        // For RGB565 red's top five bits start at bit 19 and belong at bit 11, a shift of 8; the
        // mask clears what the neighbouring channels bring along.
        __m128i red = _mm_and_si128(_mm_srli_epi32(bytes, RedDown), _mm_set1_epi32(int(RedMask)));
        __m128i green = _mm_and_si128(_mm_srli_epi32(bytes, GreenDown), _mm_set1_epi32(int(GreenMask)));
        __m128i blue = _mm_and_si128(_mm_srli_epi32(bytes, 3), _mm_set1_epi32(0x1F));
        __m128i alpha = _mm_and_si128(bytes, _mm_set1_epi32(int(0xFF000000)));
        return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(blue, alpha));
    }
}

AlphaClasses ScanAlpha(uint32_t const* pixels, size_t count)
{
    AlphaClasses found;
    size_t i = 0;
    __m128i zero = _mm_setzero_si128();
    __m128i full = _mm_set1_epi32(255);
    // Blocks of 64 pixels, until both classes have turned up.
    while (i + 64 <= count && !(found.m_Transparent && found.m_Partial)) {
        // One transparent pixel sets a lane of the first, one partial pixel clears a lane of the
        // second, so testing once per block misses nothing.
        __m128i transparent = zero, all = _mm_set1_epi32(-1);
        for (size_t end = i + 64; i < end; i += 4) {
            __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(pixels + i)), 24);
            __m128i isZero = _mm_cmpeq_epi32(alpha, zero);
            __m128i isFull = _mm_cmpeq_epi32(alpha, full);
            transparent = _mm_or_si128(transparent, isZero);
            // A lane stays set while every alpha it saw was 0 or 255.
            all = _mm_and_si128(all, _mm_or_si128(isZero, isFull));
        }
        found.m_Transparent |= _mm_movemask_epi8(transparent) != 0;
        found.m_Partial |= _mm_movemask_epi8(all) != 0xFFFF;
    }
    if (found.m_Transparent && found.m_Partial)
        return found;
    // A class is still unfound here, so the loop ended with fewer than 64 pixels left.
    AlphaClasses rest = ScanAlphaPlain(pixels + i, count - i);
    found.m_Transparent |= rest.m_Transparent;
    found.m_Partial |= rest.m_Partial;
    return found;
}

AlphaClasses ScanAlphaPlain(uint32_t const* pixels, size_t count)
{
    AlphaClasses found;
    for (size_t i = 0; i < count; ++i) {
        uint32_t alpha = pixels[i] >> 24;
        if (alpha == 0)
            found.m_Transparent = true;
        else if (alpha != 255)
            found.m_Partial = true;
    }
    return found;
}

void AlphaClassRow(uint8_t* classes, uint32_t const* pixels, int count)
{
    int i = 0;
    // Sixteen alphas as bytes; 2, less 2 where the alpha is 0 and 1 where it is 255.
    for (; i + 16 <= count; i += 16) {
        __m128i alpha[4];
        for (int k = 0; k < 4; ++k)
            alpha[k] = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<__m128i const*>(pixels + i + 4 * k)), 24);
        __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(alpha[0], alpha[1]), _mm_packs_epi32(alpha[2], alpha[3]));
        __m128i isZero = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
        __m128i isFull = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(-1));
        // A compare hit is 0xFF, which adds as -1: alpha 0 gives 2 - 2 = 0, alpha 255 gives 2 - 1
        // = 1, and alpha 7 stays 2.
        __m128i classOf = _mm_add_epi8(_mm_set1_epi8(2), _mm_add_epi8(_mm_add_epi8(isZero, isZero), isFull));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(classes + i), classOf);
    }
    AlphaClassRowPlain(classes + i, pixels + i, count - i);
}

void AlphaClassRowPlain(uint8_t* classes, uint32_t const* pixels, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t alpha = pixels[i] >> 24;
        classes[i] = static_cast<uint8_t>(alpha == 0 ? 0 : alpha == 255 ? 1 : 2);
    }
}

void RunLengthRow(uint8_t* runs, uint8_t const* classes, int count)
{
    // Entry x - 15 + j of a block inside the run gets the run so far + 16 - j.
    __m128i descending = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    int run = 0;
    // Lengths depend on the entries to the right, hence the walk from the end. Class -1 equals no
    // byte, so the last entry starts a run of 1.
    int runClass = -1;
    int x = count - 1;
    while (x >= 0) {
        if (x >= 15 && runClass >= 0) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<__m128i const*>(classes + x - 15));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(runClass)))) == 0xFFFF) {
                // Only the stored value is capped, not run itself. With run 3, entry x gets 4 and
                // entry x - 15 gets 19; with run 250 the saturating add holds entries from x - 4
                // leftwards at 255.
                __m128i start = _mm_set1_epi8(static_cast<char>(std::min(run, 255)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(runs + x - 15), _mm_adds_epu8(start, descending));
                run += 16;
                x -= 16;
                continue;
            }
        }
        // The run ends within the next sixteen entries: those go one by one.
        for (int end = std::max(x - 16, -1); x > end; --x) {
            // These steps also set the class and length that the next block test continues from.
            int entryClass = classes[x];
            run = entryClass == runClass ? run + 1 : 1;
            runClass = entryClass;
            runs[x] = static_cast<uint8_t>(std::min(run, 255));
        }
    }
}

void RunLengthRowPlain(uint8_t* runs, uint8_t const* classes, int count)
{
    int run = 0;
    int runClass = -1;
    for (int x = count - 1; x >= 0; --x) {
        run = classes[x] == runClass ? run + 1 : 1;
        runClass = classes[x];
        runs[x] = static_cast<uint8_t>(std::min(run, 255));
    }
}

void Premultiply(uint32_t* out, uint32_t const* pixels, size_t count, PixelFormat const& format)
{
    Layout layout = LayoutOf(format);
    size_t i = 0;
    // Four pixels are loaded before their results are stored, so out may be pixels itself. With
    // Layout::Other i stays 0 and the plain form does the whole row.
    if (layout != Layout::Other) {
        for (; i + 4 <= count; i += 4) {
            __m128i bytes = PremultiplyBytes(_mm_loadu_si128(reinterpret_cast<__m128i const*>(pixels + i)));
            if (layout == Layout::RGB565)
                bytes = Reduce<8, 0xF800, 5, 0x07E0>(bytes);
            else if (layout == Layout::RGB555)
                bytes = Reduce<9, 0x7C00, 6, 0x03E0>(bytes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
        }
    }
    PremultiplyPlain(out + i, pixels + i, count - i, format);
}

void PremultiplyPlain(uint32_t* out, uint32_t const* pixels, size_t count, PixelFormat const& format)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t pixel = pixels[i];
        uint32_t alpha = pixel >> 24;
        uint32_t k = alpha + 1;
        // The largest product, 0xFF0000 x 256, still fits in 32 bits. Red 200 at alpha 128 becomes
        // 100 in bits 16 to 23; with five red bits the shift by 24 - 5 = 19 leaves 12 to be
        // placed. The & 31 keeps shift counts in the range C++ defines.
        uint32_t red = ((((pixel & 0xFF0000) * k) >> 8) >> ((24 - format.m_RedBits) & 31)) << (format.m_RedShift & 31);
        uint32_t green = ((((pixel & 0xFF00) * k) >> 8) >> ((16 - format.m_GreenBits) & 31))
            << (format.m_GreenShift & 31);
        uint32_t blue = ((((pixel & 0xFF) * k) >> 8) >> ((8 - format.m_BlueBits) & 31)) << (format.m_BlueShift & 31);
        out[i] = (red & format.m_RedMask) | (green & format.m_GreenMask) | (blue & format.m_BlueMask) | (alpha << 24);
    }
}

}
