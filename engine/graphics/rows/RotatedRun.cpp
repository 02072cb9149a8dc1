/*
 * Blends four neighbouring texels into a destination pixel while a 16.16 source position steps
 * along the row. Texel alpha is folded into four integer weights, and the weighted channel sums
 * are added to the destination or composited over it, tinted if the colour is not white. One form
 * sums channels with SSE2 and divides through a reciprocal table; the other is scalar with real
 * division. They share the tint and write helpers but compute positions and weights separately, so
 * a rounding change there must be made in both.
 */
#include "engine/graphics/rows/RotatedRun.h"

#include "engine/graphics/rows/PixelBlend.h"

#include <emmintrin.h>

namespace Engine {

using namespace PixelBlend;

RotatedStyle::RotatedStyle(Color const& color, bool additive)
    : m_Additive(additive)
    , m_White(color == Color::White)
    , m_Color(color)
{
    // The colour's alpha is folded in here, which is why additive drawing leaves the texel weights
    // unscaled by it: red 200 at alpha 128 gives 200 x 128 / 255 = 100.
    uint32_t colorAlpha = uint32_t(color.m_Alpha);
    m_AddRed = uint32_t(color.m_Red) * colorAlpha / 255;
    m_AddGreen = uint32_t(color.m_Green) * colorAlpha / 255;
    m_AddBlue = uint32_t(color.m_Blue) * colorAlpha / 255;
}

namespace {
    struct Reciprocals {
        uint64_t m_Of[257] = {};

        constexpr Reciprocals()
        {
            // Entries need 64 bits because n = 1 gives 2^32 itself; adding n - 1 makes the
            // division round up.
            for (uint64_t n = 1; n <= 256; ++n)
                m_Of[n] = ((uint64_t(1) << 32) + n - 1) / n;
        }
    };

    constexpr Reciprocals kReciprocals;

    // With m = ceil(2^32 / n) = (2^32 + e) / n, 0 <= e < n, and x = q n + r:
    // x m / 2^32 = q + r / n + x e / (n 2^32), below q + 1 while x e < 2^32.
    inline uint32_t DivideByReciprocal(uint32_t x, uint32_t n)
    {
        // For x = 1000 and n = 3 the entry is 1431655766, and the product shifted down gives 333.
        return static_cast<uint32_t>((uint64_t(x) * kReciprocals.m_Of[n]) >> 32);
    }

    struct ByDivision {
        static uint32_t Divide(uint32_t x, uint32_t n) { return x / n; }
    };
    // Numerators stay below 2^17 unless a tint colour's channels lie outside
    // 0..255; those few are divided.
    struct ByReciprocal {
        static uint32_t Divide(uint32_t x, uint32_t n) { return x < (1u << 24) ? DivideByReciprocal(x, n) : x / n; }
    };

    // The normal-mode write of the premultiplied channels with total weight
    // A: above 250 the pixel becomes opaque; otherwise a premultiplied
    // composite with the destination turned back into straight colour, whose
    // new alpha n (1 to 256) divides each channel.
    template <class Division>
    inline uint32_t WriteNormal(uint32_t dest, uint32_t weight, uint32_t red, uint32_t green, uint32_t blue)
    {
        // Rounding down can cost the four weights 4 of 255 in all, so untinted opaque texels still
        // sum to at least 251 and stay opaque: at an exact midpoint they give 4 x 63 = 252.
        if (weight > 250)
            return Pack(255, red, green, blue);
        uint32_t da = Alpha(dest);
        uint32_t t = 256 - weight;
        // The weight must be at least 1, or n could be 0; both callers skip empty pixels. Over
        // alpha 0, weight 100 gives t = 156, n = 100 and a stored alpha of 99, and a premultiplied
        // channel of 50 becomes 50 x 256 / 100 = 128. Over alpha 255 n is 256, so the pixel stays
        // opaque.
        uint32_t n = 256 - (((256 - da) * t) >> 8);
        auto mix = [&](uint32_t destChannel, uint32_t channel) {
            return Division::Divide(((destChannel * da) >> 8) * t + channel * 256, n) & 0xFF;
        };
        return Pack(n - 1, mix(Red(dest), red), mix(Green(dest), green), mix(Blue(dest), blue));
    }

