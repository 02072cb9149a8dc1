/*
 * Keeps an image's pixels in one of several forms and converts between them on demand: straight
 * 32-bit words, palette indices, a premultiplied native copy or texture data. GetBits rebuilds the
 * words from whichever form is left; ReleaseBitsAfterUpload and PaletteReduce drop them once
 * another form holds the picture. The drawing tables are built at the first request and handed out
 * again until freed. Code that writes through GetBits has to call MarkBitsChanged afterwards, or
 * the old tables and transparency flags stay in use.
 */
#include "engine/graphics/MemoryImage.h"

#include "engine/graphics/ColorPalette.h"
#include "engine/graphics/FrameRecorder.h"
#include "engine/graphics/ImageHost.h"
#include "engine/graphics/PictureCache.h"
#include "engine/graphics/TexelView.h"
#include "engine/graphics/rows/BlitRows.h"
#include "engine/graphics/rows/ImageCacheRows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace Engine {

namespace {
    // count zeroed elements; throws std::bad_alloc when they cannot be had.
    template <typename T>
    plat::PixelBuffer<T> NewArray(size_t count)
    {
        plat::PixelBuffer<T> array = plat::MakePixelBuffer<T>(count);
        if (!array)
            throw std::bad_alloc();
        return array;
    }

    // One byte per pixel: the number of pixels from it to the end of its run of
    // equal class within its row, capped at 255. classesOf(y, classes) gives
    // the class of each pixel of row y.
    template <typename ClassesOf>
    plat::PixelBuffer<uint8_t> BuildRunLengths(int width, int height, ClassesOf classesOf)
    {
        // The cast comes before the multiplication, so the product is formed in size_t and not in
        // int.
        auto table = NewArray<uint8_t>(static_cast<size_t>(width) * height);
        std::vector<uint8_t> classes(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            classesOf(y, classes.data());
            // Classes 1 1 1 0 0 give the lengths 3 2 1 2 1. Rows are handled one by one, so a run
            // does not go on into the next row.
            ImageCacheRows::RunLengthRow(table.get() + static_cast<size_t>(y) * width, classes.data(), width);
        }
        return table;
    }

    // A null source gives a null copy, so a buffer the source has not built stays unbuilt in the
    // new image. Otherwise count must not exceed the elements the source holds.
    template <typename T>
    plat::PixelBuffer<T> CopyArray(plat::PixelBuffer<T> const& source, size_t count)
    {
        if (!source)
            return nullptr;
        auto copy = NewArray<T>(count);
        std::memcpy(copy.get(), source.get(), count * sizeof(T));
        return copy;
    }
}

MemoryImage::MemoryImage()
    : MemoryImage(ImageHost::GetDefault())
{
}

uint64_t MemoryImage::NextSerial()
{
    // Atomic, so images made on two threads at once still get different numbers. The first one
    // given is 1.
    static std::atomic<uint64_t> last{ 0 };
    return ++last;
}

MemoryImage::MemoryImage(ImageHost* host)
    : m_Application(host)
{
    if (m_Application)
        m_Application->AddMemoryImage(this);
}

// The copy gets a serial of its own and starts without texture data, a 16-bit copy or additive
// amounts, since none of these is carried over; the last two are built again when asked for.
MemoryImage::MemoryImage(MemoryImage const& other)
    : Image(other)
    , m_BitsChangedCount(other.m_BitsChangedCount)
    , m_TextureFlags(other.m_TextureFlags)
    , m_ForcedMode(other.m_ForcedMode)
    , m_HasTrans(other.m_HasTrans)
    , m_HasAlpha(other.m_HasAlpha)
    , m_IsVolatile(other.m_IsVolatile)
    , m_ReleaseBits(other.m_ReleaseBits)
    , m_WantPalette(other.m_WantPalette)
    , m_BitsChanged(other.m_BitsChanged)
    , m_Application(other.m_Application)
{
    // GetBits is not const and may fill the source's buffer, hence the cast.
    MemoryImage& source = const_cast<MemoryImage&>(other);
    size_t count = static_cast<size_t>(m_Width) * m_Height;
    // A released source builds its pixels for the copy and drops them again.
    if (!source.m_Bits && !source.m_Palette) {
        source.GetBits();
        // The extra element takes the guard word along with the pixels.
        m_Bits = CopyArray(source.m_Bits, count + 1);
        source.m_Bits.reset();
    } else {
        m_Bits = CopyArray(source.m_Bits, count + 1);
    }
    m_Palette = CopyArray(source.m_Palette, 256);
    m_PaletteIndices = CopyArray(source.m_PaletteIndices, count);
    // A palettised image has one native word per palette entry, not per pixel: 256 words for a 100
    // x 50 image instead of 5000.
    m_NativeAlpha = CopyArray(source.m_NativeAlpha, source.m_Palette ? 256 : count);
    m_RLAlpha = CopyArray(source.m_RLAlpha, count);
    m_RLAdditive = CopyArray(source.m_RLAdditive, count);
    if (m_Application)
        m_Application->AddMemoryImage(this);
}

