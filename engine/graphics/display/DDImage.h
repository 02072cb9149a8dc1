#pragma once

#include "engine/graphics/FrameRecorder.h"
#include "engine/graphics/MemoryImage.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>

namespace Engine {

class AffineTransform;
class D3DInterface;
class DDInterface;

// The display image: a memory image that can also keep its pixels on a surface
// of its display, in the display's own 16- or 32-bit format, so that drawing it
// onto the screen is a format-native copy or blend. Images with partial alpha
// never get a surface; on a surface a pixel is opaque or, through the colour
// key, fully transparent.
//
// Where the pixels live: creating the surface copies the memory pixels onto it
// and keeps them; a software draw on the surface frees the memory copies (the
// surface is then the only copy); GetBits reads them back when needed; any
// change of the memory pixels drops the surface (MarkBitsChanged), and any
// other release copies the pixels back first when nothing else holds them.
//
// Each drawing operation takes the Direct3D path (the image is the display's
// 3D target), the surface path (software routines on the locked surface) or
// the memory path (the memory image's drawing).
class DDImage : public MemoryImage {
public:
    // On the default image host and its display.
    DDImage();
    explicit DDImage(DDInterface* display);
    DDImage(DDImage const&) = delete;
    DDImage& operator=(DDImage const&) = delete;
    // Drops the surface without copying it back and leaves the display's set.
    ~DDImage() override;

    DDImage* AsDisplayImage() override { return this; }

    // The image is the display's Direct3D target.
    bool Check3D() const;
    // Makes sure a surface holds the pixels; false (and no surface) when the
    // image has partial alpha, or the display cannot make or lock one.
    bool CreateSurface();
    // The surface, made when there is none; null when that fails.
    plat::Surface* GetSurface();
    // Drops the surface, first copying its pixels back when the image holds no
    // other copy of them.
    void ReleaseSurface();
    // Frees the memory pixels, the palette and every cache made from them.
    void FreeMemoryCopies();

    // The drawing paths.
    bool FillPolygon3D(int const* xyPairs, int vertexCount, Rect const* clipRect, Color const& color, int drawMode,
        int tx, int ty, bool flag) override;
    void FillRect(Rect const& rect, Color const& color, int drawMode) override;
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

    // Storage: the memory image's operations, kept consistent with the surface.
    void ReleaseBitsAfterUpload() override;
    void FreeAllCaches() override;
    void ReapplyOptions() override;
    // Also drops the surface without copying it back.
    void MarkBitsChanged() override;
    // Scans only while there is no surface: a surface's pixels are not rescanned.
    void ScanAlphaAfterChange() override;
    void FreeNativeCaches() override;
    // Unlike the memory image's, keeps the transparency flags.
    void Create(int width, int height) override;
    // Reads the pixels back from the surface when memory holds none. Never
    // null: pixels that cannot be read (a surface that may not be locked) come
    // back transparent black.
    ARGB* GetBits() override;
    bool PaletteReduce() override;
    // Where a new surface is to be made; a change moves the pixels to memory.
    virtual void SetVideoMemory(bool videoMemory);
    virtual bool CreateKeyedSurface();
    // Nested: only the outermost lock locks the surface. False on the 3D target
    // and when there is no surface.
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    // Adopts a surface of the display (its screen and cursor areas); the image
    // takes the surface's size and keeps it for its whole life.
    virtual void SetSurface(std::shared_ptr<plat::Surface> surface);

    // The screen's frames: with a recorder (the display's screen in
    // software), the draws between the two are made at EndFrame, and only
    // where they change the screen (FrameRecorder).
    void BeginFrame();
    void EndFrame();

    // The software routines on the locked surface. The rectangle, spans, lines
    // and blits arrive clipped to the image; the colour modulates the source.
    virtual void NormalFillRect(Rect const& rect, Color const& color);
    virtual void AdditiveFillRect(Rect const& rect, Color const& color);
    virtual void NormalDrawLine(double startX, double startY, double endX, double endY, Color const& color);
    virtual void AdditiveDrawLine(double startX, double startY, double endX, double endY, Color const& color);
    virtual void NormalDrawLineAntialiased(double startX, double startY, double endX, double endY, Color const& color);
    // There is no additive antialiased line on a surface: draws nothing.
    virtual void AdditiveDrawLineAntialiased(
        double startX, double startY, double endX, double endY, Color const& color);
    virtual void NormalBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color);
    virtual void AdditiveBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color);
    virtual void NormalBltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color);
    virtual void AdditiveBltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color);

    DDInterface* m_DDInterface = nullptr;
    // The screen's; null on every other image.
    std::unique_ptr<FrameRecorder> m_Recorder;
    std::shared_ptr<plat::Surface> m_Surface;
    bool m_SurfaceAdopted = false;
    bool m_LockDisabled = false;
    bool m_VideoMemory = false;
    bool m_SurfaceWanted = false;
    int32_t m_LockCount = 0;
    // Valid while m_LockCount is above 0.
    plat::LockedSurface m_LockedDesc;

