#include "platform/Surface.h"

#include "platform/RowCopy.h"

#include <new>
#include <vector>

namespace plat {

using namespace Engine;

namespace {
    constexpr int kMaxSide = 16384;

    bool InsideSurface(SurfaceRect const& rect, int width, int height)
    {
        return rect.m_Left >= 0 && rect.m_Top >= 0 && rect.m_Right <= width && rect.m_Bottom <= height
            && rect.m_Left < rect.m_Right && rect.m_Top < rect.m_Bottom;
    }

    // The bits of a pixel that are part of its colour: a 32-bit pixel's top
    // byte is not, so a key matches whatever the top byte holds.
    uint32_t ColorBits(PixelLayout layout)
    {
        return layout == PixelLayout::XRGB8888 ? 0xFFFFFFu : 0xFFFFu;
    }

    // Copies one row of count pixels, each taken at source column (fx >> 16)
    // with fx stepping by step, skipping the key colour when keyed.
    template <typename Pixel>
    void CopyRow(Pixel* dest, Pixel const* src, int count, uint32_t fx, uint32_t step, bool keyed, uint32_t key,
        uint32_t colorBits)
    {
        if (step == 0x10000 && !keyed) {
            CopyRowBytes(dest, src + (fx >> 16), count * sizeof(Pixel));
            return;
        }
        for (int i = 0; i < count; ++i, fx += step) {
            Pixel pixel = src[fx >> 16];
            if (!keyed || (pixel & colorBits) != key)
                dest[i] = pixel;
        }
    }

    template <typename Pixel>
    void BltRows(uint8_t* destPixels, int32_t destPitch, SurfaceRect const& destRect, uint8_t const* srcPixels,
        int32_t srcPitch, SurfaceRect const& srcRect, bool keyed, uint32_t key, uint32_t colorBits)
    {
        int width = destRect.Width();
        int height = destRect.Height();
        // 16.16 steps through the source, sampled at the centre of each
        // destination pixel: a same-size blit reads every pixel once.
        uint32_t stepX = static_cast<uint32_t>((static_cast<uint64_t>(srcRect.Width()) << 16) / width);
        uint32_t stepY = static_cast<uint32_t>((static_cast<uint64_t>(srcRect.Height()) << 16) / height);
        uint32_t startX = stepX >> 1;
        uint32_t fy = stepY >> 1;
        for (int y = 0; y < height; ++y, fy += stepY) {
            auto* dest = reinterpret_cast<Pixel*>(destPixels + static_cast<size_t>(destRect.m_Top + y) * destPitch)
                + destRect.m_Left;
            auto const* src
                = reinterpret_cast<Pixel const*>(srcPixels + static_cast<size_t>(srcRect.m_Top + (fy >> 16)) * srcPitch)
                + srcRect.m_Left;
            CopyRow(dest, src, width, startX, stepX, keyed, key, colorBits);
        }
    }
}

PixelFormatInfo GetPixelFormatInfo(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::RGB565: return PixelFormatInfo{ 16, 0xF800, 0x07E0, 0x001F };
    case PixelLayout::RGB555: return PixelFormatInfo{ 16, 0x7C00, 0x03E0, 0x001F };
    case PixelLayout::XRGB8888: break;
    }
    return PixelFormatInfo{};
}

Surface::Surface(int width, int height, PixelLayout layout, int32_t pitch)
    : m_Width(width)
    , m_Height(height)
    , m_Layout(layout)
    , m_Pitch(pitch)
{
}

ResultCode Surface::Create(int width, int height, PixelLayout layout, std::shared_ptr<Surface>& out)
{
    out.reset();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return DDERR_INVALIDPARAMS;
    int bytesPerPixel = GetPixelFormatInfo(layout).m_BitsPerPixel / 8;
    int32_t pitch = (width * bytesPerPixel + 15) & ~15;
    // Rows a multiple of 1 KiB apart (a 1024-pixel screen's) fall into a
    // fraction of the caches' sets where the pixels lie on huge pages, whose
    // physical addresses run on as the virtual ones do: a rectangle's rows
    // push each other out. A cache line more between them spreads them over
    // every set.
    if (pitch % 1024 == 0)
        pitch += 64;
    std::shared_ptr<Surface> surface(new (std::nothrow) Surface(width, height, layout, pitch));
    if (!surface)
        return E_OUTOFMEMORY;
    surface->m_Pixels = MakePixelBuffer<uint8_t>(static_cast<size_t>(pitch) * height);
    if (!surface->m_Pixels)
        return E_OUTOFMEMORY;
    out = std::move(surface);
    return DD_OK;
}

