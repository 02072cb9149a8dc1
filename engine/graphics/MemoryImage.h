#pragma once

#include "engine/graphics/Image.h"
#include "engine/graphics/PixelFormat.h"
#include "platform/PixelMemory.h"

#include <cstddef>
#include <cstdint>

namespace Engine {

class DDInterface;
class ImageHost;
class TextureData;

// A pixel word: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7, straight
// (not premultiplied) colour.
using ARGB = uint32_t;

// The engine's software image: 32-bit pixels in memory, plus the buffers made
// from them that speed up drawing (a premultiplied copy in the display's pixel
// format, run-length tables of the alpha and additive classes, a 256-colour
// palette form, the 3D texture data). Every derived buffer is built on demand
// and dropped by MarkBitsChanged.
class MemoryImage : public Image {
public:
    // The image attaches to the default host (the application, when one exists).
    MemoryImage();
    explicit MemoryImage(ImageHost* host);
    MemoryImage(MemoryImage const& other);
    ~MemoryImage() override;

    MemoryImage* AsMemoryImage() override { return this; }

    // Drawing on the pixels (fills, lines, blits; stretched and rotated blits).
    void FillRect(Rect const& rect, Color const& color, int drawMode) override;
    void ClearRect(Rect const& rect) override;
    void DrawLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode) override;
    void DrawLineAntialiased(
        double startX, double startY, double endX, double endY, Color const& color, int drawMode) override;
    void FillSpansWithCoverage(Span const* spans, int spanCount, Color const& color, int drawMode,
        uint8_t const* coverage, int coverX, int coverY, int coverWidth, int coverHeight) override;
    void Blt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode) override;
    void BltF(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color,
        int drawMode) override;
    void BltRotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color,
        int drawMode, double angle, float centerX, float centerY) override;
    void StretchBlt(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect, Color const& color,
        int drawMode, bool fastStretch) override;
    void BltMatrix(Image* src, float x, float y, Matrix3x3 const& matrix, Rect const& clipRect, Color const& color,
        int drawMode, Rect const& srcRect, bool linearFilter) override;
    void BltTrianglesTex(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount, Rect const& clipRect,
        Color const& color, int drawMode, float tx, float ty, bool linearFilter) override;
    void BltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode) override;
    void StretchBltMirror(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
        Color const& color, int drawMode, bool fastStretch) override;

    // Storage and caches.
    virtual uint32_t* GetNativeAlphaCopy(DDInterface* display);
    // The native copy in a 16-bit format as 16-bit pixels (its alpha left
    // out), so that an opaque copy onto a 16-bit surface reads half as much.
    uint16_t const* GetNativeCopy16(DDInterface* display);
    virtual uint8_t* GetAlphaRunLengths();
    virtual uint8_t* GetAdditiveRunLengths(DDInterface* display);
    // What an additive blit of the image weighed by its own alpha adds: each
    // pixel's channels times its alpha over 256, made by the blit's own rule,
    // so that the blit adds them as they stand. The top byte of a pixel that
    // adds nothing holds the length of its run of such pixels, as
    // BlitRows::Kernels::m_AddWeighed takes them; 0 in the others.
    uint32_t const* GetAdditiveAmounts();
    virtual void ReleaseBitsAfterUpload();
    virtual void FreeSoftwareCaches();
    virtual void FreeTextureData();
    virtual void FreeAllCaches();
    virtual void ReapplyOptions();
    // Records a change of the pixels: the change count goes up, the derived
    // caches are freed.
    virtual void MarkBitsChanged();
    virtual void ScanAlphaAfterChange();
    virtual void FreeNativeCaches();
    virtual void Clear();
    virtual void SetBits(ARGB const* bits, int width, int height, bool commit);
    virtual void Create(int width, int height);
    // The 32-bit pixels, rebuilt from the palette, the native copy or the
    // textures when the image holds none; never null.
    virtual ARGB* GetBits();
    virtual void ForceTransparencyMode(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    // The pixel format the native copy is made in for a display.
    PixelFormat NativeFormat(DDInterface* display) const;
    // Turns the image into 8-bit indices into a palette of its exact colours;
    // false (image unchanged) when it has more than 256.
    virtual bool PaletteReduce();

    void NormalDrawLine(double startX, double startY, double endX, double endY, Color const& color);
    void AdditiveDrawLine(double startX, double startY, double endX, double endY, Color const& color);
    void NormalDrawLineAntialiased(double startX, double startY, double endX, double endY, Color const& color);
    void NormalBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color);
    void AdditiveBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color);
    // Nearest-pixel stretch; draws only with the white colour.
    void FastStretchBlt(
        Image* src, Rect const& destRect, TRect<double> const& srcRect, Color const& color, int drawMode);
    // Separable filtered stretch; ignores the colour and the draw mode.
    void SmoothStretchBlt(
        Image* src, Rect const& destRect, TRect<double> const& srcRect, Color const& color, int drawMode);
    // The same stretch onto a caller's own pixels, rows of pitch pixels from
    // pixels on, with destRect counted from there.
    static void SmoothStretchOnto(
        uint32_t* pixels, int pitch, Image* src, Rect const& destRect, TRect<double> const& srcRect);

    // Starts on a 64-byte line, as every pixel buffer does: the widest
    // vector rows then read and write whole lines wherever a row starts on one.
    plat::PixelBuffer<ARGB> m_Bits;
    int32_t m_BitsChangedCount = 0;
    // Tells this image from every other one the process makes, one made where
    // a freed image lay among them: what is kept of an image's pixels outside
    // it is known by the serial and the count of changes together.
    uint64_t const m_Serial = NextSerial();
    TextureData* m_TextureData = nullptr; // owned by the texture layer, freed through the host
    uint32_t m_TextureFlags = 0;
    plat::PixelBuffer<ARGB> m_Palette;
    plat::PixelBuffer<uint8_t> m_PaletteIndices;
    bool m_ForcedMode = false;
    bool m_HasTrans = false;
    bool m_HasAlpha = false;
    bool m_IsVolatile = false;
    bool m_ReleaseBits = false;
    bool m_WantPalette = false;
    plat::PixelBuffer<uint32_t> m_NativeAlpha;
    plat::PixelBuffer<uint16_t> m_Native16;
    plat::PixelBuffer<uint8_t> m_RLAlpha;
    plat::PixelBuffer<uint8_t> m_RLAdditive;
    plat::PixelBuffer<uint32_t> m_AddAmounts;
    bool m_BitsChanged = false;
    ImageHost* m_Application = nullptr;
    // The frame of the screen's recorder that last kept a draw of the image
    // (0 for none), which it is told of when the image changes or goes.
    uint32_t m_RecordedFrame = 0;

    // The word written after the last pixel whenever m_Bits is allocated.
    static constexpr ARGB kGuardWord = 0x4BEEFADE;

private:
    enum class StretchDirection { Plain, Mirrored };
    // FastStretchBlt of a memory image (nothing for any other source), its
    // columns read from the right edge of the source for a mirrored stretch,
    // whose source rectangle is measured in the mirrored image.
    void NearestStretch(MemoryImage* source, Rect const& destRect, TRect<double> const& srcRect, Color const& color,
        StretchDirection direction);
    // SmoothStretchBlt of a memory image, its columns taken from the right
    // edge of the source for a mirrored stretch, whose source rectangle is
    // measured in the mirrored image.
    void SmoothStretch(
        MemoryImage* source, Rect const& destRect, TRect<double> const& srcRect, StretchDirection direction);
    void AllocateBits(int width, int height);
    static uint64_t NextSerial();
};

}
