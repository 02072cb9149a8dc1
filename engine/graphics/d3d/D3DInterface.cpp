/*
 * Draws images, triangles, lines and filled shapes through an OpenGL device. Drawing methods first
 * call PreDraw, which opens a frame when none is open, and then set the blend mode and filter.
 * Image quads gather in a batch that holds one texture; a change of texture, blend mode or filter,
 * or a draw that bypasses the batch, sends it off with Flush, so the drawing order is kept.
 * Present closes the frame and shows it. Textures belong to their images' TextureData, and those
 * given up by RemoveImageTexture wait in a list until DeletePendingTextures runs.
 */
#include "engine/graphics/d3d/D3DInterface.h"

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Matrix3x3.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TriangleVertex.h"
#include "engine/graphics/d3d/TextureData.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/DirectXErrorNames.h"
#include "platform/Window.h"
#include "platform/gl/GLContext.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The filter that BindTexture hands to the device with the next texture. Changing it alone does
// not touch the device, and batched quads take the value found when they are flushed;
// SetLinearFilter therefore flushes before it changes it.
bool gLinearFilterOn = false;
// Set when PreDraw cannot begin a frame and cleared when it next can.
bool gRenderTargetLost = false;
// The text of the latest failure. InitFromDDInterface and EndScene empty it.
std::string gD3DErrorString;

namespace {
    // GL samples pixels at their centres (whole numbers plus a half); the
    // engine's positions put the centres at whole numbers.
    constexpr float kPixelCentre = 0.5f;

    D3DVertex Vertex(float x, float y, uint32_t color, float u, float v)
    {
        D3DVertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.color = color;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    }

    // DrawQuad, DrawFan and DrawVertices convert here, just before the device, so other code keeps
    // to the engine's positions and must not add the half pixel itself. A left edge at 9.5 becomes
    // 10.0, and the first pixel covered is 10, whose centre GL puts at 10.5.
    plat::GLVertex ToDevice(D3DVertex const& vertex)
    {
        return plat::GLVertex{ vertex.x + kPixelCentre, vertex.y + kPixelCentre, vertex.u, vertex.v, vertex.color };
    }

    // The right and bottom limits are outside. A corner exactly on them only sends the quad
    // through clipping, which costs time but loses nothing.
    bool Inside(TRect<int> const& clip, float x, float y)
    {
        return x >= static_cast<float>(clip.m_X) && x < static_cast<float>(clip.m_X + clip.m_Width)
            && y >= static_cast<float>(clip.m_Y) && y < static_cast<float>(clip.m_Y + clip.m_Height);
    }
}

D3DInterface::D3DInterface()
{
    ResetTextureLimits();
}

D3DInterface::~D3DInterface()
{
    Cleanup();
}

// Returns true on failure, so callers write their error path inside the if. The text is stored for
// each failure, but the application hears of it only when it differs from the last one reported.
// m_ReportedError outlives the clearing in EndScene, so a failure that repeats in every frame is
// reported once.
bool D3DInterface::CheckDXError(ResultCode result, char const* operation)
{
    if (!Failed(result))
        return false;
    gD3DErrorString = std::string(operation) + ": " + GetDirectXErrorName(result);
    // The stored text changes only with a new failure, not with every repeat of one.
    if (gD3DErrorString != m_ReportedError && m_Display && m_Display->m_Application) {
        m_ReportedError = gD3DErrorString;
        m_Display->m_Application->ReportRendererError(gD3DErrorString);
    }
    return true;
}

