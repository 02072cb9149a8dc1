/*
 * Draws textured or plain triangles into a pixel buffer in software. The entry points all lead to
 * RasterizeTriangleStrip, which fills one TriangleJob with the target, the texture and the
 * settings, and calls its Draw for the triangles that may touch the clip rectangle. Draw finds the
 * covered pixels with integer edge functions and reads texture positions and colours from planes
 * laid through the corners. For a covered pixel it makes a source colour, loads the target pixel,
 * blends the two and stores the result.
 */
#include "engine/graphics/TriangleRasterizer.h"

#include "engine/graphics/Matrix3x3.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/rows/PixelBlend.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace PixelBlend;

namespace {
    // Positions are snapped to 1/256 pixel; edge functions are exact in 64 bits.
    constexpr int kSubPixel = 256;

    // A position in units of 1/256 pixel. The members are 64 bits wide so that products of two
    // differences stay exact.
    struct Point {
        int64_t m_X = 0;
        int64_t m_Y = 0;
    };

    // Rounds to the nearest step, with halves going up for negative positions too: x = 10.3 gives
    // 2636.8 and becomes 2637. Equal corners of two triangles snap to the same point, which the
    // rule for shared edges depends on.
    Point Snap(TriangleVertex const& vertex)
    {
        return Point{ static_cast<int64_t>(std::floor(double(vertex.x) * kSubPixel + 0.5)),
            static_cast<int64_t>(std::floor(double(vertex.y) * kSubPixel + 0.5)) };
    }

    // Positive inside a triangle whose corners run a, b, c with positive area.
    int64_t EdgeFunction(Point const& a, Point const& b, int64_t px, int64_t py)
    {
        // This is twice the signed area of the triangle a, b, (px, py). With y running down, the
        // corners (0, 0), (256, 0), (0, 256) give 65536, so a positive area means clockwise on the
        // screen.
        return (b.m_X - a.m_X) * (py - a.m_Y) - (b.m_Y - a.m_Y) * (px - a.m_X);
    }

    // Pixels exactly on an edge belong to the triangle when the edge is a top
    // edge (horizontal, the triangle below it) or a left edge; the edge runs
    // the other way in the neighbour that shares it, so it is drawn once.
    bool IsTopLeft(Point const& a, Point const& b)
    {
        // For positive area with y running down, a left edge runs upwards (dy < 0) and a top edge
        // runs to the right.
        int64_t dy = b.m_Y - a.m_Y;
        int64_t dx = b.m_X - a.m_X;
        return dy < 0 || (dy == 0 && dx > 0);
    }

    // An attribute that varies linearly across the triangle: value = base + dx x + dy y.
    struct Plane {
        double m_Base = 0, m_DX = 0, m_DY = 0;

        // Solves for the two slopes from the differences along the edges v0-v1 and v0-v2. With
        // corners (0, 0), (10, 0), (0, 10) and values 0, 20, 0, det is 100, m_DX is 2 and m_DY is
        // 0. The corners must not lie on one line, since det is the divisor; Draw returns early on
        // a zero area.
        static Plane Through(TriangleVertex const* v[3], double values[3])
        {
            double x0 = v[0]->x, y0 = v[0]->y;
            double e1x = v[1]->x - x0, e1y = v[1]->y - y0;
            double e2x = v[2]->x - x0, e2y = v[2]->y - y0;
            double det = e1x * e2y - e2x * e1y;
            double d1 = values[1] - values[0];
            double d2 = values[2] - values[0];
            Plane plane;
            plane.m_DX = (d1 * e2y - d2 * e1y) / det;
            plane.m_DY = (e1x * d2 - e2x * d1) / det;
            plane.m_Base = values[0] - plane.m_DX * x0 - plane.m_DY * y0;
            return plane;
        }
        double At(double x, double y) const { return m_Base + m_DX * x + m_DY * y; }
    };

    // The pixel buffer drawn into. Load and Store convert between its format and 0xAARRGGBB, so
    // the blending sees only one layout. Neither checks x and y against the buffer; Draw's
    // clipping has to do that.
    struct Target {
        uint8_t* m_Bits = nullptr;
        int m_Pitch = 0;
        int m_Format = TARGET_FORMAT_8888;

        bool Is16Bit() const { return m_Format == TARGET_FORMAT_565 || m_Format == TARGET_FORMAT_555; }