MemoryImage::~MemoryImage()
{
    // Those who may still hold this image's address are told first, while its members are intact;
    // the pixel buffers are freed after this body ends.
    FrameRecorder::ImageGoing(*this);
    PictureCache::Shared().Forget(this);
    if (m_Application)
        m_Application->RemoveMemoryImage(this);
}

void MemoryImage::AllocateBits(int width, int height)
{
    size_t count = static_cast<size_t>(width) * height;
    // One element more than the pixels, for the guard word. The pixels themselves start as zero.
    m_Bits = NewArray<ARGB>(count + 1);
    m_Bits[count] = kGuardWord;
}

PixelFormat MemoryImage::NativeFormat(DDInterface* display) const
{
    return m_Application ? m_Application->GetPixelFormat(display) : PixelFormat::ARGB32();
}

// Does not record a change by itself. The pointer stays good until the buffer is released or
// replaced, for example by PaletteReduce or a SetBits of another size.
ARGB* MemoryImage::GetBits()
{
    // Whoever asks for the pixels may write them.
    FrameRecorder::ImageChanging(*this);
    if (m_Bits)
        return m_Bits.get();
    size_t count = static_cast<size_t>(m_Width) * m_Height;
    AllocateBits(m_Width, m_Height);
    ARGB* bits = m_Bits.get();
    // The palette is tried before the native copy, because beside a palette that copy holds 256
    // entries and cannot be read pixel by pixel.
    if (m_Palette) {
        for (size_t i = 0; i < count; ++i)
            bits[i] = m_Palette[m_PaletteIndices[i]];
        m_PaletteIndices.reset();
        m_Palette.reset();
        // These words were indexed by palette entry; kept without the palette, they would be taken
        // for one word per pixel. The run-length tables may stay, as no pixel changes colour.
        m_NativeAlpha.reset();
        m_Native16.reset();
    } else if (m_NativeAlpha) {
        // Undo the premultiplication in the format the copy was made for.
        PixelFormat format = NativeFormat(m_Application ? m_Application->GetDisplay() : nullptr);
        // Divides the alpha out of one channel and moves it to the low byte. With mask 0xFF0000, 8
        // bits and shift 16, red 0x40 under alpha 0x7F gives 0x40000000 / 0x80 = 0x800000, which
        // ends as 0x80. A 5-bit channel of all ones ends as 0xF8, so narrower formats do not give
        // back the exact colours. The + 1 also keeps alpha 0 from dividing by zero.
        auto unmultiply = [](uint32_t word, uint32_t alpha, uint32_t mask, int bits, int shift) {
            return (((((word & mask) << 8) / (alpha + 1)) & mask) << 8) >> ((shift + bits) & 31);
        };
        for (size_t i = 0; i < count; ++i) {
            uint32_t word = m_NativeAlpha[i];
            uint32_t alpha = word >> 24;
            uint32_t red = unmultiply(word, alpha, format.m_RedMask, format.m_RedBits, format.m_RedShift);
            uint32_t green = unmultiply(word, alpha, format.m_GreenMask, format.m_GreenBits, format.m_GreenShift);
            uint32_t blue = unmultiply(word, alpha, format.m_BlueMask, format.m_BlueBits, format.m_BlueShift);
            bits[i] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    } else if (!(m_TextureData && m_Application && m_Application->ReadBackTexture(this, bits))) {
        // With nothing to rebuild from, or after a failed read-back, the image turns into
        // transparent black.
        std::fill(bits, bits + count, 0u);
    }
    return bits;
}

uint32_t* MemoryImage::GetNativeAlphaCopy(DDInterface* display)
{
    // An existing copy is returned whichever display is passed, so a change of pixel format takes
    // effect only after the copy has been freed.
    if (m_NativeAlpha)
        return m_NativeAlpha.get();
    // Scanned while the bits may still be here: once they are released, a scan without a palette
    // can only assume transparency.
    ScanAlphaAfterChange();
    PixelFormat format = NativeFormat(display);
    bool palettised = m_Palette != nullptr;
    // Callers must look up the result through m_PaletteIndices when there is a palette, and by
    // pixel position otherwise.
    size_t count = palettised ? 256 : static_cast<size_t>(m_Width) * m_Height;
    ARGB const* source = palettised ? m_Palette.get() : GetBits();
    auto native = NewArray<uint32_t>(count);
    ImageCacheRows::Premultiply(native.get(), source, count, format);
    m_NativeAlpha = std::move(native);
    return m_NativeAlpha.get();
}

uint16_t const* MemoryImage::GetNativeCopy16(DDInterface* display)
{
    if (m_Native16)
        return m_Native16.get();
    size_t count = static_cast<size_t>(m_Width) * m_Height;
    auto packed = NewArray<uint16_t>(count);
    if (m_NativeAlpha || m_Palette) {
        uint32_t const* native = GetNativeAlphaCopy(display);
        uint8_t const* indices = m_Palette ? m_PaletteIndices.get() : nullptr;
        // The cast keeps the low 16 bits, which drops the alpha held in the top byte.
        for (size_t i = 0; i < count; ++i)
            packed[i] = static_cast<uint16_t>(native[indices ? indices[i] : i]);
    } else {
        // Packed from the premultiplied words a stretch at a time: an opaque
        // picture that is only copied to a 16-bit display (a background) then
        // keeps no 32-bit copy of a whole screen beside its bits.
        ScanAlphaAfterChange();
        PixelFormat format = NativeFormat(display);
        ARGB const* bits = GetBits();
        // 3000 pixels go through in stretches of 1024, 1024 and 952, so the scratch words stay at
        // a fixed size on the stack.
        constexpr size_t kStretch = 1024;
        uint32_t words[kStretch];
        for (size_t start = 0; start < count; start += kStretch) {
            size_t length = std::min(kStretch, count - start);
            ImageCacheRows::Premultiply(words, bits + start, length, format);
            for (size_t i = 0; i < length; ++i)
                packed[start + i] = static_cast<uint16_t>(words[i]);
        }
    }
    m_Native16 = std::move(packed);
    return m_Native16.get();
}

uint8_t* MemoryImage::GetAlphaRunLengths()
{
    ScanAlphaAfterChange();
    if (m_RLAlpha)
        return m_RLAlpha.get();
    size_t width = static_cast<size_t>(m_Width);
    if (m_Palette) {
        m_RLAlpha = BuildRunLengths(m_Width, m_Height, [&](int y, uint8_t* classes) {
            // Neighbouring pixels have their colours scattered over the palette, so each pixel is
            // classed by a call of its own.
            uint8_t const* indices = m_PaletteIndices.get() + y * width;
            for (size_t x = 0; x < width; ++x)
                ImageCacheRows::AlphaClassRowPlain(classes + x, &m_Palette[indices[x]], 1);
        });
    } else {
        // Either form will do, as both keep alpha in the top byte; taking the native copy avoids
        // rebuilding released bits.
        uint32_t const* pixels = m_NativeAlpha ? m_NativeAlpha.get() : GetBits();
        m_RLAlpha = BuildRunLengths(m_Width, m_Height,
            [&](int y, uint8_t* classes) { ImageCacheRows::AlphaClassRow(classes, pixels + y * width, m_Width); });
    }
    return m_RLAlpha.get();
}

uint8_t* MemoryImage::GetAdditiveRunLengths(DDInterface* display)
{
    if (m_RLAdditive)
        return m_RLAdditive.get();
    uint32_t const* native = GetNativeAlphaCopy(display);
    size_t width = static_cast<size_t>(m_Width);
    uint8_t const* indices = m_Palette ? m_PaletteIndices.get() : nullptr;
    m_RLAdditive = BuildRunLengths(m_Width, m_Height, [&](int y, uint8_t* classes) {
        // Alpha is masked off, so opaque black, 0xFF000000, falls in class 0 like any other pixel
        // that adds no colour.
        size_t start = y * width;
        for (size_t x = 0; x < width; ++x)
            classes[x] = (native[indices ? indices[start + x] : start + x] & 0xFFFFFF) != 0 ? 1 : 0;
    });
    return m_RLAdditive.get();
}

uint32_t const* MemoryImage::GetAdditiveAmounts()
{
    if (m_AddAmounts)
        return m_AddAmounts.get();
    Rect whole(0, 0, m_Width, m_Height);
    std::vector<uint32_t> scratch;
    TexelView texels = TexelView::Make(*this, whole, false, scratch);
    auto amounts = NewArray<uint32_t>(static_cast<size_t>(m_Width) * m_Height);
    // Added onto black of alpha 0, the rule leaves just the amounts. Each run
    // of black gets its length, counted from the row's end, in its top bytes.
    BlitRows::Fast().m_Add(
        BlitRows::BlitArea{ amounts.get(), m_Width, texels.m_Pixels, texels.m_Pitch, nullptr, 0, m_Width, m_Height },
        Color::White, true);
    for (int y = 0; y < m_Height; ++y) {
        uint32_t* row = amounts.get() + static_cast<size_t>(y) * m_Width;
        uint32_t run = 0;
        // Walking from the right makes each length one more than its neighbour's: amounts 0 0 5 0
        // get top bytes 2 1 0 1. The cap keeps the length within its byte; in a run of 300 the
        // first 46 pixels hold 255.
        for (int x = m_Width - 1; x >= 0; --x) {
            run = row[x] == 0 ? std::min(run + 1, 255u) : 0;
            row[x] |= run << 24;
        }
    }
    m_AddAmounts = std::move(amounts);
    return m_AddAmounts.get();
}

void MemoryImage::ReleaseBitsAfterUpload()
{
    // Remembered even when nothing can be released yet, so that ReapplyOptions tries again.
    m_ReleaseBits = true;
    bool is3D = m_Application && m_Application->Is3DAccelerated();
    if (!is3D) {
        if (!m_Bits && !m_PaletteIndices)
            return;
        // Built before the bits go, since GetBits later restores the pixels from it.
        GetNativeAlphaCopy(m_Application ? m_Application->GetDisplay() : nullptr);
    } else if (!m_TextureData) {
        // On the 3D path without texture data the bits may be the sole form of the picture, so
        // they stay.
        return;
    }
    m_Bits.reset();
    if (m_TextureData) {
        m_PaletteIndices.reset();
        m_Palette.reset();
    }
}

void MemoryImage::FreeSoftwareCaches()
{
    FreeNativeCaches();
    m_RLAlpha.reset();
    m_AddAmounts.reset();
}

void MemoryImage::FreeNativeCaches()
{
    // Make sure the pixels survive the native copy.
    if (!m_Bits && !m_PaletteIndices)
        GetBits();
    // These depend on the display's pixel format, the additive run lengths because they are read
    // from native words. The alpha run lengths rest on alpha alone and are left.
    m_NativeAlpha.reset();
    m_Native16.reset();
    m_RLAdditive.reset();
}

void MemoryImage::FreeTextureData()
{
    if (m_Application)
        m_Application->ReleaseImageTexture(this);
}

void MemoryImage::FreeAllCaches()
{
    // This order matters: freeing the native copies may call GetBits, which may have to read the
    // pixels back from the textures released next.
    FreeSoftwareCaches();
    FreeTextureData();
}

void MemoryImage::ReapplyOptions()
{
    // The palette comes first, as it is built from the bits; releasing them before would have it
    // work from pixels restored out of another form.
    if (m_WantPalette)
        PaletteReduce();
    if (m_ReleaseBits)
        ReleaseBitsAfterUpload();
}

// Call it after writing, with the pixels in m_Bits or the palette. Unlike FreeNativeCaches it
// drops the native copy without first rebuilding the bits from it.
void MemoryImage::MarkBitsChanged()
{
    FrameRecorder::ImageChanging(*this);
    ++m_BitsChangedCount;
    m_BitsChanged = true;
    m_NativeAlpha.reset();
    m_Native16.reset();
    m_RLAlpha.reset();
    m_RLAdditive.reset();
    m_AddAmounts.reset();
}

void MemoryImage::ScanAlphaAfterChange()
{
    // Flags set by ForceTransparencyMode are left alone, and an unchanged image is not scanned
    // twice.
    if (!m_BitsChanged || m_ForcedMode)
        return;
    m_HasAlpha = false;
    ARGB const* values = nullptr;
    size_t count = 0;
    if (m_Bits) {
        values = m_Bits.get();
        count = static_cast<size_t>(m_Width) * m_Height;
    } else if (m_Palette) {
        values = m_Palette.get();
        count = 256;
    }
    if (!values) {
        // With no pixels to look at, transparency is assumed and partial alpha is not.
        m_HasTrans = true;
    } else {
        ImageCacheRows::AlphaClasses classes = ImageCacheRows::ScanAlpha(values, count);
        m_HasTrans = classes.m_Transparent;
        m_HasAlpha = classes.m_Partial;
    }
    m_BitsChanged = false;
}

void MemoryImage::Clear()
{
    ARGB* bits = GetBits();
    // Stops before the guard word, which keeps its value.
    std::fill(bits, bits + static_cast<size_t>(m_Width) * m_Height, 0u);
    MarkBitsChanged();
}

void MemoryImage::SetBits(ARGB const* bits, int width, int height, bool commit)
{
    // Handing back the image's own buffer does nothing, not even record a change; a caller that
    // wrote into it calls MarkBitsChanged itself.
    if (bits == m_Bits.get())
        return;
    m_PaletteIndices.reset();
    m_Palette.reset();
    // A buffer of the right size is reused, so pointers to it stay good.
    if (width != m_Width || height != m_Height || !m_Bits) {
        AllocateBits(width, height);
        m_Width = width;
        m_Height = height;
    }
    size_t count = static_cast<size_t>(width) * height;
    // The caller's rows must lie without gaps, width x height words in all.
    std::memcpy(m_Bits.get(), bits, count * sizeof(ARGB));
    m_Bits[count] = kGuardWord;
    MarkBitsChanged();
    // Without commit the flags stay as they were until the next scan.
    if (commit)
        ScanAlphaAfterChange();
}

void MemoryImage::Create(int width, int height)
{
    // Takes no pixel memory; GetBits allocates it at the new size when first asked.
    m_Bits.reset();
    m_HasTrans = true;
    m_HasAlpha = true;
    m_Width = width;
    m_Height = height;
    MarkBitsChanged();
}

void MemoryImage::ForceTransparencyMode(bool hasTrans, bool hasAlpha)
{
    // Makes later scans return at once, so both flags hold whatever is drawn afterwards.
    m_ForcedMode = true;
    m_HasTrans = hasTrans;
    m_HasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    m_IsVolatile = isVolatile;
}

bool MemoryImage::PaletteReduce()
{
    ScanAlphaAfterChange();
    if (m_Palette)
        return true;
    GetBits();
    if (!m_Bits)
        return false;
    size_t count = static_cast<size_t>(m_Width) * m_Height;
    m_PaletteIndices = NewArray<uint8_t>(count);
    m_Palette = NewArray<ARGB>(256);
    if (BuildColorPalette(m_Bits.get(), m_Width, m_Height, m_PaletteIndices.get(), m_Palette.get())) {
        // The unused entries repeat the first colour, so a scan of all 256
        // finds no transparency the pixels do not have.
        int used = 1 + *std::max_element(m_PaletteIndices.get(), m_PaletteIndices.get() + count);
        // With 4 as the highest index in use, entries 5 to 255 take the colour of entry 0.
        std::fill(m_Palette.get() + used, m_Palette.get() + 256, m_Palette[0]);
        m_Bits.reset();
        // Dropped because it may hold one word per pixel, while a palettised image needs one per
        // entry.
        m_NativeAlpha.reset();
        m_Native16.reset();
        m_WantPalette = true;
        return true;
    }
    // The bits were not touched, so the image goes on as 32-bit. Clearing the wish keeps
    // ReapplyOptions from trying again.
    m_PaletteIndices.reset();
    m_Palette.reset();
    m_WantPalette = false;
    return false;
}

}
