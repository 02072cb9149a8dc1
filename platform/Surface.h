#pragma once

#include "platform/PixelMemory.h"
#include "platform/ResultCodes.h"

#include <cstdint>
#include <memory>

namespace plat {

using Engine::ResultCode;

// The pixel layouts a display surface can have: 32-bit words with red, green
// and blue bytes at bits 16, 8 and 0 (the top byte is not shown), and 16-bit
// words of 5-6-5 or 5-5-5 bits.
enum class PixelLayout : uint8_t {
    XRGB8888,
    RGB565,
    RGB555,
};

struct PixelFormatInfo {
    int m_BitsPerPixel = 32;
    uint32_t m_RedMask = 0xFF0000;
    uint32_t m_GreenMask = 0xFF00;
    uint32_t m_BlueMask = 0xFF;
};

PixelFormatInfo GetPixelFormatInfo(PixelLayout layout);

// A rectangle as its left, top, right and bottom edges; right and bottom lie
// outside it.
struct SurfaceRect {
    int m_Left = 0;
    int m_Top = 0;
    int m_Right = 0;
    int m_Bottom = 0;

    int Width() const { return m_Right - m_Left; }
    int Height() const { return m_Bottom - m_Top; }
};

// What a lock hands out: the first pixel, the bytes from one row to the next,
// the size and the pixel format.
struct LockedSurface {
    void* m_Pixels = nullptr;
    int32_t m_Pitch = 0;
    int m_Width = 0;
    int m_Height = 0;
    PixelFormatInfo m_Format;
};

// Blit flags, with the values of the blits they stand in for.
enum : uint32_t {
    // Leave out source pixels equal to the source's colour key.
    BLT_KEYSRC = 0x8000,
    // Wait until the surfaces can be blitted; ours always can, so it changes nothing.
    BLT_WAIT = 0x01000000,
};

class Surface;

// Told of every blit into a surface, and of a flip; the presenter shows the
// screen's surface in its window this way.
class SurfaceSink {
public:
    virtual ~SurfaceSink() = default;
    virtual void SurfaceChanged(Surface& surface, SurfaceRect const& rect) = 0;
};

// A rectangle of pixels in memory in one of the display layouts, rows a pitch
// apart (a multiple of 16 bytes, so a row may hold more bytes than its pixels
// need). Stands in for a display surface: nested locks, a source colour key,
// and blits between surfaces of one layout, plain or stretched (nearest pixel),
// with or without the key. Not thread-safe: the display serialises all use.
class Surface {
public:
    // A surface of zero pixels; E_OUTOFMEMORY when the pixels cannot be had,
    // DDERR_INVALIDPARAMS for a size below 1 or past 16384.
    static ResultCode Create(int width, int height, PixelLayout layout, std::shared_ptr<Surface>& out);

    Surface(Surface const&) = delete;
    Surface& operator=(Surface const&) = delete;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    PixelLayout GetLayout() const { return m_Layout; }
    PixelFormatInfo GetFormat() const { return GetPixelFormatInfo(m_Layout); }
    // The description a lock gives, without locking (the pointer is left null).
    LockedSurface Describe() const;

    // Every Lock is matched by an Unlock; blits are refused (DDERR_SURFACEBUSY)
    // while either surface is locked. Unlock without a lock is DDERR_NOTLOCKED.
    ResultCode Lock(LockedSurface& out);
    ResultCode Unlock();
    int GetLockCount() const { return m_LockCount; }

    // The key is compared with the pixel's bits of the layout (the top byte of
    // a 32-bit pixel is not part of it).
    void SetColorKey(uint32_t key);
    void ClearColorKey();
    bool GetColorKey(uint32_t& key) const;

    // Copies srcRect of source (the whole source when null) onto destRect of
    // this surface (the whole surface when null), stretched by nearest pixel
    // when the sizes differ; BLT_KEYSRC leaves out the source's key colour.
    // DDERR_INVALIDRECT when a rectangle is empty or reaches outside its
    // surface, DDERR_INVALIDPIXELFORMAT when the layouts differ,
    // DDERR_COLORKEYNOTSET when the key is asked for and the source has none.
    ResultCode Blt(SurfaceRect const* destRect, Surface* source, SurfaceRect const* srcRect, uint32_t flags);

    // Exchanges the pixels of two surfaces of one size and layout (a page flip).
    static ResultCode SwapPixels(Surface& a, Surface& b);

    void SetSink(SurfaceSink* sink) { m_Sink = sink; }

private:
    Surface(int width, int height, PixelLayout layout, int32_t pitch);

    uint8_t* Row(int y) { return m_Pixels.get() + static_cast<size_t>(y) * m_Pitch; }
    void Changed(SurfaceRect const& rect);

    int m_Width = 0;
    int m_Height = 0;
    PixelLayout m_Layout = PixelLayout::XRGB8888;
    int32_t m_Pitch = 0;
    PixelBuffer<uint8_t> m_Pixels;
    int m_LockCount = 0;
    bool m_HasColorKey = false;
    uint32_t m_ColorKey = 0;
    SurfaceSink* m_Sink = nullptr;
};

}