    // The tinted channels from the weighted sums.
    uint32_t TintRed(uint32_t sum, Color const& color)
    {
        // Red keeps the sum's low byte until after the multiply, while green and blue drop it
        // first, so results can differ: sum 511 with colour channel 128 gives red 1 but green 0.
        return (sum * (uint32_t(color.m_Red) + 1)) >> 16;
    }
    uint32_t TintGreen(uint32_t sum, Color const& color)
    {
        return ((sum >> 8) * (uint32_t(color.m_Green) + 1)) >> 8;
    }
    uint32_t TintBlue(uint32_t sum, Color const& color)
    {
        return ((sum >> 8) * (uint32_t(color.m_Blue) + 1)) >> 8;
    }

    // The additive write of the weighted sums for a colour other than white.
    uint32_t AddTinted(uint32_t dest, uint32_t sumRed, uint32_t sumGreen, uint32_t sumBlue, RotatedStyle const& style)
    {
        // Here it is red that drops its low byte first, the reverse of the normal-mode tint.
        return Add(dest, ((sumRed >> 8) * style.m_AddRed) >> 8, (sumGreen * style.m_AddGreen) >> 16,
            (sumBlue * style.m_AddBlue) >> 16);
    }

    void DrawPlainPixel(uint32_t& dest, TexelView const& texels, int32_t u, int32_t v, RotatedStyle const& style)
    {
        int tx = u >> 16;
        int ty = v >> 16;
        // The fraction is made odd, 1 to 65535, so neither it nor its complement reaches 0x10000
        // and the largest product, 65535 x 65535, fits in 32 bits. On a whole texel position that
        // texel's bilinear share is 65534, which alpha 255 turns into weight 254.
        uint32_t fx = (uint32_t(u) & 0xFFFE) + 1;
        uint32_t fy = (uint32_t(v) & 0xFFFE) + 1;
        uint32_t const* top = texels.Row(ty) + tx;
        uint32_t const* bottom = texels.Row(ty + 1) + tx;
        uint32_t texel[4] = { top[0], top[1], bottom[0], bottom[1] };
        uint32_t bilinear[4] = { ((0x10000 - fx) * (0x10000 - fy)) >> 16, (fx * (0x10000 - fy)) >> 16,
            ((0x10000 - fx) * fy) >> 16, (fx * fy) >> 16 };
        uint32_t sumAlpha = 0, sumRed = 0, sumGreen = 0, sumBlue = 0;
        bool tinted = !style.m_Additive && !style.m_White;
        for (int k = 0; k < 4; ++k) {
            uint32_t weight = (bilinear[k] * Alpha(texel[k])) >> 16;
            if (tinted)
                weight = (weight * uint32_t(style.m_Color.m_Alpha)) >> 8;
            sumAlpha += weight;
            sumRed += Red(texel[k]) * weight;
            sumGreen += Green(texel[k]) * weight;
            sumBlue += Blue(texel[k]) * weight;
        }
        // Without weight the pixel keeps its value, alpha included.
        if (sumAlpha == 0)
            return;
        if (style.m_Additive) {
            if (style.m_White)
                dest = Add(dest, sumRed >> 8, sumGreen >> 8, sumBlue >> 8);
            else
                dest = AddTinted(dest, sumRed, sumGreen, sumBlue, style);
        } else if (style.m_White) {
            dest = WriteNormal<ByDivision>(dest, sumAlpha, sumRed >> 8, sumGreen >> 8, sumBlue >> 8);
        } else {
            dest = WriteNormal<ByDivision>(dest, sumAlpha, TintRed(sumRed, style.m_Color),
                TintGreen(sumGreen, style.m_Color), TintBlue(sumBlue, style.m_Color));
        }
    }

