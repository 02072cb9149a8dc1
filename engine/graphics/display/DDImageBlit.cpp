#include "engine/graphics/display/DDImage.h"

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/display/SurfaceDraw.h"
#include "engine/graphics/display/SurfaceRows.h"
#include "engine/graphics/rows/ImageCacheRows.h"

#include "platform/RowCopy.h"

#include <algorithm>
#include <type_traits>
#include <vector>

// Plain and mirrored blits of a memory image onto the surface, normal and
// additive. The source is read from its premultiplied copy in the display's
// format (P) and its run-length tables, so the loops copy or blend
// pre-converted words; only volatile sources are read as ARGB pixels.

namespace Engine {

using namespace SurfaceFormat;

namespace {
    bool Inside(plat::SurfaceRect const& rect, plat::Surface const& surface)
    {
        return rect.m_Left >= 0 && rect.m_Top >= 0 && rect.m_Right <= surface.GetWidth()
            && rect.m_Bottom <= surface.GetHeight() && rect.m_Left < rect.m_Right && rect.m_Top < rect.m_Bottom;
    }

    // Asks for count bytes from start to be read soon.
    void PrefetchBytes(void const* start, size_t count)
    {
        auto const* bytes = static_cast<char const*>(start);
        for (size_t offset = 0; offset < count; offset += 64)
            __builtin_prefetch(bytes + offset);
    }

    // The words of source row y of the rectangle, through the palette where
    // the source has one: into a buffer of its own for narrow rectangles (a
    // font's glyphs), so that a draw allocates nothing.
    class SourceRows {
    public:
        SourceRows(MemoryImage& source, uint32_t const* words, Rect const& srcRect)
            : m_Source(source)
            , m_Words(words)
            , m_Rect(srcRect)
            , m_Palettised(source.m_Palette != nullptr)
        {
            if (m_Palettised && srcRect.m_Width > kNarrow)
                m_Wide.resize(static_cast<size_t>(srcRect.m_Width));
        }

        uint32_t const* Row(int y)
        {
            size_t start = static_cast<size_t>(m_Rect.m_Y + y) * m_Source.m_Width + m_Rect.m_X;
            if (!m_Palettised)
                return m_Words + start;
            uint32_t* row = m_Wide.empty() ? m_Narrow : m_Wide.data();
            uint8_t const* indices = m_Source.m_PaletteIndices.get() + start;
            for (int x = 0; x < m_Rect.m_Width; ++x)
                row[x] = m_Words[indices[x]];
            return row;
        }

        // Asks for source row y's words, where they are the image's own.
        void Prefetch(int y) const
        {
            if (!m_Palettised)
                PrefetchBytes(m_Words + static_cast<size_t>(m_Rect.m_Y + y) * m_Source.m_Width + m_Rect.m_X,
                    static_cast<size_t>(m_Rect.m_Width) * sizeof(uint32_t));
        }

    private:
        static constexpr int kNarrow = 64;

        MemoryImage& m_Source;
        uint32_t const* m_Words;
        Rect m_Rect;
        bool m_Palettised = false;
        uint32_t m_Narrow[kNarrow];
        std::vector<uint32_t> m_Wide;
    };

    uint8_t const* RunRow(uint8_t const* runs, MemoryImage const& source, Rect const& srcRect, int y)
    {
        return runs + static_cast<size_t>(srcRect.m_Y + y) * source.m_Width + srcRect.m_X;
    }

    // Destination pixel i of a row drawn left to right, or right to left from
    // the row's last pixel.
    template <typename Pixel>
    struct DestRow {
        Pixel* m_First;
        int m_Step;
        Pixel& operator[](int i) const { return m_First[i * m_Step]; }
    };

    template <typename F>
    DestRow<typename F::Pixel> MakeDestRow(View<F> const& view, int x, int y, int width, bool mirror)
    {
        typename F::Pixel* row = view.Row(y);
        return mirror ? DestRow<typename F::Pixel>{ row + x + width - 1, -1 }
                      : DestRow<typename F::Pixel>{ row + x, 1 };
    }

    // Rows this short (a glyph's, a small sprite's) hold runs of a few
    // pixels, each not worth a row call: they take the pixel forms, or a row
    // form whole where that gives every pixel's colour.
    constexpr int kShortRow = 32;