LockedSurface Surface::Describe() const
{
    return LockedSurface{ nullptr, m_Pitch, m_Width, m_Height, GetFormat() };
}

ResultCode Surface::Lock(LockedSurface& out)
{
    out = Describe();
    out.m_Pixels = m_Pixels.get();
    ++m_LockCount;
    return DD_OK;
}

ResultCode Surface::Unlock()
{
    if (m_LockCount == 0)
        return DDERR_NOTLOCKED;
    --m_LockCount;
    return DD_OK;
}

void Surface::SetColorKey(uint32_t key)
{
    m_HasColorKey = true;
    m_ColorKey = key & ColorBits(m_Layout);
}

void Surface::ClearColorKey()
{
    m_HasColorKey = false;
    m_ColorKey = 0;
}

bool Surface::GetColorKey(uint32_t& key) const
{
    key = m_ColorKey;
    return m_HasColorKey;
}

ResultCode Surface::Blt(SurfaceRect const* destRect, Surface* source, SurfaceRect const* srcRect, uint32_t flags)
{
    if (!source)
        return DDERR_INVALIDPARAMS;
    SurfaceRect dest = destRect ? *destRect : SurfaceRect{ 0, 0, m_Width, m_Height };
    SurfaceRect src = srcRect ? *srcRect : SurfaceRect{ 0, 0, source->m_Width, source->m_Height };
    if (!InsideSurface(dest, m_Width, m_Height) || !InsideSurface(src, source->m_Width, source->m_Height))
        return DDERR_INVALIDRECT;
    if (source->m_Layout != m_Layout)
        return DDERR_INVALIDPIXELFORMAT;
    if (m_LockCount > 0 || source->m_LockCount > 0)
        return DDERR_SURFACEBUSY;
    bool keyed = (flags & BLT_KEYSRC) != 0;
    if (keyed && !source->m_HasColorKey)
        return DDERR_COLORKEYNOTSET;

    // A blit within one surface reads from a copy, so overlapping rectangles
    // come out as if the source had been read first.
    std::vector<uint8_t> copy;
    uint8_t const* srcPixels = source->m_Pixels.get();
    if (source == this) {
        copy.assign(m_Pixels.get(), m_Pixels.get() + static_cast<size_t>(m_Pitch) * m_Height);
        srcPixels = copy.data();
    }
    uint32_t colorBits = ColorBits(m_Layout);
    if (m_Layout == PixelLayout::XRGB8888)
        BltRows<uint32_t>(
            m_Pixels.get(), m_Pitch, dest, srcPixels, source->m_Pitch, src, keyed, source->m_ColorKey, colorBits);
    else
        BltRows<uint16_t>(
            m_Pixels.get(), m_Pitch, dest, srcPixels, source->m_Pitch, src, keyed, source->m_ColorKey, colorBits);
    Changed(dest);
    return DD_OK;
}

ResultCode Surface::SwapPixels(Surface& a, Surface& b)
{
    if (a.m_Width != b.m_Width || a.m_Height != b.m_Height || a.m_Layout != b.m_Layout)
        return DDERR_INVALIDPARAMS;
    if (a.m_LockCount > 0 || b.m_LockCount > 0)
        return DDERR_SURFACEBUSY;
    a.m_Pixels.swap(b.m_Pixels);
    SurfaceRect whole{ 0, 0, a.m_Width, a.m_Height };
    a.Changed(whole);
    b.Changed(whole);
    return DD_OK;
}

void Surface::Changed(SurfaceRect const& rect)
{
    if (m_Sink)
        m_Sink->SurfaceChanged(*this, rect);
}

}
