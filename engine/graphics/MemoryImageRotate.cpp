#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/PixelBlend.h"
#include "engine/graphics/TexelView.h"

#include <algorithm>
#include <cmath>

// The rotated blit of the memory image: bilinear sampling in 16.16 fixed
// point, with the run of destination pixels whose four texels lie inside the
// source rectangle found once per row. With angle 0 it serves every
// float-position blit.

namespace Engine {

using namespace PixelBlend;

namespace {
    struct RotatedPixel {
        bool m_Additive = false;
        bool m_White = true;
        Color m_Color;
        uint32_t m_AddRed = 0, m_AddGreen = 0, m_AddBlue = 0;

        void Draw(uint32_t& dest, TexelView const& texels, int32_t u, int32_t v) const
        {
            int tx = u >> 16;
            int ty = v >> 16;
            uint32_t fx = (uint32_t(u) & 0xFFFE) + 1;
            uint32_t fy = (uint32_t(v) & 0xFFFE) + 1;
            uint32_t const* top = texels.Row(ty) + tx;
            uint32_t const* bottom = texels.Row(ty + 1) + tx;
            uint32_t texel[4] = { top[0], top[1], bottom[0], bottom[1] };
            uint32_t bilinear[4] = { ((0x10000 - fx) * (0x10000 - fy)) >> 16, (fx * (0x10000 - fy)) >> 16,
                ((0x10000 - fx) * fy) >> 16, (fx * fy) >> 16 };
            uint32_t sumAlpha = 0, sumRed = 0, sumGreen = 0, sumBlue = 0;
            bool tinted = !m_Additive && !m_White;
            for (int k = 0; k < 4; ++k) {
                uint32_t weight = (bilinear[k] * Alpha(texel[k])) >> 16;
                if (tinted)
                    weight = (weight * uint32_t(m_Color.m_Alpha)) >> 8;
                sumAlpha += weight;
                sumRed += Red(texel[k]) * weight;
                sumGreen += Green(texel[k]) * weight;
                sumBlue += Blue(texel[k]) * weight;
            }
            if (sumAlpha == 0)
                return;
            if (m_Additive) {
                if (m_White)
                    dest = Add(dest, sumRed >> 8, sumGreen >> 8, sumBlue >> 8);
                else
                    dest = Add(dest, ((sumRed >> 8) * m_AddRed) >> 8, (sumGreen * m_AddGreen) >> 16,
                        (sumBlue * m_AddBlue) >> 16);
                return;
            }
            uint32_t red, green, blue;
            if (m_White) {
                red = sumRed >> 8;
                green = sumGreen >> 8;
                blue = sumBlue >> 8;
            } else {
                red = (sumRed * (uint32_t(m_Color.m_Red) + 1)) >> 16;
                green = ((sumGreen >> 8) * (uint32_t(m_Color.m_Green) + 1)) >> 8;
                blue = ((sumBlue >> 8) * (uint32_t(m_Color.m_Blue) + 1)) >> 8;
            }
            if (sumAlpha > 250) {
                dest = Pack(255, red, green, blue);
                return;
            }
            // A premultiplied composite turned back into straight colour.
            uint32_t da = Alpha(dest);
            uint32_t t = 256 - sumAlpha;
            uint32_t n = 256 - (((256 - da) * t) >> 8);
            auto mix = [&](uint32_t destChannel, uint32_t channel) {
                return ((((destChannel * da) >> 8) * t + channel * 256) / n) & 0xFF;
            };
            dest = Pack(n - 1, mix(Red(dest), red), mix(Green(dest), green), mix(Blue(dest), blue));
        }
    };
}

void MemoryImage::BltF(
    Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode)
{
    BltRotated(src, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, double angle, float centerX, float centerY)
{
    src->m_Drawn = true;
    TRect<double> bounds;
    if (!GetRotatedBounds(x, y, srcRect, clipRect, angle, bounds, centerX, centerY))
        return;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (!source || (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE))
        return;

    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(*source, srcRect, false, scratch);
    RotatedPixel pixel;
    pixel.m_Additive = drawMode == DRAWMODE_ADDITIVE;
    pixel.m_White = color == Color::White;
    pixel.m_Color = color;
    uint32_t colorAlpha = uint32_t(color.m_Alpha);
    pixel.m_AddRed = uint32_t(color.m_Red) * colorAlpha / 255;
    pixel.m_AddGreen = uint32_t(color.m_Green) * colorAlpha / 255;
    pixel.m_AddBlue = uint32_t(color.m_Blue) * colorAlpha / 255;

    double c = std::cos(angle);
    double s = std::sin(angle);
    int32_t du = static_cast<int32_t>(c * 65536);
    int32_t dv = static_cast<int32_t>(s * 65536);
    int x0 = static_cast<int>(bounds.m_X);
    int y0 = static_cast<int>(bounds.m_Y);
    int last = static_cast<int>(bounds.m_Width - 1.0);
    float xr = x0 - centerX - x;
    int32_t sw = srcRect.m_Width;
    int32_t sh = srcRect.m_Height;
    ARGB* bits = GetBits();

    for (int k = 0; k < bounds.m_Height; ++k) {
        int rowY = y0 + k;
        float yr = rowY - centerY - y;
        int32_t u = static_cast<int32_t>((xr * c - yr * s + centerX) * 65536);
        int32_t v = static_cast<int32_t>((xr * s + yr * c + centerY) * 65536);
        int i0 = 0;
        int i1 = last;
        if (du < 0) {
            if ((u >> 16) < 0)
                continue;
            int q = ((sw << 16) - u - 0x27FFF) / du;
            if (q >= 0)
                i0 = q;
            i1 = std::min(i1, (0x7FFF - u) / du);
        } else if (du > 0) {
            if ((u >> 16) >= sw - 1)
                continue;
            int q = (0x10000 - u) / du;
            if (q > 0)
                i0 = q;
            i1 = std::min(i1, ((sw << 16) - u - 0x17FFF) / du);
        } else if (u < 0 || u >= (sw << 16) - 0x10000) {
            continue;
        }
        if (dv < 0) {
            if ((v >> 16) < 0)
                continue;
            i0 = std::max(i0, ((sh << 16) - v - 0x27FFF) / dv);
            i1 = std::min(i1, -(v / dv));
        } else if (dv > 0) {
            if ((v >> 16) >= sh - 1)
                continue;
            i0 = std::max(i0, (0x10000 - v) / dv);
            i1 = std::min(i1, ((sh << 16) - v - 0x17FFF) / dv);
        } else if (v < 0 || v >= (sh << 16) - 0x10000) {
            continue;
        }
        ARGB* row = bits + static_cast<size_t>(rowY) * m_Width + x0;
        for (int i = i0; i <= i1; ++i)
            pixel.Draw(row[i], texels, int32_t(uint32_t(u) + uint32_t(i) * uint32_t(du)),
                int32_t(uint32_t(v) + uint32_t(i) * uint32_t(dv)));
    }
    MarkBitsChanged();
}

}
