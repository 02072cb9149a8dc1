/*
 * Converts a colour into the masked channel fields of a surface format once, so that each pixel
 * then costs a few multiplications and masks. The constructors store the converted fields, and the
 * Apply methods combine them with a destination pixel. NormalFill runs the solid and translucent
 * fill rules over a rectangle itself, while the additive, line and coverage rules are objects for
 * a drawing loop to apply.
 */
#include "engine/graphics/display/SurfaceFill.h"

#include "engine/graphics/display/DDInterface.h"

#include <algorithm>

namespace Engine::SurfaceFormat {

namespace {
    // The cast keeps a negative channel's bits, so callers that multiply by alpha cast back to
    // int32_t first to get a signed product.
    uint32_t Channel(Color const& color, int c)
    {
        int32_t const channels[3] = { color.m_Red, color.m_Green, color.m_Blue };
        return static_cast<uint32_t>(channels[c]);
    }
}

template <typename F>
FillBlend<F>::FillBlend(Color const& color)
    : m_Inverse(static_cast<uint32_t>(256 - color.m_Alpha))
{
    // On RGB565, red 255 at alpha 128 gives (32640 + 128) >> 8 = 128, and 129 × 0xF800 >> 8,
    // masked, is field 15. A destination field of 31 scaled by the inverse 128 is also 15, so the
    // sum of 30 cannot carry into the next channel.
    int32_t rounding = F::kSixteenBit ? 128 : 127;
    m_Source = SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int c) {
        uint32_t scaled
            = static_cast<uint32_t>((static_cast<int32_t>(Channel(color, c)) * color.m_Alpha + rounding) >> 8);
        return (((scaled + 1) * m) >> 8) & m;
    });
}

template <typename F>
uint32_t OpaqueFillPixel(Color const& color)
{
    // The extra 1 lets 255 reach a full 16-bit field: 256 × 0xF800 >> 8 = 0xF800. The 32-bit rule
    // has no such step, so 255 becomes 254 there.
    return SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int c) {
        return (((Channel(color, c) + (F::kSixteenBit ? 1 : 0)) * m) >> 8) & m;
    });
}

template <typename F>
void FillBlendRowPlain(typename F::Pixel* dest, int count, FillBlend<F> const& blend)
{
    for (int i = 0; i < count; ++i)
        dest[i] = static_cast<typename F::Pixel>(blend.Apply(dest[i]));
}

template <typename F>
void NormalFill(View<F> const& view, Rect const& rect, Color const& color)
{
    // The rectangle is not clipped, so it must already lie inside the view. An empty one draws
    // nothing.
    if (color.m_Alpha < 255) {
        FillBlend<F> blend(color);
        for (int y = rect.m_Y; y < rect.m_Y + rect.m_Height; ++y)
            FillBlendRow<F>(view.Row(y) + rect.m_X, rect.m_Width, blend);
        return;
    }
    auto pixel = static_cast<typename F::Pixel>(OpaqueFillPixel<F>(color));
    for (int y = rect.m_Y; y < rect.m_Y + rect.m_Height; ++y)
        std::fill_n(view.Row(y) + rect.m_X, std::max(rect.m_Width, 0), pixel);
}

// The tables are borrowed from the display and must outlive this object. Apply indexes them with a
// destination field plus the increment, so an index reaches at most twice the field's maximum.
template <typename F>
AdditiveFill<F>::AdditiveFill(Color const& color, DDInterface const& display)
{
    m_Table[RED] = display.m_RedAddTable.get();
    m_Table[GREEN] = display.m_GreenAddTable.get();
    m_Table[BLUE] = display.m_BlueAddTable.get();
    for (int c = RED; c <= BLUE; ++c) {
        // Kept within the channel's range so every sum stays inside the table.
        int32_t amount = std::clamp(static_cast<int32_t>(Channel(color, c)) * color.m_Alpha / 255, 0, 255);
        // Drops the amount to the field's width: channel 200 at alpha 128 is 100, which becomes
        // 100 >> 3 = 12 in a 5-bit field.
        m_Increment[c] = static_cast<uint32_t>(amount) >> (8 - F::kBits[c]);
    }
}