    // Whether the kernel's blend row across a whole short row of count words
    // gives the run-length blend's colours, with no branch per pixel on its
    // alpha: where every word takes the blend form (no opaque form is taken,
    // and a word of alpha 0, all zero, blends to the pixel itself) or the
    // kernel is white (its blend row gives every alpha's colours, 255 the
    // word's). The blend row clears the bits outside the colour, which on 32
    // bits nothing reads, but which a 5-5-5 pixel's colour key compares.
    template <typename F, typename Kernel>
    bool BlendsWholeRow(int count, bool opaqueRuns)
    {
        if constexpr (std::is_same_v<F, RGB555>)
            return false;
        else
            return count <= kShortRow && (std::is_same_v<Kernel, WhiteKernel<F>> || !opaqueRuns);
    }

    // The run-length blend of one row: transparent runs are skipped, opaque
    // runs take the kernel's opaque form, partial pixels its blend form.
    template <typename F, typename Kernel>
    void BlendRunRow(DestRow<typename F::Pixel> const& dest, uint32_t const* words, uint8_t const* runs, int count,
        Kernel const& kernel, bool opaqueRuns)
    {
        if (dest.m_Step == 1 && BlendsWholeRow<F, Kernel>(count, opaqueRuns)) {
            kernel.BlendRow(&dest[0], words, count);
            return;
        }
        if (count <= kShortRow) {
            for (int i = 0; i < count; ++i) {
                uint32_t alpha = words[i] >> 24;
                if (alpha == 255 && opaqueRuns)
                    dest[i] = static_cast<typename F::Pixel>(kernel.Opaque(words[i]));
                else if (alpha != 0)
                    dest[i] = static_cast<typename F::Pixel>(kernel.Blend(dest[i], words[i], alpha));
            }
            return;
        }
        int position = 0;
        while (position < count) {
            int n = std::min<int>(runs[position], count - position);
            uint32_t alpha = words[position] >> 24;
            if (alpha == 255 && opaqueRuns) {
                if (dest.m_Step == 1)
                    kernel.OpaqueRow(&dest[position], words + position, n);
                else
                    for (int i = position; i < position + n; ++i)
                        dest[i] = static_cast<typename F::Pixel>(kernel.Opaque(words[i]));
            } else if (alpha != 0) {
                if (dest.m_Step == 1)
                    kernel.BlendRow(&dest[position], words + position, n);
                else
                    for (int i = position; i < position + n; ++i)
                        dest[i] = static_cast<typename F::Pixel>(kernel.Blend(dest[i], words[i], words[i] >> 24));
            }
            position += n;
        }
    }

    // Calls draw with the blend kernel of the colour.
    template <typename F, typename Draw>
    void WithBlendKernel(ColorFactors const& factors, Draw const& draw)
    {
        if (factors.m_White)
            draw(WhiteKernel<F>());
        else if (factors.IsGrey())
            draw(GreyKernel<F>(factors));
        else
            draw(TintKernel<F>(factors));
    }

    // Whether the blend takes the opaque form for words of alpha 255.
    bool OpaqueRuns(ColorFactors const& factors)
    {
        return factors.m_White || factors.m_ColorAlpha >= 255;
    }

    // The blend form of the kernel on every word of the row whose alpha is
    // not 0, a span of such words at a time.
    template <typename F, typename Kernel>
    void BlendSpans(typename F::Pixel* dest, uint32_t const* words, int count, Kernel const& kernel)
    {
        int position = 0;
        while (position < count) {
            if ((words[position] >> 24) == 0) {
                ++position;
                continue;
            }
            int end = position + 1;
            while (end < count && (words[end] >> 24) != 0)
                ++end;
            kernel.BlendRow(dest + position, words + position, end - position);
            position = end;
        }
    }