    // The run with the mode fixed at compile time. The four weights are
    // scalar; the channel sums of the four texels are two multiply-adds of
    // 16-bit lanes, each texel pair's channels side by side.
    template <bool Additive, bool White>
    void DrawFastRun(uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv,
        RotatedStyle const& style)
    {
        constexpr bool kTinted = !Additive && !White;
        uint32_t colorAlpha = uint32_t(style.m_Color.m_Alpha);
        ptrdiff_t pitch = texels.m_Pitch;
        __m128i zero = _mm_setzero_si128();
        // Unsigned steps let the position wrap after the last pixel without signed overflow.
        for (int i = 0; i < count;
             ++i, u = int32_t(uint32_t(u) + uint32_t(du)), v = int32_t(uint32_t(v) + uint32_t(dv))) {
            uint32_t const* top = texels.Row(v >> 16) + (u >> 16);
            uint32_t const* bottom = top + pitch;
            uint32_t fx = (uint32_t(u) & 0xFFFE) + 1;
            uint32_t fy = (uint32_t(v) & 0xFFFE) + 1;
            uint32_t gx = 0x10000 - fx;
            uint32_t gy = 0x10000 - fy;
            uint32_t w00 = ((((gx * gy) >> 16) * (top[0] >> 24)) >> 16);
            uint32_t w10 = ((((fx * gy) >> 16) * (top[1] >> 24)) >> 16);
            uint32_t w01 = ((((gx * fy) >> 16) * (bottom[0] >> 24)) >> 16);
            uint32_t w11 = ((((fx * fy) >> 16) * (bottom[1] >> 24)) >> 16);
            if constexpr (kTinted) {
                w00 = (w00 * colorAlpha) >> 8;
                w10 = (w10 * colorAlpha) >> 8;
                w01 = (w01 * colorAlpha) >> 8;
                w11 = (w11 * colorAlpha) >> 8;
            }
            uint32_t weight = w00 + w10 + w01 + w11;
            if (weight == 0)
                continue;
            // Lanes blue, blue, green, green, red, red, alpha, alpha of the
            // left and right texel, top pair and bottom pair.
            __m128i pairs
                = _mm_unpacklo_epi64(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(top[0])), _mm_cvtsi32_si128(int(top[1]))),
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(bottom[0])), _mm_cvtsi32_si128(int(bottom[1]))));
            // The low half of each weight pair multiplies the left texel, the high half the right.
            // Untinted weights are at most 254, well inside signed 16-bit lanes; channels 200 and
            // 100 at weight 63 each contribute 18900.
            __m128i sums
                = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), _mm_set1_epi32(int(w10 << 16 | w00))),
                    _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), _mm_set1_epi32(int(w11 << 16 | w01))));
            if constexpr (White) {
                // Each sum over 256, packed into the colour bytes of a pixel.
                __m128i channels = _mm_srli_epi32(sums, 8);
                __m128i packed = _mm_packus_epi16(_mm_packs_epi32(channels, channels), zero);
                // Masking off the alpha lane leaves a zero top byte, so the saturating add below
                // keeps the destination's alpha while 200 + 100 in a channel stops at 255.
                uint32_t colour = uint32_t(_mm_cvtsi128_si32(packed)) & 0xFFFFFF;
                if constexpr (Additive) {
                    row[i] = uint32_t(_mm_cvtsi128_si32(
                        _mm_adds_epu8(_mm_cvtsi32_si128(int(row[i])), _mm_cvtsi32_si128(int(colour)))));
                } else {
                    row[i] = weight > 250
                        ? 0xFF000000 | colour
                        : WriteNormal<ByReciprocal>(row[i], weight, Red(colour), Green(colour), Blue(colour));
                }
            } else {
                // Tinting takes the undivided sums, since some channels are shifted only after
                // their multiply.
                uint32_t sumBlue = uint32_t(_mm_cvtsi128_si32(sums));
                uint32_t sumGreen = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 4)));
                uint32_t sumRed = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
                if constexpr (Additive)
                    row[i] = AddTinted(row[i], sumRed, sumGreen, sumBlue, style);
                else
                    row[i] = WriteNormal<ByReciprocal>(row[i], weight, TintRed(sumRed, style.m_Color),
                        TintGreen(sumGreen, style.m_Color), TintBlue(sumBlue, style.m_Color));
            }
        }
    }
}

uint32_t DivideByAlpha(uint32_t x, uint32_t n)
{
    // There is no fallback to real division as in ByReciprocal, and n indexes the table directly,
    // so the caller must keep both ranges.
    return DivideByReciprocal(x, n);
}

void DrawRotatedRun(uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du, int32_t dv,
    RotatedStyle const& style)
{
    // The mode is chosen once per run, which keeps mode tests out of the pixel loop.
    if (style.m_Additive && style.m_White)
        DrawFastRun<true, true>(row, count, texels, u, v, du, dv, style);
    else if (style.m_Additive)
        DrawFastRun<true, false>(row, count, texels, u, v, du, dv, style);
    else if (style.m_White)
        DrawFastRun<false, true>(row, count, texels, u, v, du, dv, style);
    else
        DrawFastRun<false, false>(row, count, texels, u, v, du, dv, style);
}

void DrawRotatedRunPlain(uint32_t* row, int count, TexelView const& texels, int32_t u, int32_t v, int32_t du,
    int32_t dv, RotatedStyle const& style)
{
    // Modulo 2^32, i x du equals i wrapping steps of du, so pixel i samples the same position as
    // in DrawFastRun.
    for (int i = 0; i < count; ++i)
        DrawPlainPixel(row[i], texels, int32_t(uint32_t(u) + uint32_t(i) * uint32_t(du)),
            int32_t(uint32_t(v) + uint32_t(i) * uint32_t(dv)), style);
}

}