bool D3DInterface::InitFromDDInterface(DDInterface* display)
{
    gD3DErrorString.clear();
    // The old device goes while m_Display still names the display it was used with, because
    // Cleanup takes that display's lock.
    Cleanup();
    m_Display = display;
    std::string reason;
    m_Context = plat::GLContext::Create(display->m_HWnd, reason);
    if (!m_Context) {
        CheckDXError(DDERR_NODIRECTDRAWHW, ("CreateDevice OpenGL (" + reason + ")").c_str());
        return false;
    }
    m_Device = std::make_unique<plat::GLDevice>(*m_Context);
    // The counter is shared by all instances, so a device made again gets a new number too. The
    // first is 1.
    static uint64_t devicesMade = 0;
    m_Generation = ++devicesMade;
    // The thread that runs this becomes the device's thread, as a GL context is current on one
    // thread at a time.
    m_DeviceThread = std::this_thread::get_id();
    char const* failure = nullptr;
    if (!m_Device->Check(failure)) {
        CheckDXError(D3DERR_INITFAILED, ("CreateDevice OpenGL (" + std::string(failure) + ")").c_str());
        Cleanup();
        return false;
    }
    plat::GLDriverInfo info = m_Context->GetDriverInfo();
    DebugPrint("3D renderer: %s %s, OpenGL %s%s\n", info.m_Vendor.c_str(), info.m_Renderer.c_str(),
        info.m_Version.c_str(), m_Context->HasWindow() ? "" : " (no window)");
    int maxSide = m_Device->GetMaxTextureSize();
    SetTextureLimits(1, 1, maxSide, maxSide, 0);
    gLinearFilterOn = false;
    gSupportedTextureFormats = TEXTURE_FORMAT_A8R8G8B8 | TEXTURE_FORMAT_A4R4G4B4 | TEXTURE_FORMAT_R5G6B5;
    // The viewport is the render target's own size, also where the window
    // around it is wider.
    if (CheckDXError(m_Device->CreateRenderTarget(display->m_Width, display->m_Height), "CreateDevice RenderTarget")) {
        Cleanup();
        return false;
    }
    return true;
}

// Leaves the image in m_ImageSet, because Cleanup calls this while walking the set and erasing
// there would break the loop. An image without texture data is skipped.
void D3DInterface::DestroyTextureData(MemoryImage* image)
{
    if (!image->m_TextureData)
        return;
    image->m_TextureData->ReleaseTextures(m_Device.get());
    delete image->m_TextureData;
    image->m_TextureData = nullptr;
}

// The order matters: the open batch is drawn while its textures still exist, the context is made
// current before textures are deleted, and the device goes before the context it was built on.
// With no device the steps find nothing to do, so it can be called repeatedly.
void D3DInterface::Cleanup()
{
    EndScene();
    if (m_Device)
        m_Device->MakeCurrent();
    {
        // The lock sits behind a pointer because there may be no display yet, as when
        // InitFromDDInterface runs for the first time.
        std::unique_ptr<ScopedLock> lock;
        if (m_Display)
            lock = std::make_unique<ScopedLock>(m_Display->m_Lock);
        for (MemoryImage* image : m_ImageSet)
            DestroyTextureData(image);
        m_ImageSet.clear();
    }
    DeletePendingTextures();
    m_Batch.clear();
    m_BoundTexture = 0;
    m_Device.reset();
    m_Context.reset();
}

// The list is swapped out under the lock and the textures are deleted after it is released, so a
// thread in RemoveImageTexture does not wait for GL. Without a device the list is only emptied.
void D3DInterface::DeletePendingTextures()
{
    std::vector<plat::GLTexture> textures;
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        textures.swap(m_PendingTextures);
    }
    if (!m_Device)
        return;
    for (plat::GLTexture texture : textures)
        m_Device->DeleteTexture(texture);
}

// Must return true before a method goes on to draw. The first successful call after EndScene
// begins a frame; later ones return early with the batch and state untouched.
bool D3DInterface::PreDraw()
{
    if (!m_Device)
        return false;
    if (m_Display && m_Display->m_HWnd && m_Display->m_HWnd->IsMinimized())
        return false;
    if (m_SceneBegun)
        return true;
    if (Failed(m_Device->BeginFrame())) {
        gRenderTargetLost = true;
        return false;
    }
    gRenderTargetLost = false;
    DeletePendingTextures();
    m_SceneBegun = true;
    // The remembered state starts afresh with the frame, without calls to SetBlend or SetTexture.
    // BeginFrame therefore has to leave the device in normal blending with no texture bound, or
    // the early returns in SetDrawMode and BindTexture would skip needed changes.
    m_DrawMode = DRAWMODE_NORMAL;
    m_BoundTexture = 0;
    m_BoundLinear = false;
    gLinearFilterOn = false;
    return true;
}

// Draws what is still in the batch and closes the frame; the next PreDraw opens a new one. Does
// nothing when no frame is open.
void D3DInterface::EndScene()
{
    if (!m_SceneBegun)
        return;
    Flush();
    m_SceneBegun = false;
    gD3DErrorString.clear();
}

