/*
 * Draws textured or plain primitives with fixed-function OpenGL into an offscreen texture, which
 * can be read back or blitted to the window. CreateRenderTarget comes first and sets the
 * projection; BeginFrame then sets the states and vertex arrays that Draw relies on, and
 * SetTexture and SetBlend change them between draws. The texture calls do not make the context
 * current themselves, so the caller has to. Errors gather in GL's own flags until TakeError turns
 * them into one result code, which also clears them for the next call.
 */
#include "platform/gl/GLDevice.h"

#include "platform/gl/GLContext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

namespace plat {

using namespace Engine;

namespace {
    // ARB_ES2_compatibility's true 5-6-5 internal format (GL_RGB5 may keep 5 bits of green).
    constexpr GLint kInternalRGB565 = 0x8D62;

    // m_Bytes is the size of one texel in the caller's memory; it turns a pitch into a row length
    // and sets the smallest pitch ReadTexture accepts.
    struct TexelLayout {
        GLint m_Internal;
        GLenum m_Format;
        GLenum m_Type;
        int m_Bytes;
    };

    // The engine's texels as GL reads them from memory: 0xAARRGGBB words are
    // BGRA bytes; 4-4-4-4 words hold alpha in the top nibble.
    TexelLayout LayoutOf(GLTextureFormat format)
    {
        // The REV types put the first named component in the lowest bits, so with GL_BGRA the word
        // 0xF00F is opaque blue. 5-6-5 is not reversed: 0xF800 is pure red.
        switch (format) {
        case GLTextureFormat::A4R4G4B4: return { GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2 };
        case GLTextureFormat::R5G6B5: return { kInternalRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2 };
        case GLTextureFormat::A8R8G8B8: break;
        }
        return { GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4 };
    }

    GLenum ModeOf(GLPrimitive primitive)
    {
        switch (primitive) {
        case GLPrimitive::TriangleFan: return GL_TRIANGLE_FAN;
        case GLPrimitive::TriangleList: return GL_TRIANGLES;
        case GLPrimitive::LineStrip: return GL_LINE_STRIP;
        case GLPrimitive::TriangleStrip: break;
        }
        return GL_TRIANGLE_STRIP;
    }

    // Sets the row length of unpacking or packing for rows pitch bytes apart.
    void SetRowLength(GLenum rowLength, GLenum alignment, int pitch, int bytes)
    {
        // GL takes the row length in texels and rounds each row up to the alignment. Two-byte
        // texels with a pitch of 6 give length 3 and alignment 2, so rows lie 6 bytes apart;
        // alignment 4 would make that 8 and skew the picture.
        glPixelStorei(alignment, (pitch % 4 == 0) ? 4 : (pitch % 2 == 0 ? 2 : 1));
        glPixelStorei(rowLength, pitch / bytes);
    }
}

GLDevice::GLDevice(GLContext& context)
    : m_Context(context)
{
}

GLDevice::~GLDevice()
{
    // GL names belong to a context, so deleting them with another one current could hit foreign
    // objects. The context must outlive the device.
    if (m_Context.MakeCurrent())
        ReleaseTarget();
}

bool GLDevice::MakeCurrent()
{
    return m_Context.MakeCurrent();
}

bool GLDevice::Check(char const*& reason)
{
    reason = nullptr;
    if (!MakeCurrent()) {
        reason = "the GL context cannot be made current";
        return false;
    }
    auto const* version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // Only the leading numbers count: "2.1 Mesa" gives 21 and passes, "1.5" gives 15 and fails.
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21) {
        reason = "OpenGL 2.1 is not offered";
        return false;
    }
    // Framebuffer objects are core from OpenGL 3.0 on, so only older versions have to list the
    // extension.
    if (major < 3) {
        auto const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
        if (!extensions || !std::strstr(extensions, "GL_ARB_framebuffer_object")) {
            reason = "framebuffer objects are not offered";
            return false;
        }
    }
    return true;
}

int GLDevice::GetMaxTextureSize()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