        uint32_t Load(int x, int y) const
        {
            // The pitch counts bytes, so the row is found before the pointer is cast to the pixel
            // type.
            uint8_t const* row = m_Bits + static_cast<ptrdiff_t>(y) * m_Pitch;
            if (!Is16Bit()) {
                uint32_t pixel = reinterpret_cast<uint32_t const*>(row)[x];
                return m_Format == TARGET_FORMAT_888 ? pixel | 0xFF000000 : pixel;
            }
            uint32_t word = reinterpret_cast<uint16_t const*>(row)[x];
            bool is565 = m_Format == TARGET_FORMAT_565;
            uint32_t red = (word >> (is565 ? 11 : 10)) & 0x1F;
            uint32_t green = is565 ? (word >> 5) & 0x3F : (word >> 5) & 0x1F;
            uint32_t blue = word & 0x1F;
            // The top bits are repeated in the low ones so that the full range is reached: a 6-bit
            // 63 becomes 252 | 3 = 255, where a plain shift would stop at 252.
            uint32_t green8 = is565 ? (green << 2 | green >> 4) : (green << 3 | green >> 2);
            return Pack(255, red << 3 | red >> 2, green8, blue << 3 | blue >> 2);
        }

        void Store(int x, int y, uint32_t pixel) const
        {
            uint8_t* row = m_Bits + static_cast<ptrdiff_t>(y) * m_Pitch;
            if (!Is16Bit()) {
                reinterpret_cast<uint32_t*>(row)[x] = m_Format == TARGET_FORMAT_888 ? pixel | 0xFF000000 : pixel;
                return;
            }
            // The low bits are cut off, not rounded. A word that was loaded and is stored
            // unchanged therefore comes back the same: 5-bit 16 loads as 132, and 132 >> 3 is 16
            // again.
            uint16_t word = m_Format == TARGET_FORMAT_565
                ? uint16_t((Red(pixel) >> 3) << 11 | (Green(pixel) >> 2) << 5 | Blue(pixel) >> 3)
                : uint16_t((Red(pixel) >> 3) << 10 | (Green(pixel) >> 3) << 5 | Blue(pixel) >> 3);
            reinterpret_cast<uint16_t*>(row)[x] = word;
        }
    };

    struct Texture {
        uint32_t const* m_Bits = nullptr;
        int m_Width = 0;
        int m_Height = 0;

        // Positions outside the texture take the nearest border texel. Linear sampling needs this,
        // as it asks for texel -1 when u is below 0.5. The size must be at least 1 by 1.
        uint32_t At(int x, int y) const
        {
            x = std::clamp(x, 0, m_Width - 1);
            y = std::clamp(y, 0, m_Height - 1);
            return m_Bits[static_cast<size_t>(y) * m_Width + x];
        }

        // u and v in texels; nearest picks the texel the point falls in,
        // linear weighs the four around it in 1/256 steps.
        uint32_t Sample(double u, double v, bool linear) const
        {
            if (!linear)
                return At(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
            // Texel centres lie at halves, so half a texel is taken off first. For u = 2.25, fu is
            // 1.75, x is 1 and wx is 192: texel 1 weighs 64 and texel 2 weighs 192.
            double fu = u - 0.5, fv = v - 0.5;
            int x = static_cast<int>(std::floor(fu));
            int y = static_cast<int>(std::floor(fv));
            uint32_t wx = static_cast<uint32_t>((fu - x) * 256);
            uint32_t wy = static_cast<uint32_t>((fv - y) * 256);
            uint32_t p00 = At(x, y), p10 = At(x + 1, y), p01 = At(x, y + 1), p11 = At(x + 1, y + 1);
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t top = ((p00 >> shift) & 0xFF) * (256 - wx) + ((p10 >> shift) & 0xFF) * wx;
                uint32_t bottom = ((p01 >> shift) & 0xFF) * (256 - wx) + ((p11 >> shift) & 0xFF) * wx;
                // Both passes of weights sum to 256, so a channel reaches at most 255 * 65536,
                // which fits 32 bits and shifts back to 255.
                result |= ((top * (256 - wy) + bottom * wy) >> 16) << shift;
            }
            return result;
        }
    };