void D3DInterface::SetDrawMode(int drawMode)
{
    // Values other than DRAWMODE_NORMAL count as additive here, while RasterizeTriangleStrip draws
    // nothing for a mode it does not know.
    int mode = drawMode == DRAWMODE_NORMAL ? DRAWMODE_NORMAL : DRAWMODE_ADDITIVE;
    if (mode == m_DrawMode)
        return;
    // The waiting quads were added under the old mode and must be drawn before the device changes.
    Flush();
    m_DrawMode = mode;
    m_Device->SetBlend(mode == DRAWMODE_NORMAL ? plat::GLBlend::Alpha : plat::GLBlend::Additive);
}

void D3DInterface::SetLinearFilter(bool on)
{
    if (gLinearFilterOn == on)
        return;
    Flush();
    gLinearFilterOn = on;
}

void D3DInterface::BindTexture(plat::GLTexture texture)
{
    // Without a texture the filter has no effect, so a difference in it is ignored for texture 0.
    if (texture == m_BoundTexture && (texture == 0 || m_BoundLinear == gLinearFilterOn))
        return;
    m_Device->SetTexture(texture, gLinearFilterOn);
    m_BoundTexture = texture;
    m_BoundLinear = gLinearFilterOn;
}

// The texture is bound only now, not when quads are added. The batch is emptied even if the draw
// fails, so a failed batch is not tried again.
void D3DInterface::Flush()
{
    if (m_Batch.empty())
        return;
    BindTexture(m_BatchTexture);
    CheckDXError(m_Device->Draw(plat::GLPrimitive::TriangleList, m_Batch.data(), static_cast<int>(m_Batch.size())),
        "DrawPrimitive (Tri) 1");
    m_Batch.clear();
}

std::vector<plat::GLVertex>& D3DInterface::BatchOf(plat::GLTexture texture)
{
    // Flush binds m_BatchTexture, so it has to run before that is replaced. Quads with textures A,
    // A, B, A end up as three draws.
    if (texture != m_BatchTexture)
        Flush();
    m_BatchTexture = texture;
    return m_Batch;
}

void D3DInterface::DrawQuad(plat::GLTexture texture, D3DVertex const (&quad)[4])
{
    std::vector<plat::GLVertex>& batch = BatchOf(texture);
    // The strip's two triangles: top-left, bottom-left, top-right and
    // top-right, bottom-left, bottom-right.
    static constexpr int order[6] = { 0, 1, 2, 2, 1, 3 };
    for (int index : order)
        batch.push_back(ToDevice(quad[index]));
}

// A fan of n corners becomes n - 2 triangles that share corner 0: five corners give 0 1 2, 0 2 3
// and 0 3 4. Fewer than three corners are what clipping leaves of a piece outside the clip, and
// return before the batch is touched.
void D3DInterface::DrawFan(plat::GLTexture texture, D3DVertexList const& fan)
{
    if (fan.Size() < 3)
        return;
    std::vector<plat::GLVertex>& batch = BatchOf(texture);
    D3DVertex const* vertices = fan.Data();
    for (size_t i = 1; i + 1 < fan.Size(); ++i) {
        batch.push_back(ToDevice(vertices[0]));
        batch.push_back(ToDevice(vertices[i]));
        batch.push_back(ToDevice(vertices[i + 1]));
    }
}

// Draws at once with the texture now bound. The flush keeps earlier quads underneath, but it would
// also bind their texture; callers therefore flush first and then bind their own, which leaves
// this flush nothing to do.
void D3DInterface::DrawVertices(
    plat::GLPrimitive primitive, D3DVertex const* vertices, int count, char const* operation)
{
    Flush();
    std::vector<plat::GLVertex> converted(static_cast<size_t>(count));
    std::transform(vertices, vertices + count, converted.begin(), ToDevice);
    CheckDXError(m_Device->Draw(primitive, converted.data(), count), operation);
}

