#pragma once

#include "engine/graphics/CelAnimation.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Span.h"
#include "engine/graphics/TriangleVertex.h"
#include "engine/support/Color.h"
#include "engine/support/TRect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class DDImage;
class Graphics;
class Matrix3x3;
class MemoryImage;

// The base of every image: its size, its name, its grid of cels and their
// animation, and the drawing primitives the drawing context calls on a target
// image. The base draws nothing (DrawRect and FillSpans are built on FillRect),
// so a context on a plain image is harmless.
//
// Colours passed to blits modulate the source: opaque white leaves it as it is.
// Operations whose comment says "caller clips" get rectangles the drawing
// context has already cut to its clip rectangle; the others clip themselves.
class Image {
public:
    Image() = default;
    // Copies size, cel grid and a deep copy of the animation; the copy has no
    // file path and has not been drawn.
    Image(Image const& other);
    Image& operator=(Image const&) = delete;
    virtual ~Image();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetCelWidth() const { return m_Width / m_NumCols; }
    int GetCelHeight() const { return m_Height / m_NumRows; }
    // Cels are numbered row by row.
    Rect GetCelRect(int cel) const;
    // Whether the rectangle is empty or lies wholly inside the image: what the
    // "caller clips" operations are promised.
    bool HoldsRect(Rect const& rect) const
    {
        return rect.m_Width <= 0 || rect.m_Height <= 0
            || (rect.m_X >= 0 && rect.m_Y >= 0 && rect.m_Width <= m_Width - rect.m_X
                && rect.m_Height <= m_Height - rect.m_Y);
    }
    // The animation's cel at a time in milliseconds, 0 without an animation.
    int GetAnimCel(int time) const;
    // Takes the other image's cel grid and a deep copy of its animation.
    void CopyAttributes(Image const& other);
    // A new drawing context on this image.
    std::unique_ptr<Graphics> NewGraphics();
    // The image as a memory image or as a display image; null when it is not
    // one. Every draw asks which its source is, where a cast would search the
    // class hierarchy each time.
    virtual MemoryImage* AsMemoryImage() { return nullptr; }
    virtual DDImage* AsDisplayImage() { return nullptr; }

    // Fills a polygon of integer vertex pairs offset by (tx, ty); false when the
    // image cannot fill polygons (only a display image on the 3D path can).
    virtual bool FillPolygon3D(int const* xyPairs, int vertexCount, Rect const* clipRect, Color const& color,
        int drawMode, int tx, int ty, bool flag);
    // Caller clips; an empty rectangle draws nothing.
    virtual void FillRect(Rect const& rect, Color const& color, int drawMode);
    // An outline covering width + 1 by height + 1 pixels, as four fills.
    virtual void DrawRect(Rect const& rect, Color const& color, int drawMode);
    // Sets the pixels to transparent black; the rectangle lies inside the image.
    virtual void ClearRect(Rect const& rect);
    // One-pixel lines between the points; caller clips.
    virtual void DrawLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode);
    virtual void DrawLineAntialiased(
        double startX, double startY, double endX, double endY, Color const& color, int drawMode);
    // One FillRect per span.
    virtual void FillSpans(Span const* spans, int spanCount, Color const& color, int drawMode);
    // Fills spans with the colour's alpha scaled by a coverage byte per pixel,
    // read at (x - coverX, y - coverY) in a map coverWidth bytes wide.
    virtual void FillSpansWithCoverage(Span const* spans, int spanCount, Color const& color, int drawMode,
        uint8_t const* coverage, int coverX, int coverY, int coverWidth, int coverHeight);
    // Draws srcRect of src with its top-left at (x, y); caller clips.
    virtual void Blt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode);
    // The same at a sub-pixel position, clipped to clipRect.
    virtual void BltF(
        Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode);
    // srcRect placed with its top-left at (x, y), turned by angle radians
    // (counter-clockwise on screen) about (x + centerX, y + centerY).
    virtual void BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color,
        int drawMode, double angle, float centerX, float centerY);
    // Scales srcRect onto destRect, clipped; fastStretch picks nearest-pixel sampling.
    virtual void StretchBlt(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
        Color const& color, int drawMode, bool fastStretch);
    // srcRect with its centre at the origin, transformed by the matrix, moved by (x, y).
    virtual void BltMatrix(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect,
        Color const& color, int drawMode, Rect const& srcRect, bool linearFilter);
    // Each triangle offset by (tx, ty) and textured from texture.
    virtual void BltTrianglesTex(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount,
        Rect const& clipRect, Color const& color, int drawMode, float tx, float ty, bool linearFilter);
    // Blt with srcRect mirrored left to right; caller clips.
    virtual void BltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode);
    // StretchBlt mirrored left to right.
    virtual void StretchBltMirror(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
        Color const& color, int drawMode, bool fastStretch);

    bool m_Drawn = false;
    std::string m_FilePath;
    int m_Width = 0;
    int m_Height = 0;
    int m_NumRows = 1;
    int m_NumCols = 1;
    std::unique_ptr<CelAnimation> m_Animation;
};

}
