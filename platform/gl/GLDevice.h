#pragma once

#include "platform/ResultCodes.h"

#include <cstdint>

namespace plat {

class GLContext;

using Engine::ResultCode;

// Texel layouts of the textures: 32-bit ARGB words, 16-bit 4-4-4-4 ARGB and
// 16-bit 5-6-5 RGB, each as the engine's pixels hold them in memory.
enum class GLTextureFormat : uint8_t { A8R8G8B8, A4R4G4B4, R5G6B5 };

enum class GLPrimitive : uint8_t { TriangleStrip, TriangleFan, TriangleList, LineStrip };

// Source alpha over the target, or source alpha added to it.
enum class GLBlend : uint8_t { Alpha, Additive };

// A vertex in pixels of the render target (y down, pixel centres at halves),
// texture coordinates 0 to 1 across a texture, and a 0xAARRGGBB colour that
// tints the texture (or is the colour of an untextured primitive).
struct GLVertex {
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_U = 0.0f;
    float m_V = 0.0f;
    uint32_t m_Color = 0;
};

using GLTexture = uint32_t;

// Drawing with fixed-function OpenGL 2.1 into a render target: an RGBA8
// framebuffer object that keeps its pixels between frames, read back on
// demand and presented by a blit into the context's window. Alpha of the
// target stays 255: blending writes only colour. Every call needs the
// device's context current on the calling thread (MakeCurrent).
//
// Failures come back as result codes: E_OUTOFMEMORY when GL ran out of
// memory, DDERR_EXCEPTION for any other GL error,
// DDERR_NOTINITIALIZED without a render target.
class GLDevice {
public:
    explicit GLDevice(GLContext& context);
    ~GLDevice();
    GLDevice(GLDevice const&) = delete;
    GLDevice& operator=(GLDevice const&) = delete;

    // Checks for OpenGL 2.1 with framebuffer objects; false with the reason.
    bool Check(char const*& reason);
    bool MakeCurrent();
    // The largest texture side the driver accepts.
    int GetMaxTextureSize();

    // A render target of width x height, cleared to opaque black; drawing
    // goes there from now on.
    ResultCode CreateRenderTarget(int width, int height);
    int GetTargetWidth() const { return m_TargetWidth; }
    int GetTargetHeight() const { return m_TargetHeight; }
    // Binds the render target and sets the frame's states: blending on with
    // GLBlend::Alpha, no depth, no culling, untextured.
    ResultCode BeginFrame();
    void Clear(uint32_t argb);
    void SetBlend(GLBlend blend);
    // The texture of the next draws (0: untextured) and whether it is sampled
    // linearly (else by nearest texel); coordinates are clamped to its edge.
    void SetTexture(GLTexture texture, bool linear);
    ResultCode Draw(GLPrimitive primitive, GLVertex const* vertices, int count);
    // Draw calls made since the device was made.
    uint64_t GetDrawCalls() const { return m_DrawCalls; }

    ResultCode CreateTexture(int width, int height, GLTextureFormat format, GLTexture& out);
    void DeleteTexture(GLTexture texture);
    // Writes or reads a whole texture of width x height texels, rows pitch bytes apart.
    ResultCode UploadTexture(
        GLTexture texture, GLTextureFormat format, int width, int height, void const* texels, int pitch);
    ResultCode ReadTexture(GLTexture texture, GLTextureFormat format, int width, int height, void* texels, int pitch);

    // Reads a part of the render target into 0xAARRGGBB pixels, top row first,
    // rows pitch bytes apart; the part must lie inside the target.
    ResultCode ReadTarget(int x, int y, int width, int height, uint32_t* pixels, int pitch);
    // Copies the render target into the rectangle of the window's framebuffer
    // (y down), with black around it, and shows it. Nothing without a window.
    ResultCode Present(int x, int y, int width, int height, int swapInterval);
    // Waits until the driver has finished every command.
    void Finish();

private:
    ResultCode TakeError();
    void ReleaseTarget();

    GLContext& m_Context;
    uint32_t m_Framebuffer = 0;
    uint32_t m_TargetTexture = 0;
    int m_TargetWidth = 0;
    int m_TargetHeight = 0;
    uint64_t m_DrawCalls = 0;
};

}
