#include "engine/graphics/display/DDImage.h"

#include "engine/graphics/ImageHost.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/SurfaceFormat.h"

#include <vector>

// The display image's storage: the surface copy of the pixels, how pixels
// move between memory and the surface, and the nested lock.

namespace Engine {

using namespace SurfaceFormat;

namespace {
    ImageHost* HostOf(DDInterface* display)
    {
        return display && display->m_Application ? display->m_Application->GetImageHost() : ImageHost::GetDefault();
    }

    // The top bits of each 8-bit channel of an ARGB pixel, placed in the
    // format's fields; the low bits are dropped, alpha too.
    template <typename F>
    uint32_t ToSurfacePixel(uint32_t pixel)
    {
        return SumChannels<F>([&](uint32_t mask, uint32_t shift, uint32_t bits, int channel) {
            uint32_t top = 24 - 8 * static_cast<uint32_t>(channel);
            return ((pixel >> (top - bits)) << shift) & mask;
        });
    }

    // A surface pixel as an opaque ARGB pixel, the low bits of each channel 0.
    template <typename F>
    uint32_t FromSurfacePixel(uint32_t pixel)
    {
        uint32_t argb = 0xFF000000;
        for (int channel = RED; channel <= BLUE; ++channel)
            argb |= (((pixel >> F::kShift[channel]) << (8 - F::kBits[channel])) & 0xFF) << (16 - 8 * channel);
        return argb;
    }

    // The colour key of an image with transparent pixels: the first one's
    // value, unless an opaque pixel has that value too; then the lowest value
    // no visible pixel uses (the first one stays when every value is used).
    template <typename F>
    uint32_t ChooseColorKey(ARGB const* bits, size_t count)
    {
        uint32_t key = 0;
        for (size_t i = 0; i < count; ++i) {
            if ((bits[i] >> 24) < 255) {
                key = ToSurfacePixel<F>(bits[i]);
                break;
            }
        }
        bool collides = false;
        for (size_t i = 0; i < count && !collides; ++i)
            collides = (bits[i] >> 24) == 255 && ToSurfacePixel<F>(bits[i]) == key;
        if (!collides)
            return key;
        std::vector<bool> used(size_t(1) << (F::kSixteenBit ? 16 : 24));
        for (size_t i = 0; i < count; ++i) {
            if ((bits[i] >> 24) > 0)
                used[ToSurfacePixel<F>(bits[i])] = true;
        }
        for (size_t value = 0; value < used.size(); ++value) {
            if (!used[value])
                return static_cast<uint32_t>(value);
        }
        return key;
    }

    // Writes the pixels into the surface; with transparency every pixel that
    // is not opaque becomes the key, and the key is set.
    template <typename F>
    void UploadPixels(View<F> const& view, plat::Surface& surface, ARGB const* bits, int width, int height, bool keyed)
    {
        size_t count = static_cast<size_t>(width) * height;
        uint32_t key = keyed ? ChooseColorKey<F>(bits, count) : 0;
        for (int y = 0; y < height; ++y) {
            typename F::Pixel* row = view.Row(y);
            ARGB const* in = bits + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                bool shown = !keyed || (in[x] >> 24) == 255;
                row[x] = static_cast<typename F::Pixel>(shown ? ToSurfacePixel<F>(in[x]) : key);
            }
        }
        if (keyed)
            surface.SetColorKey(key);
    }

    template <typename F>
    void ReadPixels(View<F> const& view, ARGB* bits, int width, int height)
    {
        for (int y = 0; y < height; ++y) {
            typename F::Pixel const* row = view.Row(y);
            ARGB* out = bits + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x)
                out[x] = FromSurfacePixel<F>(row[x]);
        }
    }
}

DDImage::DDImage()
    : MemoryImage(ImageHost::GetDefault())
    , m_DDInterface(m_Application ? m_Application->GetDisplay() : nullptr)
{
    if (m_DDInterface)
        m_DDInterface->AddDDImage(this);
}

DDImage::DDImage(DDInterface* display)
    : MemoryImage(HostOf(display))
    , m_DDInterface(display)
{
    if (m_DDInterface)
        m_DDInterface->AddDDImage(this);
}

DDImage::~DDImage()
{
    // Told while the surface still holds the pixels.
    FrameRecorder::ImageGoing(*this);
    m_Surface.reset();
    if (m_DDInterface)
        m_DDInterface->RemoveDDImage(this);
}

bool DDImage::DisplayIs3D() const
{
    return m_DDInterface && m_DDInterface->m_Is3D;
}

bool DDImage::Check3D() const
{
    return DisplayIs3D() && m_Surface && m_Surface == m_DDInterface->m_DrawSurface;
}

bool DDImage::CreateSurface()
{
    if (m_Surface)
        return true;
    ScanAlphaAfterChange();
    // Partial alpha cannot be shown through a colour key.
    if (m_HasAlpha || !m_DDInterface)
        return false;
    m_SurfaceWanted = true;
    if (m_Palette)
        GetBits();

    ScopedLock lock(m_DDInterface->m_Lock);
    if (Failed(m_DDInterface->CreateSurface(m_Width, m_Height, m_VideoMemory, m_Surface)))
        return false;
    if (!LockSurface()) {
        m_Surface.reset();
        return false;
    }
    if (m_Bits) {
        bool keyed = m_HasTrans;
        WithFormat(m_LockedDesc, [&](auto format) {
            using F = decltype(format);
            UploadPixels<F>(View<F>(m_LockedDesc), *m_Surface, m_Bits.get(), m_Width, m_Height, keyed);
        });
    }
    UnlockSurface();
    return true;
}