private:
    // The start of every drawing operation: true when the screen's recorder
    // keeps the draw for later (the operation then draws nothing now). On
    // any other image the operation is about to change its pixels.
    template <typename MakeDraw>
    bool KeptForFrame(MakeDraw&& makeDraw)
    {
        if (m_Recorder && m_Recorder->Keeping())
            return m_Recorder->Keep(makeDraw());
        if (m_Recorder)
            m_Recorder->Pass();
        else
            DrawnNow();
        return false;
    }
    // The start of an operation the recorder does not keep.
    void DrawnNow();

    // The renderer's side of the drawing operations on the 3D target.
    D3DInterface& Renderer() const;
    void BltTransformed3D(Image* src, Rect const* clipRect, Color const& color, int drawMode, Rect const& srcRect,
        AffineTransform& transform, bool linearFilter);
    void BltF3D(
        Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode);
    void StretchBlt3D(Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect, Color const& color,
        int drawMode, bool fastStretch, bool mirror);
    void FillSpansWithCoverage3D(Span const* spans, int spanCount, Color const& color, int drawMode,
        uint8_t const* coverage, int coverX, int coverY, int coverWidth, int coverHeight);
    // The three software paths that resample their source.
    void SoftwareBltRotated(MemoryImage& source, float x, float y, Rect const& srcRect, Rect const& clipRect,
        Color const& color, int drawMode, double angle, float centerX, float centerY);
    void SoftwareStretchBlt(MemoryImage& source, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
        Color const& color, int drawMode, bool mirror);
    // The fast stretch at scale 1 of the source's premultiplied words from
    // (srcX, srcY) onto dest, which they cover within the source: the
    // stretch's pixel rules straight on the source rows, without a column
    // walk or gather; where the rules leave the pixels of transparent runs as
    // they are (and the white rule makes those of opaque runs the words),
    // those runs are stepped over (or copied).
    void UnscaledStretchBlt(MemoryImage& source, uint32_t const* words, Rect const& dest, int srcX, int srcY,
        Color const& color, int drawMode);
    // The smooth stretch's scratch pixels (width x height), premultiplied in
    // the display's format, drawn at (x, y) in normal mode as Blt draws an
    // image of them, without building its caches: with white they go through
    // the white blend row, which gives the colours of the opaque copy and of
    // the run-length blend for every alpha, with another colour through the
    // run-length blend of each row's own alpha runs.
    void BlendStretched(uint32_t const* words, int width, int height, int x, int y, Color const& color);
    // A surface-to-surface blit of source's surface; this surface is unlocked
    // around it when locked. False when the relock failed.
    bool SurfaceBlt(DDImage& source, plat::SurfaceRect const& destRect, plat::SurfaceRect const& srcRect);
    // SurfaceBlt of a keyed source rectangle of the destination's size, in
    // both surfaces: every pixel but the key's colour copied.
    bool KeyedCopy(DDImage& source, plat::SurfaceRect const& destRect, plat::SurfaceRect const& srcRect, uint32_t key);
    // Horizontal and vertical lines become one-pixel rectangles, so that they
    // take the fill's path and arithmetic; false for any other line.
    bool FillStraightLine(double startX, double startY, double endX, double endY, Color const& color, int drawMode);
    // DrawLine and DrawLineAntialiased, with their routines and memory path.
    void DispatchLine(
        double startX, double startY, double endX, double endY, Color const& color, int drawMode, bool antialiased);
    void AdditiveRunBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color, bool mirror);
    // The surface path of Blt and BltMirror.
    void SoftwareBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode, bool mirror);
    bool IsOpaqueTarget() const { return !m_HasTrans && !m_HasAlpha; }
    bool DisplayIs3D() const;
};

}