    template <typename F>
    void RunLengthBlend(View<F> const& view, MemoryImage& source, uint32_t const* words, int x, int y,
        Rect const& srcRect, Color const& color, bool mirror)
    {
        uint8_t const* runs = source.GetAlphaRunLengths();
        SourceRows rows(source, words, srcRect);
        ColorFactors factors(color);
        constexpr int kAhead = View<F>::kRowsAhead;
        view.PrefetchFirstRows(x, y, srcRect.m_Width, srcRect.m_Height);
        WithBlendKernel<F>(factors, [&](auto const& kernel) {
            for (int row = 0; row < srcRect.m_Height; ++row) {
                // Ask for the row after next while this one is blended.
                if (row + kAhead < srcRect.m_Height) {
                    view.Prefetch(x, y + row + kAhead, srcRect.m_Width);
                    rows.Prefetch(row + kAhead);
                    PrefetchBytes(RunRow(runs, source, srcRect, row + kAhead), static_cast<size_t>(srcRect.m_Width));
                }
                BlendRunRow<F>(MakeDestRow(view, x, y + row, srcRect.m_Width, mirror), rows.Row(row),
                    RunRow(runs, source, srcRect, row), srcRect.m_Width, kernel, OpaqueRuns(factors));
            }
        });
    }

    template <typename F>
    void OpaqueCopy(View<F> const& view, MemoryImage& source, uint32_t const* words, int x, int y, Rect const& srcRect)
    {
        SourceRows rows(source, words, srcRect);
        for (int row = 0; row < srcRect.m_Height; ++row) {
            if (row + View<F>::kRowsAhead < srcRect.m_Height) {
                view.Prefetch(x, y + row + View<F>::kRowsAhead, srcRect.m_Width);
                rows.Prefetch(row + View<F>::kRowsAhead);
            }
            CopyWordsRow<F>(view.Row(y + row) + x, rows.Row(row), srcRect.m_Width, source.m_HasTrans);
        }
    }

    // The opaque copy of a source whose pixels are the surface's own (its
    // words on a 32-bit surface, its native copy packed into 16-bit pixels on
    // a 16-bit one): row after row of bytes, the row pointers stepped by the
    // pitches.
    template <typename F>
    void PackedCopy(
        View<F> const& view, MemoryImage& source, typename F::Pixel const* packed, int x, int y, Rect const& srcRect)
    {
        using Pixel = typename F::Pixel;
        size_t rowBytes = static_cast<size_t>(srcRect.m_Width) * sizeof(Pixel);
        Pixel* to = view.Row(y) + x;
        Pixel const* from = packed + static_cast<size_t>(srcRect.m_Y) * source.m_Width + srcRect.m_X;
        for (int row = 0; row < srcRect.m_Height; ++row, to += view.m_Pitch, from += source.m_Width)
            plat::CopyRowBytes(to, from, rowBytes);
    }

    template <typename F>
    void AdditiveRuns(View<F> const& view, MemoryImage& source, uint32_t const* words, uint8_t const* runs, int x,
        int y, Rect const& srcRect, AddKernel<F> const& kernel, bool mirror)
    {
        SourceRows rows(source, words, srcRect);
        for (int row = 0; row < srcRect.m_Height; ++row) {
            DestRow<typename F::Pixel> dest = MakeDestRow(view, x, y + row, srcRect.m_Width, mirror);
            uint32_t const* in = rows.Row(row);
            uint8_t const* run = RunRow(runs, source, srcRect, row);
            int position = 0;
            int width = srcRect.m_Width;
            while (position < width) {
                int end = position + std::min<int>(run[position], width - position);
                if ((in[position] & 0xFFFFFF) != 0) {
                    // The runs after it that are added too join it: fewer, longer rows.
                    while (end < width && (in[end] & 0xFFFFFF) != 0)
                        end += std::min<int>(run[end], width - end);
                    if (dest.m_Step == 1)
                        AddRow<F>(&dest[position], in + position, end - position, kernel);
                    else
                        for (int i = position; i < end; ++i)
                            dest[i] = Narrow<F>(kernel.Add(dest[i], in[i]));
                }
                position = end;
            }
        }
    }