plat::Surface* DDImage::GetSurface()
{
    if (!m_Surface)
        CreateSurface();
    return m_Surface.get();
}

void DDImage::ReleaseSurface()
{
    if (!m_Surface)
        return;
    if (!m_Bits && !m_Palette && !m_TextureData)
        GetBits();
    m_Surface.reset();
}

void DDImage::FreeMemoryCopies()
{
    m_Bits.reset();
    m_NativeAlpha.reset();
    m_RLAdditive.reset();
    m_RLAlpha.reset();
    m_Palette.reset();
    m_PaletteIndices.reset();
}

bool DDImage::LockSurface()
{
    // A lock of the 3D target reads the render target back; what is written
    // into the lock does not reach it.
    if (m_LockCount == 0 && Check3D() && !m_DDInterface->ReadBack3D(*m_Surface))
        return false;
    if (m_LockCount == 0) {
        m_LockedDesc = plat::LockedSurface();
        plat::Surface* surface = GetSurface();
        if (!surface || Failed(surface->Lock(m_LockedDesc)))
            return false;
    }
    ++m_LockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    if (m_LockCount == 0)
        return false;
    if (--m_LockCount == 0 && m_Surface)
        m_Surface->Unlock();
    return true;
}

void DDImage::SetSurface(std::shared_ptr<plat::Surface> surface)
{
    m_Surface = std::move(surface);
    if (m_Surface) {
        m_Width = m_Surface->GetWidth();
        m_Height = m_Surface->GetHeight();
    }
    m_SurfaceAdopted = true;
    m_LockDisabled = false;
}

ARGB* DDImage::GetBits()
{
    if (m_Recorder)
        m_Recorder->ScreenTouched();
    if (m_Bits || !m_Surface)
        return MemoryImage::GetBits();
    if (m_LockDisabled || !LockSurface())
        return MemoryImage::GetBits();
    // The memory image's allocation, with its guard word, filled from the surface.
    ARGB* bits = MemoryImage::GetBits();
    WithFormat(m_LockedDesc, [&](auto format) {
        using F = decltype(format);
        ReadPixels<F>(View<F>(m_LockedDesc), bits, m_Width, m_Height);
    });
    UnlockSurface();
    return bits;
}

void DDImage::ReleaseBitsAfterUpload()
{
    if (m_SurfaceAdopted)
        return;
    m_ReleaseBits = true;
    ScanAlphaAfterChange();
    if (DisplayIs3D()) {
        if (m_Surface) {
            GetBits();
            ReleaseSurface();
        }
        MemoryImage::ReleaseBitsAfterUpload();
    } else if (m_SurfaceWanted && CreateSurface()) {
        m_Bits.reset();
        m_PaletteIndices.reset();
        m_Palette.reset();
    } else {
        MemoryImage::ReleaseBitsAfterUpload();
    }
}

void DDImage::FreeAllCaches()
{
    if (m_SurfaceAdopted)
        return;
    MemoryImage::FreeAllCaches();
    ReleaseSurface();
}

void DDImage::ReapplyOptions()
{
    MemoryImage::ReapplyOptions();
    if (m_SurfaceWanted)
        CreateSurface();
}

void DDImage::MarkBitsChanged()
{
    MemoryImage::MarkBitsChanged();
    m_Surface.reset();
}

void DDImage::ScanAlphaAfterChange()
{
    if (!m_Surface)
        MemoryImage::ScanAlphaAfterChange();
}

void DDImage::FreeNativeCaches()
{
    if (m_SurfaceAdopted)
        return;
    MemoryImage::FreeNativeCaches();
    ReleaseSurface();
}

void DDImage::Create(int width, int height)
{
    m_Bits.reset();
    m_Width = width;
    m_Height = height;
    MarkBitsChanged();
}

bool DDImage::PaletteReduce()
{
    bool result = MemoryImage::PaletteReduce();
    if (m_Palette)
        ReleaseSurface();
    return result;
}

void DDImage::SetVideoMemory(bool videoMemory)
{
    if (videoMemory == m_VideoMemory)
        return;
    m_VideoMemory = videoMemory;
    GetBits();
    ReleaseSurface();
}

void DDImage::BeginFrame()
{
    // The renderer's target and a screen that cannot be locked draw as they go.
    if (m_Recorder)
        m_Recorder->BeginFrame(!DisplayIs3D() && !m_LockDisabled);
}

void DDImage::EndFrame()
{
    if (m_Recorder)
        m_Recorder->EndFrame();
}

void DDImage::DrawnNow()
{
    if (m_Recorder) {
        m_Recorder->ScreenTouched();
        return;
    }
    FrameRecorder::ImageChanging(*this);
    // A draw on the surface leaves the memory pixels alone: the count tells
    // those who keep what was drawn from the image.
    ++m_BitsChangedCount;
}

bool DDImage::CreateKeyedSurface()
{
    return CreateSurface();
}

}
