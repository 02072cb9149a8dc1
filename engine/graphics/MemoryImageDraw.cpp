#include "engine/graphics/MemoryImage.h"

namespace Engine {

void MemoryImage::FillRect(Rect const& rect, Color const& color, int drawMode) { }
void MemoryImage::ClearRect(Rect const& rect) { }
void MemoryImage::DrawLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode) { }
void MemoryImage::DrawLineAntialiased(double startX, double startY, double endX, double endY, Color const& color, int drawMode) { }
void MemoryImage::FillSpansWithCoverage(Span const* spans, int spanCount, Color const& color, int drawMode,
    uint8_t const* coverage, int coverX, int coverY, int coverWidth, int coverHeight) { }
void MemoryImage::Blt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode) { }
void MemoryImage::BltF(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode) { }
void MemoryImage::BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color,
    int drawMode, double angle, float centerX, float centerY) { }
void MemoryImage::StretchBlt(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect, Color const& color,
    int drawMode, bool fastStretch) { }
void MemoryImage::BltMatrix(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect, Color const& color,
    int drawMode, Rect const& srcRect, bool linearFilter) { }
void MemoryImage::BltTrianglesTex(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount,
    Rect const& clipRect, Color const& color, int drawMode, float tx, float ty, bool linearFilter) { }
void MemoryImage::BltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode) { }
void MemoryImage::StretchBltMirror(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch) { }

}
