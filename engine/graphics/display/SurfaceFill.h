#pragma once

#include "engine/graphics/display/SurfaceFormat.h"
#include "engine/support/Color.h"
#include "engine/support/TRect.h"

#include <cstdint>

// The pixel rules of fills and lines on display surfaces, over a surface
// format F. The colour is converted into the surface's fields once per call;
// translucent pixels are blended on the masked fields in place. The 16- and
// 32-bit rules differ in their rounding constants as the fills always have.

namespace Engine {

class DDInterface;

namespace SurfaceFormat {

    // A translucent fill colour as the surface part s added to each pixel,
    // whose fields are first scaled by 256 - a.
    template <typename F>
    struct FillBlend {
        explicit FillBlend(Color const& color);

        uint32_t Apply(uint32_t d) const
        {
            return SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int) {
                if constexpr (F::kSixteenBit)
                    return (((d & m) * m_Inverse + m) >> 8) & m;
                else
                    return (((d & m) * m_Inverse) >> 8) & m;
            }) + m_Source;
        }

        uint32_t m_Source = 0;
        uint32_t m_Inverse = 0;
    };

    // The pixel of an opaque fill.
    template <typename F>
    uint32_t OpaqueFillPixel(Color const& color);

    // Blends count pixels of a row with the fill colour.
    template <typename F>
    void FillBlendRow(typename F::Pixel* dest, int count, FillBlend<F> const& blend);
    template <typename F>
    void FillBlendRowPlain(typename F::Pixel* dest, int count, FillBlend<F> const& blend);

    // NormalFillRect: opaque colours are written, translucent ones blended.
    template <typename F>
    void NormalFill(View<F> const& view, Rect const& rect, Color const& color);

    // Adds the colour scaled by its alpha to each channel, saturating through
    // the display's tables.
    template <typename F>
    struct AdditiveFill {
        AdditiveFill(Color const& color, DDInterface const& display);

        uint32_t Apply(uint32_t d) const
        {
            return SumChannels<F>([&](uint32_t m, uint32_t shift, uint32_t, int c) {
                return m_Table[c][((d & m) >> shift) + m_Increment[c]] << shift;
            });
        }

        uint32_t m_Increment[3] = { 0, 0, 0 };
        uint32_t const* m_Table[3] = { nullptr, nullptr, nullptr };
    };

    // The pixel of NormalDrawLine.
    template <typename F>
    struct LinePixel {
        explicit LinePixel(Color const& color);

        uint32_t Apply(uint32_t d) const
        {
            if (m_Opaque)
                return m_Source;
            return SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int) {
                return (((d & m) * m_Inverse + (m >> 1)) >> 8) & m;
            }) + m_Source;
        }

        bool m_Opaque = true;
        uint32_t m_Source = 0;
        uint32_t m_Inverse = 0;
    };

    // A pixel of the antialiased line blended with the colour by weight w
    // (0..255), scaled further by the colour's alpha when it is below 255.
    template <typename F>
    struct AntialiasPixel {
        explicit AntialiasPixel(Color const& color);

        uint32_t Apply(uint32_t d, uint32_t w) const;

        uint32_t m_Color = 0;
        uint32_t m_Alpha = 255;
    };

    // The coverage blend of FillSpansWithCoverage: a = ((v + 1) × alpha) >> 8.
    template <typename F>
    struct CoveragePixel {
        explicit CoveragePixel(Color const& color);

        uint32_t Apply(uint32_t d, uint32_t v) const
        {
            uint32_t a = static_cast<uint32_t>((static_cast<int32_t>(v) + 1) * m_Alpha >> 8);
            return SumChannels<F>([&](uint32_t m, uint32_t, uint32_t, int c) {
                return (((d & m) * (256 - a) + m_Color[c] * a) >> 8) & m;
            });
        }

        int32_t m_Alpha = 255;
        uint32_t m_Color[3] = { 0, 0, 0 };
    };

}

}