template <typename F>
LinePixel<F>::LinePixel(Color const& color)
    : m_Opaque(color.m_Alpha >= 255)
    , m_Inverse(static_cast<uint32_t>(256 - color.m_Alpha))
{
    // An opaque colour skips the alpha scaling because Apply returns this value as it is. Half the
    // mask is added before the shift as rounding: blue 128 in 5 bits is (128 × 31 + 15) >> 8 = 15.
    m_Source = SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int c) {
        uint32_t value = m_Opaque
            ? Channel(color, c)
            : static_cast<uint32_t>((static_cast<int32_t>(Channel(color, c)) * color.m_Alpha + 128) >> 8);
        return ((value * m + (m >> 1)) >> 8) & m;
    });
}

template <typename F>
AntialiasPixel<F>::AntialiasPixel(Color const& color)
    : m_Alpha(static_cast<uint32_t>(color.m_Alpha))
{
    // Alpha is left out of the stored colour, since Apply folds it into the weight of each pixel.
    m_Color = SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int c) { return ((Channel(color, c) * m) >> 8) & m; });
}

template <typename F>
uint32_t AntialiasPixel<F>::Apply(uint32_t d, uint32_t w) const
{
    bool opaque = m_Alpha >= 255;
    if constexpr (F::kSixteenBit) {
        uint32_t colorWeight, destWeight;
        if (opaque) {
            colorWeight = w >> 3;
            destWeight = (256 - w) >> 3;
        } else {
            // Alpha 127 with w 128 gives t = 16384, so the colour weighs 8 and the destination 24,
            // out of 32.
            uint32_t t = (m_Alpha + 1) * w;
            colorWeight = t >> 11;
            destWeight = (256 - (t >> 8)) >> 3;
        }
        // The two weights never total more than 32, and each product is masked before the
        // addition, so no field overflows into its neighbour.
        uint32_t mixed = (((Spread<F>(m_Color) * colorWeight) >> 5) & F::kSpreadMask)
            + (((Spread<F>(d) * destWeight) >> 5) & F::kSpreadMask);
        return Fold(mixed);
    } else {
        uint32_t weight = opaque ? w : ((m_Alpha + 1) * w) >> 8;
        uint32_t result = 0;
        // Each byte is blended by itself, and the top byte of the result stays zero.
        for (uint32_t shift = 0; shift <= 16; shift += 8) {
            uint32_t dest = (d >> shift) & 0xFF;
            uint32_t source = (m_Color >> shift) & 0xFF;
            result |= (((dest * (256 - weight) + source * weight) >> 8) & 0xFF) << shift;
        }
        return result;
    }
}

template <typename F>
CoveragePixel<F>::CoveragePixel(Color const& color)
    : m_Alpha(color.m_Alpha)
{
    // The fields stay in their mask positions so that Apply can add them straight to the masked
    // destination. Alpha is kept apart because it scales the coverage there.
    for (int c = RED; c <= BLUE; ++c)
        m_Color[c] = ((Channel(color, c) * F::kMask[c]) >> 8) & F::kMask[c];
}

// The template bodies live in this source file, so other files can link only to the forms
// instantiated here. A new template needs a line in this list, and a new format needs its own use
// of the macro.
#define FLOEWARD_SURFACE_FILL(F)                                                                                       \
    template struct FillBlend<F>;                                                                                      \
    template uint32_t OpaqueFillPixel<F>(Color const&);                                                                \
    template void FillBlendRowPlain<F>(F::Pixel*, int, FillBlend<F> const&);                                           \
    template void NormalFill<F>(View<F> const&, Rect const&, Color const&);                                            \
    template struct AdditiveFill<F>;                                                                                   \
    template struct LinePixel<F>;                                                                                      \
    template struct AntialiasPixel<F>;                                                                                 \
    template struct CoveragePixel<F>;

FLOEWARD_SURFACE_FILL(RGB565)
FLOEWARD_SURFACE_FILL(RGB555)
FLOEWARD_SURFACE_FILL(XRGB8888)

}