    // A volatile source changes every frame: its ARGB pixels are blended as
    // they are instead of building caches that would be thrown away.
    template <typename F>
    void VolatileBlend(View<F> const& view, MemoryImage& source, int x, int y, Rect const& srcRect)
    {
        ARGB const* bits = source.m_Palette ? source.m_Palette.get() : source.GetBits();
        SourceRows rows(source, bits, srcRect);
        for (int row = 0; row < srcRect.m_Height; ++row) {
            typename F::Pixel* dest = view.Row(y + row) + x;
            uint32_t const* in = rows.Row(row);
            for (int i = 0; i < srcRect.m_Width; ++i)
                dest[i] = static_cast<typename F::Pixel>(VolatileOver<F>(dest[i], in[i]));
        }
    }
}

bool DDImage::SurfaceBlt(DDImage& source, plat::SurfaceRect const& destRect, plat::SurfaceRect const& srcRect)
{
    // The screen as the source: its frame must be drawn by now.
    if (source.m_Recorder)
        source.m_Recorder->ScreenTouched();
    plat::Surface* dest = GetSurface();
    plat::Surface* from = source.GetSurface();
    if (!dest || !from)
        return false;
    // A keyed copy without stretching goes through the vector rows here; the
    // surface's own blit would test the key pixel by pixel.
    uint32_t key = 0;
    if (source.m_HasTrans && from != dest && source.m_LockCount == 0 && from->GetColorKey(key)
        && from->GetLayout() == dest->GetLayout() && destRect.Width() == srcRect.Width()
        && destRect.Height() == srcRect.Height() && Inside(destRect, *dest) && Inside(srcRect, *from))
        return KeyedCopy(source, destRect, srcRect, key);
    bool wasLocked = m_LockCount > 0;
    if (wasLocked)
        dest->Unlock();
    uint32_t flags = plat::BLT_WAIT | (source.m_HasTrans ? uint32_t(plat::BLT_KEYSRC) : 0u);
    // A refused blit draws nothing; the caller has nothing to undo.
    dest->Blt(&destRect, from, &srcRect, flags);
    return !wasLocked || !Failed(dest->Lock(m_LockedDesc));
}

bool DDImage::KeyedCopy(
    DDImage& source, plat::SurfaceRect const& destRect, plat::SurfaceRect const& srcRect, uint32_t key)
{
    if (!LockSurface())
        return false;
    bool locked = source.LockSurface();
    if (locked) {
        WithFormat(m_LockedDesc, [&](auto format) {
            using F = decltype(format);
            View<F> to(m_LockedDesc);
            View<F> from(source.m_LockedDesc);
            for (int row = 0; row < destRect.Height(); ++row)
                KeyedCopyRow<F>(to.Row(destRect.m_Top + row) + destRect.m_Left,
                    from.Row(srcRect.m_Top + row) + srcRect.m_Left, destRect.Width(), key);
        });
        source.UnlockSurface();
    }
    UnlockSurface();
    return locked;
}

void DDImage::NormalBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color)
{
    src->m_Drawn = true;
    auto* source = src->AsMemoryImage();
    if (!source)
        return;
    auto* displaySource = src->AsDisplayImage();
    source->ScanAlphaAfterChange();
    bool white = color == Color::White;
    if (source->m_IsVolatile && !(displaySource && displaySource->m_Surface) && !m_LockDisabled && white) {
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            VolatileBlend<F>(View<F>(m_LockedDesc), *source, x, y, srcRect);
        });
        return;
    }
    if (!source->m_HasAlpha && white) {
        if (displaySource && displaySource->m_Surface && (m_VideoMemory || !displaySource->m_VideoMemory)) {
            SurfaceBlt(*displaySource, plat::SurfaceRect{ x, y, x + srcRect.m_Width, y + srcRect.m_Height },
                plat::SurfaceRect{
                    srcRect.m_X, srcRect.m_Y, srcRect.m_X + srcRect.m_Width, srcRect.m_Y + srcRect.m_Height });
            return;
        }
        if (m_LockDisabled)
            return;
        // The source's copies are fetched where a draw reads them: an opaque
        // source copied to a 16-bit surface needs only its 16-bit copy, so its
        // 32-bit copy is never made for it.
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            // A palettised source keeps to its indices, the smaller form.
            if (!source->m_HasTrans && !source->m_Palette) {
                if constexpr (F::kSixteenBit)
                    PackedCopy<F>(
                        View<F>(m_LockedDesc), *source, source->GetNativeCopy16(m_DDInterface), x, y, srcRect);
                else
                    PackedCopy<F>(
                        View<F>(m_LockedDesc), *source, source->GetNativeAlphaCopy(m_DDInterface), x, y, srcRect);
                return;
            }
            OpaqueCopy<F>(View<F>(m_LockedDesc), *source, source->GetNativeAlphaCopy(m_DDInterface), x, y, srcRect);
        });
        return;
    }
    if (m_LockDisabled)
        return;
    uint32_t const* words = source->GetNativeAlphaCopy(m_DDInterface);
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        RunLengthBlend<F>(View<F>(m_LockedDesc), *source, words, x, y, srcRect, color, false);
    });
}

