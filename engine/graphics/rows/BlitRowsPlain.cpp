/*
 * Blends, adds, fills and gathers 32-bit pixels one at a time, giving the results that the vector
 * kernels must match exactly. Area functions walk the rows and hand each to a loop that mixes the
 * source into the destination in place; callers reach them through one constant table. The vector
 * kernels also call that table for colours with channels outside 0..255 and for the columns their
 * gather leaves over, so a change of rounding here has to be made there too.
 */
#include "engine/graphics/rows/BlitRows.h"

#include "engine/graphics/rows/PixelBlend.h"

namespace Engine::BlitRows {

using namespace PixelBlend;

namespace {
    // Calls row(dest, src) for each row of the area; the run lengths are not
    // needed by the plain forms, which look at every pixel.
    template <class RowFunction>
    void EachRow(BlitArea const& area, RowFunction const& row)
    {
        // Pitches count pixels, not bytes, since they are added to uint32_t pointers.
        for (int y = 0; y < area.m_Height; ++y)
            row(area.m_Dest + y * area.m_DestPitch, area.m_Src + y * area.m_SrcPitch);
    }

    void OpaqueOverRow(uint32_t* dest, uint32_t const* src, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Alpha 255 needs its own copy to be exact: mixed at weight 255, a channel of 200 over
            // 0 would give 51000 / 256 = 199.
            uint32_t a = Alpha(src[i]);
            if (a == 255)
                dest[i] = src[i];
            else if (a != 0)
                dest[i] = OpaqueOver(dest[i], src[i], a);
        }
    }

    void OverRow(uint32_t* dest, uint32_t const* src, int count)
    {
        for (int i = 0; i < count; ++i) {
            uint32_t a = Alpha(src[i]);
            if (a != 0)
                dest[i] = OverPaired(dest[i], src[i], a);
        }
    }

    void TintedOverRow(uint32_t* dest, uint32_t const* src, int count, Color const& color)
    {
        uint32_t r = uint32_t(color.m_Red), g = uint32_t(color.m_Green), b = uint32_t(color.m_Blue);
        uint32_t colorAlpha = uint32_t(color.m_Alpha);
        bool grey = r == g && g == b;
        for (int i = 0; i < count; ++i) {
            uint32_t s = src[i];
            uint32_t d = dest[i];
            uint32_t a = Alpha(s) * colorAlpha / 255;
            // This also keeps n above 0 for the weight's division by it, as n would be 0 over a
            // transparent destination.
            if (a == 0)
                continue;
            uint32_t n = OverAlpha(Alpha(d), a);
            uint32_t w = OverWeight(a, n);
            uint32_t v = 256 - w;
            // The largest product, 0xFF00 * 255 * 255, still fits 32 bits. Both terms keep their
            // fractions below bit 8 until the sum is masked, so these can carry into green.
            uint32_t green = ((((s & 0xFF00) * w * g) >> 16) + (((d & 0xFF00) * v) >> 8)) & 0xFF00;
            uint32_t redBlue;
            if (grey) {
                // Scaling by the colour is floored before weighing, unlike the branch below: blue
                // 3, colour 128 and w 200 give 1, then 200 / 256 = 0, where the other order gives
                // 76800 / 65536 = 1.
                redBlue
                    = ((((((s & 0xFF00FF) * g) >> 8) & 0xFF00FF) * w >> 8) + (((d & 0xFF00FF) * v) >> 8)) & 0xFF00FF;
            } else {
                // The shift between the two products keeps red within 32 bits.
                uint32_t red = (((((s & 0xFF0000) * w) >> 8) * r) >> 8) + (((d & 0xFF0000) * v) >> 8);
                uint32_t blue = (((s & 0xFF) * w * b) >> 16) + (((d & 0xFF) * v) >> 8);
                redBlue = (red & 0xFF0000) | (blue & 0xFF);
            }
            dest[i] = n << 24 | redBlue | green;
        }
    }