    // Scales each channel of a pixel by a colour channel: (t (c + 1)) >> 8,
    // so a channel of 255 leaves it as it is.
    uint32_t Modulate(uint32_t texel, uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
    {
        return Pack((Alpha(texel) * (alpha + 1)) >> 8, (Red(texel) * (red + 1)) >> 8, (Green(texel) * (green + 1)) >> 8,
            (Blue(texel) * (blue + 1)) >> 8);
    }

    // Puts a source pixel over or onto the target pixel. Additive mode scales the source by its
    // alpha first, so alpha 0 adds nothing. In normal mode the two ends are taken directly: 255
    // replaces the target and 0 leaves it as it is.
    uint32_t Blend(uint32_t dest, uint32_t src, int drawMode)
    {
        uint32_t a = Alpha(src);
        if (drawMode == DRAWMODE_ADDITIVE)
            return Add(dest, (Red(src) * (a + 1)) >> 8, (Green(src) * (a + 1)) >> 8, (Blue(src) * (a + 1)) >> 8);
        if (a == 255)
            return src;
        if (a == 0)
            return dest;
        return Over(dest, Red(src), Green(src), Blue(src), a);
    }

    // Keeps a channel within its byte. A colour plane evaluated at a pixel can land slightly
    // outside 0 to 255 through rounding, and the excess would spill into the neighbouring channels
    // when packed.
    uint32_t ClampChannel(int32_t value)
    {
        return static_cast<uint32_t>(std::clamp(value, 0, 255));
    }

    // What the triangles of one strip have in common. Draw changes none of it, so one job serves
    // the whole strip.
    struct TriangleJob {
        Target m_Target;
        Texture m_Texture;
        bool m_HasTexture = false;
        bool m_Linear = false;
        bool m_VertexColors = false;
        int m_DrawMode = DRAWMODE_NORMAL;
        uint32_t m_Color = 0xFFFFFFFF;
        Rect m_Clip;

        void Draw(TriangleVertex const& v0, TriangleVertex const& v1, TriangleVertex const& v2) const;
    };

    // Accepts corners in either winding and sets them to positive area first, because the edge
    // tests and IsTopLeft hold only for that direction.
    void TriangleJob::Draw(TriangleVertex const& v0, TriangleVertex const& v1, TriangleVertex const& v2) const
    {
        TriangleVertex const* v[3] = { &v0, &v1, &v2 };
        Point p[3] = { Snap(v0), Snap(v1), Snap(v2) };
        int64_t area = EdgeFunction(p[0], p[1], p[2].m_X, p[2].m_Y);
        if (area == 0)
            return;
        // Positions and vertices are swapped together, so that p[k] and v[k] go on naming the same
        // corner when the planes are built.
        if (area < 0) {
            std::swap(p[1], p[2]);
            std::swap(v[1], v[2]);
        }

        // The pixels whose centres can be inside, cut to the clip rectangle.
        int64_t minX = std::min({ p[0].m_X, p[1].m_X, p[2].m_X });
        int64_t maxX = std::max({ p[0].m_X, p[1].m_X, p[2].m_X });
        int64_t minY = std::min({ p[0].m_Y, p[1].m_Y, p[2].m_Y });
        int64_t maxY = std::max({ p[0].m_Y, p[1].m_Y, p[2].m_Y });
        // Integer division cuts towards zero, so negative values need their own branch. ceilDiv
        // turns 300 into 2 and -300 into -1; floorDiv turns them into 1 and -2.
        auto ceilDiv
            = [](int64_t value) { return value >= 0 ? (value + kSubPixel - 1) / kSubPixel : -((-value) / kSubPixel); };
        auto floorDiv
            = [](int64_t value) { return value >= 0 ? value / kSubPixel : -((-value + kSubPixel - 1) / kSubPixel); };
        int64_t left = std::max<int64_t>(ceilDiv(minX), m_Clip.m_X);
        int64_t right = std::min<int64_t>(floorDiv(maxX), m_Clip.m_X + m_Clip.m_Width - 1);
        int64_t top = std::max<int64_t>(ceilDiv(minY), m_Clip.m_Y);
        int64_t bottom = std::min<int64_t>(floorDiv(maxY), m_Clip.m_Y + m_Clip.m_Height - 1);
        if (left > right || top > bottom)
            return;

        // Edge k lies opposite corner k. The edge values are whole numbers, so subtracting 1 turns
        // "at least 0" into "greater than 0" and leaves out the pixels exactly on an edge that is
        // neither top nor left.
        int64_t bias[3]
            = { IsTopLeft(p[1], p[2]) ? 0 : 1, IsTopLeft(p[2], p[0]) ? 0 : 1, IsTopLeft(p[0], p[1]) ? 0 : 1 };
        // One pixel to the right raises px by 256, which changes an edge function by -(b.y - a.y)
        // * 256. Adding this along the row gives the same exact value as evaluating the function
        // again.
        int64_t stepX[3] = { -(p[2].m_Y - p[1].m_Y) * kSubPixel, -(p[0].m_Y - p[2].m_Y) * kSubPixel,
            -(p[1].m_Y - p[0].m_Y) * kSubPixel };

        // Attribute planes: texture position in texels and, with vertex colours,
        // the four channels.
        Plane u, tv, channel[4];
        if (m_HasTexture) {
            double us[3], vs[3];
            for (int k = 0; k < 3; ++k) {
                us[k] = double(v[k]->u) * m_Texture.m_Width;
                vs[k] = double(v[k]->v) * m_Texture.m_Height;
            }
            u = Plane::Through(v, us);
            tv = Plane::Through(v, vs);
        }
        if (m_VertexColors) {
            for (int c = 0; c < 4; ++c) {
                double values[3];
                for (int k = 0; k < 3; ++k) {
                    // The choice is made for each corner, so a triangle can blend from its own
                    // colours into the blit's. Channel c is byte c of the colour: 0 is blue and 3
                    // is alpha.
                    uint32_t own = v[k]->color != 0 ? v[k]->color : m_Color;
                    values[k] = (own >> (8 * c)) & 0xFF;
                }
                channel[c] = Plane::Through(v, values);
            }
        }

        for (int64_t y = top; y <= bottom; ++y) {
            // Pixel centres lie at whole coordinates, so the sample point is the pixel's number
            // times 256 with no half added.
            int64_t sampleY = y * kSubPixel;
            int64_t sampleX = left * kSubPixel;
            int64_t e[3] = { EdgeFunction(p[1], p[2], sampleX, sampleY), EdgeFunction(p[2], p[0], sampleX, sampleY),
                EdgeFunction(p[0], p[1], sampleX, sampleY) };
            for (int64_t x = left; x <= right; ++x) {
                if (e[0] - bias[0] >= 0 && e[1] - bias[1] >= 0 && e[2] - bias[2] >= 0) {
                    uint32_t color = m_Color;
                    if (m_VertexColors) {
                        color = 0;
                        for (int c = 0; c < 4; ++c)
                            color |= ClampChannel(static_cast<int32_t>(channel[c].At(double(x), double(y)))) << (8 * c);
                    }
                    // Without a texture the colour itself is the source pixel; with one it scales
                    // the texel, alpha included.
                    uint32_t src = color;
                    if (m_HasTexture) {
                        uint32_t texel
                            = m_Texture.Sample(u.At(double(x), double(y)), tv.At(double(x), double(y)), m_Linear);
                        src = Modulate(texel, Alpha(color), Red(color), Green(color), Blue(color));
                    }
                    int px = static_cast<int>(x), py = static_cast<int>(y);
                    m_Target.Store(px, py, Blend(m_Target.Load(px, py), src, m_DrawMode));
                }
                for (int k = 0; k < 3; ++k)
                    e[k] += stepX[k];
            }
        }
    }

    // Compares the bounding box with the first and last pixel centres of the clip rectangle.
    // Passing does not mean that the triangle covers a pixel; Draw still cuts its own range.
    bool OutsideClip(TriangleVertex const& a, TriangleVertex const& b, TriangleVertex const& c, Rect const& clip)
    {
        float minX = std::min({ a.x, b.x, c.x }), maxX = std::max({ a.x, b.x, c.x });
        float minY = std::min({ a.y, b.y, c.y }), maxY = std::max({ a.y, b.y, c.y });
        return maxX < clip.m_X || minX > clip.m_X + clip.m_Width - 1 || maxY < clip.m_Y
            || minY > clip.m_Y + clip.m_Height - 1;
    }
}

void RasterizeTriangleStrip(TriangleVertex const* vertices, int vertexCount, MemoryImage* texture, Color const& color,
    int drawMode, Rect const& clipRect, void* destBits, int destPitch, int formatCode, bool linearFilter,
    bool useVertexColors)
{
    // This stands before the early return, so it also happens for a call that draws nothing.
    if (texture)
        texture->ScanAlphaAfterChange();
    if (vertexCount < 3 || (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE))
        return;
    TriangleJob job;
    job.m_Target = Target{ static_cast<uint8_t*>(destBits), destPitch, formatCode };
    job.m_Linear = linearFilter;
    job.m_VertexColors = useVertexColors;
    job.m_DrawMode = drawMode;
    job.m_Color = Pack(ClampChannel(color.m_Alpha), ClampChannel(color.m_Red), ClampChannel(color.m_Green),
        ClampChannel(color.m_Blue));
    // The clip rectangle is the only limit on which pixels are written, so it must lie within the
    // target buffer.
    job.m_Clip = clipRect;
    // Neighbouring triangles of a strip have opposite windings; Draw evens that out, so the
    // corners are passed in plain order. Four vertices give two triangles.
    for (int k = 0; k + 2 < vertexCount; ++k) {
        TriangleVertex const& a = vertices[k];
        TriangleVertex const& b = vertices[k + 1];
        TriangleVertex const& c = vertices[k + 2];
        if (OutsideClip(a, b, c, clipRect))
            continue;
        // The bits are fetched once, at the first triangle that passes the clip test; a strip
        // wholly outside never asks for them. A texture without width or height leaves the job in
        // plain colour.
        if (texture && !job.m_HasTexture && texture->m_Width > 0 && texture->m_Height > 0) {
            job.m_Texture = Texture{ texture->GetBits(), texture->m_Width, texture->m_Height };
            job.m_HasTexture = true;
        }
        job.Draw(a, b, c);
    }
}

void DrawMatrixQuad(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect, Color const& color,
    int drawMode, Rect const& srcRect, void* destBits, int destPitch, int formatCode, bool linearFilter)
{
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (!source)
        return;
    float w = static_cast<float>(srcRect.m_Width);
    float h = static_cast<float>(srcRect.m_Height);
    float u0 = float(srcRect.m_X) / source->m_Width, u1 = float(srcRect.m_X + srcRect.m_Width) / source->m_Width;
    float v0 = float(srcRect.m_Y) / source->m_Height, v1 = float(srcRect.m_Y + srcRect.m_Height) / source->m_Height;
    // The corners are in strip order: top-left, top-right, bottom-left, bottom-right. Their
    // colours go unused, since the call below passes false for useVertexColors.
    TriangleVertex quad[4] = { { -w / 2, -h / 2, u0, v0, 0xFFFFFFFF }, { w / 2, -h / 2, u1, v0, 0xFFFFFFFF },
        { -w / 2, h / 2, u0, v1, 0xFFFFFFFF }, { w / 2, h / 2, u1, v1, 0xFFFFFFFF } };
    for (TriangleVertex& vertex : quad) {
        float outX, outY, outZ;
        matrix.TransformVector(vertex.x, vertex.y, 1.0f, outX, outY, outZ);
        // The half pixel puts the quad's edges between pixel centres. With an identity matrix, a
        // width of 4 and x = 2, it runs from -0.5 to 3.5 and covers pixels 0 to 3; pixel 0 samples
        // u at 0.5 texels, the centre of texel 0. outZ is ignored, so there is no perspective
        // division.
        vertex.x = outX + x - 0.5f;
        vertex.y = outY + y - 0.5f;
    }
    RasterizeTriangleStrip(
        quad, 4, source, color, drawMode, clipRect, destBits, destPitch, formatCode, linearFilter, false);
}

void DrawTexturedTriangles(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount,
    Rect const& clipRect, Color const& color, int drawMode, void* destBits, int destPitch, int formatCode, float tx,
    float ty, bool linearFilter)
{
    // For another kind of image, or none, source is null and the triangles are drawn in plain
    // colour, where DrawMatrixQuad draws nothing.
    auto* source = dynamic_cast<MemoryImage*>(texture);
    for (int i = 0; i < triangleCount; ++i) {
        TriangleVertex corners[3];
        bool vertexColors = false;
        for (int k = 0; k < 3; ++k) {
            corners[k] = triangles[i][k];
            corners[k].x = static_cast<float>(double(corners[k].x) + tx);
            corners[k].y = static_cast<float>(double(corners[k].y) + ty);
            // One coloured corner is enough to turn on vertex colours for this triangle; its
            // corners with colour 0 then take the blit's colour.
            vertexColors = vertexColors || corners[k].color != 0;
        }
        RasterizeTriangleStrip(
            corners, 3, source, color, drawMode, clipRect, destBits, destPitch, formatCode, linearFilter, vertexColors);
    }
}

}