namespace {
    // The palette's words of a row of indices.
    void LookUpPalette(uint32_t* out, uint32_t const* palette, uint8_t const* indices, int count)
    {
        for (int i = 0; i < count; ++i)
            out[i] = palette[indices[i]];
    }
}

void DDImage::UnscaledStretchBlt(
    MemoryImage& source, uint32_t const* words, Rect const& dest, int srcX, int srcY, Color const& color, int drawMode)
{
    uint8_t const* runs = source.GetAlphaRunLengths();
    uint8_t const* indices = source.m_Palette ? source.m_PaletteIndices.get() : nullptr;
    // A palettised source's runs are looked up into a row kept between
    // draws, so that a draw allocates nothing once the widest row was seen.
    thread_local std::vector<uint32_t> expanded;
    if (indices && expanded.size() < static_cast<size_t>(dest.m_Width))
        expanded.resize(static_cast<size_t>(dest.m_Width));
    int width = dest.m_Width;
    DrawOnSurface(*this, [&]() {
        DrawLocked(*this, [&](auto format) {
            using F = decltype(format);
            // Every rule leaves a pixel under a word of alpha 0 (a word of 0
            // in the premultiplied copy) as it is where the channels fill the
            // whole pixel, and the white rule turns one under a word of alpha
            // 255 into the word; elsewhere the vector rows may clear the bits
            // outside the channels, so the whole row is drawn by the rule.
            constexpr bool kFullChannels
                = F::kSixteenBit && (F::kMask[RED] | F::kMask[GREEN] | F::kMask[BLUE]) == 0xFFFF;
            bool copiesOpaque = kFullChannels && color == Color::White && drawMode == DRAWMODE_NORMAL;
            // The opaque runs are copied from the source's 16-bit copy, which
            // reads half as much as its words (a quarter of the palette's
            // indices and words together, looked up one by one).
            uint16_t const* packed = copiesOpaque ? source.GetNativeCopy16(m_DDInterface) : nullptr;
            View<F> view(m_LockedDesc);
            StretchRow<F> rule(color, drawMode != DRAWMODE_NORMAL, *m_DDInterface);
            for (int j = 0; j < dest.m_Height; ++j) {
                size_t rowStart = static_cast<size_t>(srcY + j) * source.m_Width + srcX;
                typename F::Pixel* row = view.Row(dest.m_Y + j) + dest.m_X;
                auto draw = [&](int first, int count) {
                    uint32_t const* texels = words + rowStart + first;
                    if (indices) {
                        LookUpPalette(expanded.data(), words, indices + rowStart + first, count);
                        texels = expanded.data();
                    }
                    rule.Draw(row + first, texels, count);
                };
                if (!kFullChannels) {
                    draw(0, width);
                    continue;
                }
                auto alpha = [&](int i) { return words[indices ? indices[rowStart + i] : rowStart + i] >> 24; };
                auto drawnByRule = [&](int i) {
                    uint32_t a = alpha(i);
                    return a != 0 && !(copiesOpaque && a == 255);
                };
                uint8_t const* run = runs + rowStart;
                // A short row (a snowflake's, a piece of a picture redrawn
                // under one) is drawn whole by the rule too: walking its runs
                // of a few pixels costs more than they save. One that is a
                // single opaque run is still copied.
                if (width <= kShortRow && !(copiesOpaque && run[0] >= width && alpha(0) == 255)) {
                    draw(0, width);
                    continue;
                }
                int position = 0;
                while (position < width) {
                    int end = position + std::min<int>(run[position], width - position);
                    uint32_t a = alpha(position);
                    if (a == 255 && copiesOpaque) {
                        if constexpr (kFullChannels)
                            plat::CopyRowBytes(row + position, packed + rowStart + position,
                                static_cast<size_t>(end - position) * sizeof(uint16_t));
                    } else if (a != 0) {
                        // The runs after it that the rule draws too join it.
                        while (end < width && drawnByRule(end))
                            end += std::min<int>(run[end], width - end);
                        draw(position, end - position);
                    }
                    position = end;
                }
            }
        });
    });
}