    void AddRow(uint32_t* dest, uint32_t const* src, int count, Color const& color, bool useSourceAlpha)
    {
        // White skips the multipliers because a factor of 255 would turn 255 into 254.
        bool white = color == Color::White;
        uint32_t colorAlpha = uint32_t(color.m_Alpha);
        uint32_t kr = uint32_t(color.m_Red) * colorAlpha / 255;
        uint32_t kg = uint32_t(color.m_Green) * colorAlpha / 255;
        uint32_t kb = uint32_t(color.m_Blue) * colorAlpha / 255;
        for (int i = 0; i < count; ++i) {
            uint32_t s = src[i];
            uint32_t sa = Alpha(s);
            uint32_t red, green, blue;
            if (white) {
                red = Red(s);
                green = Green(s);
                blue = Blue(s);
                if (useSourceAlpha) {
                    red = red * sa / 256;
                    green = green * sa / 256;
                    blue = blue * sa / 256;
                }
            } else if (useSourceAlpha) {
                red = Red(s) * kr * sa / 65536;
                green = Green(s) * kg * sa / 65536;
                // Blue is floored after each product, red and green once; the vector form repeats
                // this difference.
                blue = ((Blue(s) * kb / 256) * sa) / 256;
            } else {
                red = Red(s) * kr / 256;
                green = Green(s) * kg / 256;
                blue = Blue(s) * kb / 256;
            }
            dest[i] = Add(dest[i], red, green, blue);
        }
    }

    void FillOverRow(uint32_t* dest, int count, Color const& color)
    {
        uint32_t a = uint32_t(color.m_Alpha);
        for (int i = 0; i < count; ++i)
            dest[i] = Over(dest[i], uint32_t(color.m_Red), uint32_t(color.m_Green), uint32_t(color.m_Blue), a);
    }

    void OpaqueOverArea(BlitArea const& area)
    {
        EachRow(area, [&](uint32_t* dest, uint32_t const* src) { OpaqueOverRow(dest, src, area.m_Width); });
    }

    void OverArea(BlitArea const& area)
    {
        EachRow(area, [&](uint32_t* dest, uint32_t const* src) { OverRow(dest, src, area.m_Width); });
    }

    void TintedOverArea(BlitArea const& area, Color const& color)
    {
        EachRow(area, [&](uint32_t* dest, uint32_t const* src) { TintedOverRow(dest, src, area.m_Width, color); });
    }

    void AddArea(BlitArea const& area, Color const& color, bool useSourceAlpha)
    {
        EachRow(
            area, [&](uint32_t* dest, uint32_t const* src) { AddRow(dest, src, area.m_Width, color, useSourceAlpha); });
    }

    void AddWeighedArea(BlitArea const& area)
    {
        // The top byte of these source pixels holds a run length, not alpha, so only the three
        // colours are added.
        EachRow(area, [&](uint32_t* dest, uint32_t const* src) {
            for (int i = 0; i < area.m_Width; ++i)
                dest[i] = Add(dest[i], Red(src[i]), Green(src[i]), Blue(src[i]));
        });
    }

    void FillOverArea(BlitArea const& area, Color const& color)
    {
        // EachRow is not used, so the source pointer is never touched.
        for (int y = 0; y < area.m_Height; ++y)
            FillOverRow(area.m_Dest + y * area.m_DestPitch, area.m_Width, color);
    }

    void GatherRow(uint32_t* out, uint32_t const* row, int32_t const* columns, int count, int)
    {
        // Columns are not checked and must lie within the row.
        for (int i = 0; i < count; ++i)
            out[i] = row[columns[i]];
    }

    void GatherRows(uint32_t* out, ptrdiff_t outPitch, uint32_t const* const* rows, int rowCount,
        int32_t const* columns, int count, int width)
    {
        for (int r = 0; r < rowCount; ++r)
            GatherRow(out + r * outPitch, rows[r], columns, count, width);
    }

    // The order must follow the fields of Kernels, as the entries are matched by position.
    Kernels const kPlain{ OpaqueOverArea, OverArea, TintedOverArea, AddArea, AddWeighedArea, FillOverArea, GatherRow,
        GatherRows };
}

Kernels const& Plain()
{
    return kPlain;
}

}