void D3DInterface::Blt(
    MemoryImage* image, float x, float y, Rect const& srcRect, Color const& color, int drawMode, bool linearFilter)
{
    if (!PreDraw() || !CreateImageTexture(image))
        return;
    SetDrawMode(drawMode);
    SetLinearFilter(linearFilter);
    TextureData const& data = *image->m_TextureData;
    if (srcRect.m_Width <= 0 || srcRect.m_Height <= 0)
        return;
    uint32_t packed = color.ToInt();
    // An image can be spread over several textures, so the source rectangle is drawn as one quad
    // for each piece it touches.
    data.ForEachPart(srcRect, [&](TextureData::PiecePart const& part) {
        // The edges lie half a pixel before the centres: x = 10 with a width of 20 runs from 9.5
        // to 29.5 and covers pixels 10 to 29.
        float left = x + part.m_Left - 0.5f, top = y + part.m_Top - 0.5f;
        float w = part.m_Width, h = part.m_Height;
        D3DVertex const quad[4] = { Vertex(left, top, packed, part.m_UL, part.m_VT),
            Vertex(left, top + h, packed, part.m_UL, part.m_VB), Vertex(left + w, top, packed, part.m_UR, part.m_VT),
            Vertex(left + w, top + h, packed, part.m_UR, part.m_VB) };
        DrawQuad(part.m_Piece->m_Texture, quad);
    });
}

// Each part of the source rectangle is placed relative to the origin, transformed and then moved
// by (x, y). The parts go through the same matrix, so they still meet at their seams.
void D3DInterface::BltTransformed(MemoryImage* image, TRect<int> const* clipRect, Color const& color, int drawMode,
    Rect const& srcRect, Matrix3x3 const& matrix, bool linearFilter, float x, float y, bool centred)
{
    if (!PreDraw() || !CreateImageTexture(image))
        return;
    SetDrawMode(drawMode);
    SetLinearFilter(linearFilter);
    if (srcRect.m_Width <= 0 || srcRect.m_Height <= 0)
        return;
    TextureData const& data = *image->m_TextureData;
    uint32_t packed = color.ToInt();
    // When centred, the origin is the middle of the source rectangle, so the matrix turns and
    // scales about it: a width of 64 starts at -32. Otherwise the origin is its top-left corner.
    float originX = centred ? static_cast<float>(srcRect.m_Width) * -0.5f : 0.0f;
    float originY = centred ? static_cast<float>(srcRect.m_Height) * -0.5f : 0.0f;
    // Uncentred blits get the same half pixel as in Blt; centred ones take x and y as given.
    float correction = centred ? 0.0f : 0.5f;
    data.ForEachPart(srcRect, [&](TextureData::PiecePart const& part) {
        float left = originX + part.m_Left, top = originY + part.m_Top;
        float w = part.m_Width, h = part.m_Height;
        auto corner = [&](float px, float py, float u, float v) {
            Vector2 point = matrix.TransformPoint(Vector2(px, py));
            return Vertex(point.m_X + x - correction, point.m_Y + y - correction, packed, u, v);
        };
        D3DVertex const topLeft = corner(left, top, part.m_UL, part.m_VT);
        D3DVertex const bottomLeft = corner(left, top + h, part.m_UL, part.m_VB);
        D3DVertex const topRight = corner(left + w, top, part.m_UR, part.m_VT);
        D3DVertex const bottomRight = corner(left + w, top + h, part.m_UR, part.m_VB);
        // The quad is convex, so if its four corners lie in the clip rectangle all of it does, and
        // clipping can be left out.
        bool clipped = clipRect
            && !(Inside(*clipRect, topLeft.x, topLeft.y) && Inside(*clipRect, bottomLeft.x, bottomLeft.y)
                && Inside(*clipRect, topRight.x, topRight.y) && Inside(*clipRect, bottomRight.x, bottomRight.y));
        if (!clipped) {
            D3DVertex const quad[4] = { topLeft, bottomLeft, topRight, bottomRight };
            DrawQuad(part.m_Piece->m_Texture, quad);
            return;
        }
        // The corners go around the outline here, unlike the strip order of a quad, because both
        // the clipping and the fan need neighbouring corners to follow each other.
        D3DVertexList polygon;
        polygon.Add(topLeft);
        polygon.Add(bottomLeft);
        polygon.Add(bottomRight);
        polygon.Add(topRight);
        // The clipped piece joins the batch of its texture like a whole one.
        ClipToPixels(*clipRect, polygon);
        DrawFan(part.m_Piece->m_Texture, polygon);
    });
}