ResultCode GLDevice::TakeError()
{
    ResultCode result = DD_OK;
    // GL can hold several error flags at once, so all are drained, or a leftover would be blamed
    // on a later call. The first one read decides the result.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (!Failed(result))
            result = error == GL_OUT_OF_MEMORY ? E_OUTOFMEMORY : DDERR_EXCEPTION;
    }
    return result;
}

void GLDevice::ReleaseTarget()
{
    if (m_Framebuffer)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_TargetTexture)
        glDeleteTextures(1, &m_TargetTexture);
    // The zeros matter: BeginFrame, ReadTarget and Present take a zero m_Framebuffer to mean that
    // there is no target.
    m_Framebuffer = 0;
    m_TargetTexture = 0;
    m_TargetWidth = 0;
    m_TargetHeight = 0;
}

ResultCode GLDevice::CreateRenderTarget(int width, int height)
{
    if (!MakeCurrent())
        return DDERR_NOTINITIALIZED;
    // The old target goes before the size is checked, so a rejected size leaves the device without
    // one.
    ReleaseTarget();
    if (width < 1 || height < 1 || width > GetMaxTextureSize() || height > GetMaxTextureSize())
        return DDERR_INVALIDPARAMS;
    // Discards errors left by earlier calls, so that the check below judges only this target.
    TakeError();
    glGenTextures(1, &m_TargetTexture);
    glBindTexture(GL_TEXTURE_2D, m_TargetTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_TargetTexture, 0);
    // Unbound so that later texturing does not sample the texture being drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    ResultCode result = TakeError();
    if (!Failed(result) && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        result = DDERR_INVALIDPIXELFORMAT;
    if (Failed(result)) {
        ReleaseTarget();
        return result;
    }
    m_TargetWidth = width;
    m_TargetHeight = height;
    // The viewport is the target's own size; the projection puts (0, 0) at the
    // target's top-left corner with y growing downwards.
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is height and top is 0, which flips y: in a target 600 high, y = 0 lands on GL's top
    // row, 599. ReadTarget and Present undo this. BeginFrame does not set the matrices again.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Clear(0xFF000000u);
    return TakeError();
}

ResultCode GLDevice::BeginFrame()
{
    if (!m_Framebuffer || !MakeCurrent())
        return DDERR_NOTINITIALIZED;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glViewport(0, 0, m_TargetWidth, m_TargetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    SetBlend(GLBlend::Alpha);
    // Modulating multiplies texel by vertex colour, so white vertices leave a texture unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    return TakeError();
}

void GLDevice::Clear(uint32_t argb)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    // The top byte of argb is ignored and alpha is always 1: 0x00336699 clears to 0.2, 0.4, 0.6,
    // 1.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// With source alpha near one half, a channel of 200 drawn over 100 gives about 150 with Alpha and
// about 200 with Additive, where sums above 255 are clamped.
void GLDevice::SetBlend(GLBlend blend)
{
    // The target's alpha is never blended: it stays at the 255 of the clear.
    glBlendFuncSeparate(GL_SRC_ALPHA, blend == GLBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void GLDevice::SetTexture(GLTexture texture, bool linear)
{
    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // The filter is stored in the texture object, not the device, so it is set on every call.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

ResultCode GLDevice::Draw(GLPrimitive primitive, GLVertex const* vertices, int count)
{
    if (count <= 0)
        return DD_OK;
    // These pointers refer to the caller's memory, which glDrawArrays reads before it returns; the
    // vertices need not live longer. An empty draw has already returned, so it never touches them.
    glVertexPointer(2, GL_FLOAT, sizeof(GLVertex), &vertices->m_X);
    glTexCoordPointer(2, GL_FLOAT, sizeof(GLVertex), &vertices->m_U);
    // 0xAARRGGBB words in memory are BGRA bytes.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(GLVertex), &vertices->m_Color);
    glDrawArrays(ModeOf(primitive), 0, count);
    ++m_DrawCalls;
    return TakeError();
}

ResultCode GLDevice::CreateTexture(int width, int height, GLTextureFormat format, GLTexture& out)
{
    out = 0;
    TexelLayout layout = LayoutOf(format);
    TakeError();
    glGenTextures(1, &out);
    glBindTexture(GL_TEXTURE_2D, out);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 exists; limiting the range to it keeps the texture complete without mipmaps.
    // Its texels are undefined until UploadTexture fills them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, layout.m_Internal, width, height, 0, layout.m_Format, layout.m_Type, nullptr);
    ResultCode result = TakeError();
    if (Failed(result)) {
        glDeleteTextures(1, &out);
        out = 0;
    }
    return result;
}

void GLDevice::DeleteTexture(GLTexture texture)
{
    if (texture)
        glDeleteTextures(1, &texture);
}

ResultCode GLDevice::UploadTexture(
    GLTexture texture, GLTextureFormat format, int width, int height, void const* texels, int pitch)
{
    TexelLayout layout = LayoutOf(format);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetRowLength(GL_UNPACK_ROW_LENGTH, GL_UNPACK_ALIGNMENT, pitch, layout.m_Bytes);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, layout.m_Format, layout.m_Type, texels);
    // Row length is context state, and a leftover value would skew the next transfer that expects
    // tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return TakeError();
}

ResultCode GLDevice::ReadTexture(
    GLTexture texture, GLTextureFormat format, int width, int height, void* texels, int pitch)
{
    TexelLayout layout = LayoutOf(format);
    // Starting at 0 means that a failed size query cannot match a real width and height.
    GLint actualWidth = 0, actualHeight = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &actualWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &actualHeight);
    // glGetTexImage writes the whole level: the caller's rows must hold it.
    if (actualWidth != width || actualHeight != height || pitch < width * layout.m_Bytes)
        return DDERR_INVALIDPARAMS;
    SetRowLength(GL_PACK_ROW_LENGTH, GL_PACK_ALIGNMENT, pitch, layout.m_Bytes);
    glGetTexImage(GL_TEXTURE_2D, 0, layout.m_Format, layout.m_Type, texels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return TakeError();
}

ResultCode GLDevice::ReadTarget(int x, int y, int width, int height, uint32_t* pixels, int pitch)
{
    if (!m_Framebuffer || !MakeCurrent())
        return DDERR_NOTINITIALIZED;
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > m_TargetWidth || y + height > m_TargetHeight
        || pitch < width * 4)
        return DDERR_INVALIDRECT;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    // ReadTexture may have left a smaller alignment; rows of four-byte pixels fit 4 exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL's rows go bottom up: read each row of the part into its place.
    for (int row = 0; row < height; ++row) {
        auto* out
            = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(row) * pitch);
        // With a target 600 high, y = 10 and row 0 read GL row 589, and the next row reads 588.
        glReadPixels(x, m_TargetHeight - 1 - (y + row), width, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
        for (int i = 0; i < width; ++i)
            out[i] |= 0xFF000000u;
    }
    return TakeError();
}

ResultCode GLDevice::Present(int x, int y, int width, int height, int swapInterval)
{
    if (!m_Framebuffer || !MakeCurrent())
        return DDERR_NOTINITIALIZED;
    if (!m_Context.HasWindow()) {
        glFlush();
        return TakeError();
    }
    int windowWidth = 0, windowHeight = 0;
    m_Context.GetDrawableSize(windowWidth, windowHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Binding 0 for drawing sends this to the window; the black remains wherever the blit below
    // does not reach.
    glClear(GL_COLOR_BUFFER_BIT);
    // Both framebuffers count rows bottom up; the rectangle is given top down.
    int bottom = windowHeight - (y + height);
    // At equal size each pixel is copied exactly; only a scaled picture is smoothed.
    GLenum filter = (width == m_TargetWidth && height == m_TargetHeight) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(
        0, 0, m_TargetWidth, m_TargetHeight, x, bottom, x + width, bottom + height, GL_COLOR_BUFFER_BIT, filter);
    m_Context.Swap(swapInterval);
    // Rebinds the target, since later draws go to whatever is bound and must not land in the
    // window.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glViewport(0, 0, m_TargetWidth, m_TargetHeight);
    return TakeError();
}

void GLDevice::Finish()
{
    glFinish();
}

}
