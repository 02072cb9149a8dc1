#pragma once

#include "engine/graphics/d3d/D3DVertex.h"
#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "platform/ResultCodes.h"
#include "platform/gl/GLDevice.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace plat {
class GLContext;
}

namespace Engine {

class DDInterface;
class Matrix3x3;
class MemoryImage;
class TextureData;
struct TriangleVertex;

// The stage-0 filter of the scene is linear; false again at every scene.
extern bool gLinearFilterOn;
// The last attempt to bind the render target failed; the application clears
// it when it reacts.
extern bool gRenderTargetLost;
// "<operation>: <result name>" of the last failed renderer call in this
// scene; empty when none.
extern std::string gD3DErrorString;

// The hardware path of the display: with the display on its 3D path, every
// drawing operation on the screen image comes here and is drawn with OpenGL
// into the render target (blits as textured quads of the image's texture
// pieces, matrix blits, textured triangles, rectangles, lines and clipped
// polygons; normal or additive, tinted by a colour). Positions are the
// engine's, with pixel centres at whole numbers; they are moved by half a
// pixel on their way to GL, whose centres lie at halves.
//
// Quads of one texture, blend and filter, clipped ones too, are collected
// into one draw call until any of the three changes, another primitive is
// drawn or the scene ends.
//
// Everything runs on the main thread; the image set is changed under the
// display's lock, and texture data removed on another thread has its
// textures deleted at the next scene.
class D3DInterface {
public:
    D3DInterface();
    D3DInterface(D3DInterface const&) = delete;
    D3DInterface& operator=(D3DInterface const&) = delete;
    virtual ~D3DInterface();

    // Makes the device on the display's window (or without one when the
    // window has no GL) and a render target of the display's buffer size.
    // False with the reason in gD3DErrorString.
    bool InitFromDDInterface(DDInterface* display);
    void Cleanup();
    bool IsInitialized() const { return m_Device != nullptr; }
    // Differs for every device made in this run: whoever keeps textures of
    // the device sees from it that the display was rebuilt.
    uint64_t GetGeneration() const { return m_Generation; }

    // Begins the scene when none is open; false (nothing is drawn) while the
    // window is minimised or the render target cannot be bound.
    bool PreDraw();
    void EndScene();
    void SetDrawMode(int drawMode);
    void SetLinearFilter(bool on);
    // False for a result that is no failure; otherwise records the failure
    // as gD3DErrorString and with the display's host, and true.
    bool CheckDXError(ResultCode result, char const* operation);

    void Blt(
        MemoryImage* image, float x, float y, Rect const& srcRect, Color const& color, int drawMode, bool linearFilter);
    void BltTransformed(MemoryImage* image, TRect<int> const* clipRect, Color const& color, int drawMode,
        Rect const& srcRect, Matrix3x3 const& matrix, bool linearFilter, float x, float y, bool centred);
    void DrawTrianglesTex(TriangleVertex const (*triangles)[3], int triangleCount, Color const& color, int drawMode,
        MemoryImage* texture, float tx, float ty, bool linearFilter);
    // A triangle list on a texture of the caller's own (made on the device),
    // after the quads collected so far.
    void DrawTextureTriangles(plat::GLTexture texture, D3DVertex const* vertices, int count, int drawMode);
    void DrawLine(double x1, double y1, double x2, double y2, Color const& color, int drawMode);
    void FillRect(Rect const& rect, Color const& color, int drawMode);
    void FillPoly(
        int const* xyPairs, int count, TRect<int> const* clipRect, Color const& color, int drawMode, int tx, int ty);

    // Image textures: made or brought up to date for a draw (false: the image
    // cannot be drawn now), dropped with the image, and read back into an
    // image that dropped its pixels after the upload.
    bool CreateImageTexture(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    bool RecoverBits(MemoryImage* image);

    // The render target's pixels as 0xFFRRGGBB words into rows pitch bytes apart.
    bool ReadTarget(int x, int y, int width, int height, uint32_t* pixels, int pitch);
    // The size of the window's framebuffer; false without a window.
    bool GetWindowSize(int& width, int& height) const;
    // Ends the scene and shows the render target in the window's rectangle.
    ResultCode Present(Rect const& destination, int swapInterval);

    plat::GLDevice* GetDevice() { return m_Device.get(); }
    plat::GLContext* GetContext() { return m_Context.get(); }
    // Sends the collected quads to the device.
    void Flush();
    // Hands the vertices to the device, moved to GL's pixel centres.
    void DrawVertices(plat::GLPrimitive primitive, D3DVertex const* vertices, int count, char const* operation);
    // A textured quad in strip order (top-left, bottom-left, top-right,
    // bottom-right) for the batch of its texture.
    void DrawQuad(plat::GLTexture texture, D3DVertex const (&quad)[4]);
    // A textured convex polygon in fan order for the batch of its texture.
    void DrawFan(plat::GLTexture texture, D3DVertexList const& fan);

    DDInterface* m_Display = nullptr;
    bool m_SceneBegun = false;
    std::set<MemoryImage*> m_ImageSet;

private:
    void BindTexture(plat::GLTexture texture);
    // The batch for quads of the texture; the collected quads of another
    // texture are drawn first.
    std::vector<plat::GLVertex>& BatchOf(plat::GLTexture texture);
    // Clips to the pixels of the clip rect.
    void ClipToPixels(TRect<int> const& clipRect, D3DVertexList& polygon);
    void DrawPolyClipped(TRect<int> const& clipRect, D3DVertexList& polygon);
    void DeletePendingTextures();
    void DestroyTextureData(MemoryImage* image);

    // GL is used on the thread that made the device only (the main thread).
    bool OnDeviceThread() const { return std::this_thread::get_id() == m_DeviceThread; }

    std::unique_ptr<plat::GLContext> m_Context;
    std::unique_ptr<plat::GLDevice> m_Device;
    std::thread::id m_DeviceThread;
    uint64_t m_Generation = 0;
    int m_DrawMode = 0;
    plat::GLTexture m_BoundTexture = 0;
    bool m_BoundLinear = false;
    std::vector<plat::GLVertex> m_Batch;
    plat::GLTexture m_BatchTexture = 0;
    std::string m_ReportedError;
    // Textures of texture data freed off the main thread, deleted at the next scene.
    std::mutex m_PendingLock;
    std::vector<plat::GLTexture> m_PendingTextures;
};

}