// Texture coordinates from 0 to 1 are scaled to count in pieces: column 1 of the pieces covers u
// from 1 to 2. An image that fits in one piece is drawn in large lists; otherwise each triangle is
// cut along the piece borders and drawn once for each piece it meets.
void D3DInterface::DrawTrianglesTex(TriangleVertex const (*triangles)[3], int triangleCount, Color const& color,
    int drawMode, MemoryImage* texture, float tx, float ty, bool linearFilter)
{
    if (!PreDraw() || !CreateImageTexture(texture))
        return;
    SetDrawMode(drawMode);
    SetLinearFilter(linearFilter);
    TextureData const& data = *texture->m_TextureData;
    uint32_t packed = color.ToInt();
    auto vertexOf = [&](TriangleVertex const& in) {
        return Vertex(
            in.x + tx, in.y + ty, in.color ? in.color : packed, in.u * data.m_MaxTotalU, in.v * data.m_MaxTotalV);
    };
    // Earlier quads are drawn before the binding below, so the flush inside DrawVertices finds an
    // empty batch and cannot change the texture.
    Flush();
    if (data.m_MaxTotalU <= 1.0f && data.m_MaxTotalV <= 1.0f) {
        BindTexture(data.PieceAt(0, 0).m_Texture);
        std::vector<D3DVertex> batch;
        batch.reserve(300);
        for (int i = 0; i < triangleCount; ++i) {
            for (int k = 0; k < 3; ++k)
                batch.push_back(vertexOf(triangles[i][k]));
            // 300 is a multiple of 3, so a list ends only between triangles. 250 triangles make
            // lists of 300, 300 and 150 vertices.
            if (batch.size() == 300 || i == triangleCount - 1) {
                DrawVertices(plat::GLPrimitive::TriangleList, batch.data(), static_cast<int>(batch.size()),
                    "DrawPrimitive (TriList)");
                batch.clear();
            }
        }
        return;
    }
    TexturePiece const& first = data.PieceAt(0, 0);
    for (int i = 0; i < triangleCount; ++i) {
        D3DVertex corners[3];
        float minU = data.m_MaxTotalU, maxU = 0.0f, minV = data.m_MaxTotalV, maxV = 0.0f;
        for (int k = 0; k < 3; ++k) {
            corners[k] = vertexOf(triangles[i][k]);
            minU = std::min(minU, corners[k].u);
            maxU = std::max(maxU, corners[k].u);
            minV = std::min(minV, corners[k].v);
            maxV = std::max(maxV, corners[k].v);
        }
        // These are the pieces that the triangle's bounding box touches. A u from 0.4 to 1.3 gives
        // columns 0 to 1; a largest u of exactly 1.0 gives last column 0, as the triangle only
        // touches the border of column 1.
        int firstColumn = std::max(static_cast<int>(std::floor(minU)), 0);
        int lastColumn = std::min(static_cast<int>(std::ceil(maxU)) - 1, data.m_TexVecWidth - 1);
        int firstRow = std::max(static_cast<int>(std::floor(minV)), 0);
        int lastRow = std::min(static_cast<int>(std::ceil(maxV)) - 1, data.m_TexVecHeight - 1);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                TexturePiece const& piece = data.PieceAt(column, row);
                D3DVertexList polygon;
                // The corner is a copy, because the next piece needs the unshifted coordinates
                // again.
                for (D3DVertex corner : corners) {
                    corner.u -= static_cast<float>(column);
                    corner.v -= static_cast<float>(row);
                    // One unit of u stands for the width of the first piece, but the last column
                    // can be narrower. With widths of 256 and 64, u = 0.125 within the last piece
                    // means 32 texels and becomes 0.5. Rows are treated the same way.
                    if (column == data.m_TexVecWidth - 1)
                        corner.u *= static_cast<float>(first.m_Width) / static_cast<float>(piece.m_Width);
                    if (row == data.m_TexVecHeight - 1)
                        corner.v *= static_cast<float>(first.m_Height) / static_cast<float>(piece.m_Height);
                    polygon.Add(corner);
                }
                ClipToTextureSquare(polygon);
                // The bounding box can reach pieces that the triangle itself misses; nothing is
                // left of it there.
                if (polygon.Size() < 3)
                    continue;
                BindTexture(piece.m_Texture);
                DrawVertices(plat::GLPrimitive::TriangleFan, polygon.Data(), static_cast<int>(polygon.Size()),
                    "DrawPrimitive (Tri) 4");
            }
        }
    }
}

