#pragma once

#include "engine/graphics/TriangleVertex.h"
#include "engine/support/Color.h"
#include "engine/support/TRect.h"

#include <cstdint>

namespace Engine {

class Image;
class Matrix3x3;
class MemoryImage;

// Pixel layouts of a rasterizer target: 32-bit ARGB, 32-bit whose alpha is
// not kept (read as opaque), and 16-bit 565 and 555 (display surfaces).
enum TargetFormat : int {
    TARGET_FORMAT_8888 = 0x8888,
    TARGET_FORMAT_888 = 0x888,
    TARGET_FORMAT_565 = 0x565,
    TARGET_FORMAT_555 = 0x555,
};

// Draws the triangles of a strip (k, k + 1, k + 2) into a pixel buffer,
// textured (or in the plain colour without a texture), modulated by the colour
// (or by the vertex colours, where a vertex colour of 0 takes the colour),
// blended normally or additively and cut to the clip rectangle. Pixel centres
// lie at whole coordinates; pixels on an edge shared by two triangles are drawn
// by exactly one of them (top-left rule).
void RasterizeTriangleStrip(TriangleVertex const* vertices, int vertexCount, MemoryImage* texture, Color const& color,
    int drawMode, Rect const& clipRect, void* destBits, int destPitch, int formatCode, bool linearFilter,
    bool useVertexColors);

// srcRect of src centred on the origin, transformed by the matrix and moved by (x, y).
void DrawMatrixQuad(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect, Color const& color,
    int drawMode, Rect const& srcRect, void* destBits, int destPitch, int formatCode, bool linearFilter);

// Each triangle offset by (tx, ty), textured from texture when it is a memory image.
void DrawTexturedTriangles(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount,
    Rect const& clipRect, Color const& color, int drawMode, void* destBits, int destPitch, int formatCode, float tx,
    float ty, bool linearFilter);

}