void DDImage::BlendStretched(uint32_t const* stretched, int width, int height, int x, int y, Color const& color)
{
    ColorFactors factors(color);
    DrawOnSurface(*this, [&]() {
        // Blt draws nothing on a surface whose software locks are disabled.
        if (m_LockDisabled)
            return;
        DrawLocked(*this, [&](auto surfaceFormat) {
            using F = decltype(surfaceFormat);
            View<F> view(m_LockedDesc);
            constexpr int kPiece = 256;
            uint8_t classes[kPiece], runs[kPiece];
            view.PrefetchFirstRows(x, y, width, height);
            WithBlendKernel<F>(factors, [&](auto const& kernel) {
                for (int j = 0; j < height; ++j) {
                    view.Prefetch(x, y + j + View<F>::kRowsAhead, width);
                    typename F::Pixel* row = view.Row(y + j) + x;
                    for (int first = 0; first < width; first += kPiece) {
                        int count = std::min(kPiece, width - first);
                        uint32_t const* words = stretched + static_cast<size_t>(j) * width + first;
                        if (factors.m_White) {
                            WhiteBlendRow<F>(row + first, words, count);
                        } else if (OpaqueRuns(factors)) {
                            // The runs of the piece are those of the image's
                            // table cut at the piece's ends, where the blend
                            // cuts them too.
                            ImageCacheRows::AlphaClassRow(classes, words, count);
                            ImageCacheRows::RunLengthRow(runs, classes, count);
                            BlendRunRow<F>(
                                DestRow<typename F::Pixel>{ row + first, 1 }, words, runs, count, kernel, true);
                        } else if (BlendsWholeRow<F, std::decay_t<decltype(kernel)>>(count, false)) {
                            kernel.BlendRow(row + first, words, count);
                        } else {
                            // Every word but those of alpha 0 takes the blend
                            // form, pixel by pixel: the spans between them are
                            // blended whole.
                            BlendSpans<F>(row + first, words, count, kernel);
                        }
                    }
                }
            });
        });
    });
}

void DDImage::NormalBltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color)
{
    src->m_Drawn = true;
    auto* source = src->AsMemoryImage();
    if (m_LockDisabled || !source)
        return;
    source->ScanAlphaAfterChange();
    uint32_t const* words = source->GetNativeAlphaCopy(m_DDInterface);
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        RunLengthBlend<F>(View<F>(m_LockedDesc), *source, words, x, y, srcRect, color, true);
    });
}

void DDImage::AdditiveBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color)
{
    AdditiveRunBlt(src, x, y, srcRect, color, false);
}

void DDImage::AdditiveBltMirror(Image* src, int x, int y, Rect const& srcRect, Color const& color)
{
    AdditiveRunBlt(src, x, y, srcRect, color, true);
}

void DDImage::AdditiveRunBlt(Image* src, int x, int y, Rect const& srcRect, Color const& color, bool mirror)
{
    src->m_Drawn = true;
    auto* source = src->AsMemoryImage();
    if (m_LockDisabled || !source || !m_DDInterface)
        return;
    source->ScanAlphaAfterChange();
    uint32_t const* words = source->GetNativeAlphaCopy(m_DDInterface);
    uint8_t const* runs = source->GetAdditiveRunLengths(m_DDInterface);
    DrawLocked(*this, [&](auto format) {
        using F = decltype(format);
        AdditiveRuns<F>(View<F>(m_LockedDesc), *source, words, runs, x, y, srcRect,
            AddKernel<F>(ColorFactors(color), *m_DDInterface), mirror);
    });
}

}