// Takes a device texture directly and draws the vertices as they are. The filter is not a
// parameter: the one last set stays in force.
void D3DInterface::DrawTextureTriangles(plat::GLTexture texture, D3DVertex const* vertices, int count, int drawMode)
{
    if (!PreDraw())
        return;
    SetDrawMode(drawMode);
    Flush();
    BindTexture(texture);
    DrawVertices(plat::GLPrimitive::TriangleList, vertices, count, "DrawPrimitiveVB");
}

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, Color const& color, int drawMode)
{
    if (!PreDraw())
        return;
    SetDrawMode(drawMode);
    uint32_t packed = color.ToInt();
    auto endX = static_cast<float>(x2), endY = static_cast<float>(y2);
    // GL does not draw the pixel in which a line ends. The short last segment leads half a pixel
    // out of the end point, so that its pixel is drawn as well.
    D3DVertex const line[3] = { Vertex(static_cast<float>(x1), static_cast<float>(y1), packed, 0, 0),
        Vertex(endX, endY, packed, 0, 0), Vertex(endX + 0.5f, endY + 0.5f, packed, 0, 0) };
    Flush();
    BindTexture(0);
    DrawVertices(plat::GLPrimitive::LineStrip, line, 3, "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(Rect const& rect, Color const& color, int drawMode)
{
    if (!PreDraw())
        return;
    SetDrawMode(drawMode);
    uint32_t packed = color.ToInt();
    // The same half pixel as in Blt: m_X = 10 with a width of 3 runs from 9.5 to 12.5 and fills
    // pixels 10, 11 and 12.
    float left = static_cast<float>(rect.m_X) - 0.5f, top = static_cast<float>(rect.m_Y) - 0.5f;
    float right = left + static_cast<float>(rect.m_Width), bottom = top + static_cast<float>(rect.m_Height);
    D3DVertex const strip[4] = { Vertex(left, top, packed, 0, 0), Vertex(left, bottom, packed, 0, 0),
        Vertex(right, top, packed, 0, 0), Vertex(right, bottom, packed, 0, 0) };
    Flush();
    BindTexture(0);
    DrawVertices(plat::GLPrimitive::TriangleStrip, strip, 4, "DrawPrimitive (Rect)");
}

// The points are x, y pairs and count is the number of points, not of ints. They are drawn as a
// fan around the first one, so the polygon should be convex. The points are not moved by half a
// pixel and so lie on pixel centres.
void D3DInterface::FillPoly(
    int const* xyPairs, int count, TRect<int> const* clipRect, Color const& color, int drawMode, int tx, int ty)
{
    if (count < 3 || !PreDraw())
        return;
    SetDrawMode(drawMode);
    Flush();
    BindTexture(0);
    uint32_t packed = color.ToInt();
    D3DVertexList polygon;
    for (int i = 0; i < count; ++i)
        polygon.Add(
            Vertex(static_cast<float>(xyPairs[2 * i] + tx), static_cast<float>(xyPairs[2 * i + 1] + ty), packed, 0, 0));
    if (clipRect)
        DrawPolyClipped(*clipRect, polygon);
    else
        DrawVertices(plat::GLPrimitive::TriangleFan, polygon.Data(), static_cast<int>(polygon.Size()),
            "DrawPrimitive (FillPoly)");
}

void D3DInterface::ClipToPixels(TRect<int> const& clipRect, D3DVertexList& polygon)
{
    // The clip's edges are moved half a pixel out to the pixels' edges. The
    // pixels kept are the same, their centres lying on whole numbers, but no
    // clipped edge runs through a row of pixel centres, where GL's rule for a
    // centre exactly on an edge keeps the bottom row of the render target
    // instead of the top one.
    float const edge = kPixelCentre;
    // A clip from 0 with a width of 800 becomes -0.5 to 799.5, which keeps the centres 0 to 799.
    ClipToRect(static_cast<float>(clipRect.m_X) - edge, static_cast<float>(clipRect.m_Y) - edge,
        static_cast<float>(clipRect.m_X + clipRect.m_Width) - edge,
        static_cast<float>(clipRect.m_Y + clipRect.m_Height) - edge, polygon);
}

// Cuts the caller's polygon in place and draws the rest at once, so the texture must already be
// bound. A polygon wholly outside is dropped.
void D3DInterface::DrawPolyClipped(TRect<int> const& clipRect, D3DVertexList& polygon)
{
    ClipToPixels(clipRect, polygon);
    if (polygon.Size() >= 3)
        DrawVertices(
            plat::GLPrimitive::TriangleFan, polygon.Data(), static_cast<int>(polygon.Size()), "DrawPrimitive (Tri) 2");
}

// Makes sure that an image has textures before it is drawn and returns whether it can be. Blits
// call it each time, so CheckCreateTextures also gets to see an image whose textures already
// exist. A null or empty image, or a call from another thread, returns false.
bool D3DInterface::CreateImageTexture(MemoryImage* image)
{
    if (!m_Device || !OnDeviceThread() || !image || image->m_Width <= 0 || image->m_Height <= 0)
        return false;
    bool created = false;
    if (!image->m_TextureData) {
        image->m_TextureData = new TextureData();
        created = true;
        ScopedLock lock(m_Display->m_Lock);
        // Cleanup finds the images whose textures it must release through this set.
        m_ImageSet.insert(image);
    }
    // The image's pixels are given up only after the call that first made its texture data, and
    // only once CheckCreateTextures has read them.
    bool releaseBits = created && image->m_ReleaseBits;
    image->m_TextureData->CheckCreateTextures(*image, *this);
    if (releaseBits)
        image->ReleaseBitsAfterUpload();
    return image->m_TextureData->m_PixelFormat != TEXTURE_FORMAT_NONE;
}

// Makes no GL calls, so it needs no current context: the textures are only queued. Quads in the
// batch may still use them, which is why PreDraw deletes queued textures only when it opens a new
// frame, after EndScene has flushed the old one.
void D3DInterface::RemoveImageTexture(MemoryImage* image)
{
    if (!image->m_TextureData)
        return;
    std::vector<plat::GLTexture> textures = image->m_TextureData->TakeTextures();
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        m_PendingTextures.insert(m_PendingTextures.end(), textures.begin(), textures.end());
    }
    delete image->m_TextureData;
    image->m_TextureData = nullptr;
    ScopedLock lock(m_Display->m_Lock);
    m_ImageSet.erase(image);
}

// Reads an image's pixels back from its textures. The change counts must agree; if the image has
// changed since, the textures hold older pixels and the call returns false.
bool D3DInterface::RecoverBits(MemoryImage* image)
{
    TextureData* data = image->m_TextureData;
    if (!data || !m_Device || !OnDeviceThread() || data->m_BitsChangedCount != image->m_BitsChangedCount
        || data->m_PixelFormat == TEXTURE_FORMAT_NONE || !m_Device->MakeCurrent())
        return false;
    Flush();
    return data->ReadBack(*image, *this);
}

bool D3DInterface::ReadTarget(int x, int y, int width, int height, uint32_t* pixels, int pitch)
{
    if (!m_Device || !OnDeviceThread())
        return false;
    // Quads still in the batch belong to the picture and have to be drawn before it is read.
    Flush();
    return !Failed(m_Device->ReadTarget(x, y, width, height, pixels, pitch));
}

// Returns false without a window, leaving width and height untouched, and also for a window with
// no area.
bool D3DInterface::GetWindowSize(int& width, int& height) const
{
    if (!m_Context || !m_Context->HasWindow())
        return false;
    m_Context->GetDrawableSize(width, height);
    return width > 0 && height > 0;
}

ResultCode D3DInterface::Present(Rect const& destination, int swapInterval)
{
    if (!m_Device)
        return DDERR_NOTINITIALIZED;
    // Closing the frame draws the last batch, which would otherwise be missing from the picture
    // shown.
    EndScene();
    return m_Device->Present(destination.m_X, destination.m_Y, destination.m_Width, destination.m_Height, swapInterval);
}

}
