#include "engine/graphics/FrameRecorder.h"

#include "engine/graphics/BlitGeometry.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Engine {

namespace {
    // The recorder the image hooks report to: the one made last. Any other
    // draws its frames whole, since nothing would tell it of its sources.
    std::atomic<FrameRecorder*> g_Current{ nullptr };
    std::atomic<uint32_t> g_Frames{ 0 };

    // Past this many of its tiles per rectangle of changes, a draw finds the
    // rectangles it meets by looking at each of them instead of at the
    // changed tiles under it.
    constexpr size_t kTilesPerRect = 4;

    MemoryImage* Pixels(Image* image)
    {
        return image ? image->AsMemoryImage() : nullptr;
    }

    // The smallest whole-pixel rectangle around a rectangle of real edges,
    // one pixel wider and taller to take in what a resampling draw rounds
    // into the next pixel.
    Rect Around(double left, double top, double right, double bottom)
    {
        int x = static_cast<int>(std::floor(left));
        int y = static_cast<int>(std::floor(top));
        return Rect(x, y, static_cast<int>(std::ceil(right)) - x + 1, static_cast<int>(std::ceil(bottom)) - y + 1);
    }

    bool Empty(Rect const& rect)
    {
        return rect.m_Width <= 0 || rect.m_Height <= 0;
    }

    // Where the members SameAs compares lie in a draw, one after the other.
    constexpr size_t kComparedStart = offsetof(ScreenDraw, m_Source);
    constexpr size_t kComparedSize = offsetof(ScreenDraw, m_FastStretch) + sizeof(bool) - kComparedStart;
    static_assert(kComparedSize
            == 2 * sizeof(Image*) + 5 * sizeof(double) + sizeof(Color) + 3 * sizeof(Rect) + 4 * sizeof(float)
                + 2 * sizeof(int32_t) + 3,
        "the members a draw is compared by lie without padding between them");

    // A draw of its kind, source, colour and draw mode; the rest is the caller's.
    ScreenDraw Begin(ScreenDraw::Kind kind, Image* src, Color const& color, int drawMode)
    {
        ScreenDraw draw;
        draw.m_Kind = kind;
        draw.m_Source = src;
        draw.m_SourcePixels = Pixels(src);
        if (MemoryImage* pixels = draw.m_SourcePixels) {
            draw.m_SourceChanges = pixels->m_BitsChangedCount;
            draw.m_SourceMode = static_cast<uint8_t>(
                pixels->m_HasTrans | pixels->m_HasAlpha << 1 | pixels->m_ForcedMode << 2 | pixels->m_IsVolatile << 3);
        }
        draw.m_Color = color;
        draw.m_DrawMode = drawMode;
        return draw;
    }
}

ScreenDraw ScreenDraw::Fill(Rect const& rect, Color const& color, int drawMode)
{
    ScreenDraw draw = Begin(Kind::Fill, nullptr, color, drawMode);
    draw.m_Rect = rect;
    draw.m_Bounds = rect;
    draw.m_Clippable = true;
    return draw;
}

ScreenDraw ScreenDraw::Blt(Kind kind, Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode)
{
    ScreenDraw draw = Begin(kind, src, color, drawMode);
    draw.m_Rect = srcRect;
    draw.m_X = static_cast<float>(x);
    draw.m_Y = static_cast<float>(y);
    draw.m_Bounds = Rect(x, y, srcRect.m_Width, srcRect.m_Height);
    // A mirrored blit reads its columns from the far edge: cut, it would
    // need its source rectangle mirrored too, so it is drawn whole.
    draw.m_Clippable = kind == Kind::Blt;
    return draw;
}

ScreenDraw ScreenDraw::Rotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, double angle, float centerX, float centerY)
{
    ScreenDraw draw = Begin(Kind::Rotated, src, color, drawMode);
    draw.m_X = x;
    draw.m_Y = y;
    draw.m_Rect = srcRect;
    draw.m_Clip = clipRect;
    draw.m_Angle = angle;
    draw.m_CenterX = centerX;
    draw.m_CenterY = centerY;
    TRect<double> bounds;
    if (GetRotatedBounds(x, y, srcRect, clipRect, angle, bounds, centerX, centerY))
        draw.m_Bounds = Around(bounds.m_X, bounds.m_Y, bounds.m_X + bounds.m_Width, bounds.m_Y + bounds.m_Height)
                            .Intersection(clipRect);
    return draw;
}

ScreenDraw ScreenDraw::BltF(
    Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode)
{
    ScreenDraw draw = Rotated(src, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
    draw.m_Kind = Kind::BltF;
    return draw;
}

ScreenDraw ScreenDraw::Stretch(Kind kind, Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
    Color const& color, int drawMode, bool fastStretch)
{
    ScreenDraw draw = Begin(kind, src, color, drawMode);
    draw.m_Dest = destRect;
    draw.m_Rect = srcRect;
    draw.m_Clip = clipRect;
    draw.m_FastStretch = fastStretch;
    draw.m_Bounds = destRect.Intersection(clipRect);
    // At scale 1 the nearest-pixel stretch reads source pixel for pixel from
    // wherever its clipped area starts; any other stretch steps through the
    // source from there in fixed point and is drawn whole.
    draw.m_Clippable = kind == Kind::Stretch && fastStretch && destRect.m_Width == srcRect.m_Width
        && destRect.m_Height == srcRect.m_Height;
    return draw;
}

ScreenDraw ScreenDraw::Line(
    Kind kind, double startX, double startY, double endX, double endY, Color const& color, int drawMode)
{
    ScreenDraw draw = Begin(kind, nullptr, color, drawMode);
    draw.m_Line[0] = startX;
    draw.m_Line[1] = startY;
    draw.m_Line[2] = endX;
    draw.m_Line[3] = endY;
    // An antialiased line reaches a pixel beyond its ends on every side.
    Rect around
        = Around(std::min(startX, endX), std::min(startY, endY), std::max(startX, endX), std::max(startY, endY));
    draw.m_Bounds = Rect(around.m_X - 1, around.m_Y - 1, around.m_Width + 2, around.m_Height + 2);
    return draw;
}

bool ScreenDraw::SameAs(ScreenDraw const& other) const
{
    return std::memcmp(reinterpret_cast<char const*>(this) + kComparedStart,
               reinterpret_cast<char const*>(&other) + kComparedStart, kComparedSize)
        == 0;
}

bool ScreenDraw::Opaque() const
{
    if (!m_Clippable || m_DrawMode != DRAWMODE_NORMAL)
        return false;
    if (m_Kind == Kind::Fill)
        return m_Color.m_Alpha >= 255;
    // An untinted copy of a source without transparency or alpha.
    if (!m_SourcePixels || m_Color != Color::White)
        return false;
    m_SourcePixels->ScanAlphaAfterChange();
    return !m_SourcePixels->m_HasTrans && !m_SourcePixels->m_HasAlpha;
}

// The screen in tiles of kTileSize. A tile that changed keeps the box of
// what changed within it (an empty box for a tile that did not), so that what
// is drawn again and presented is no larger than what changed, while the
// tiles keep the bookkeeping coarse.
struct FrameRecorder::Tiles {
    Tiles(TileBoxes& boxes, int width, int height)
        : m_Tiles(boxes)
        , m_Width(width)
        , m_Height(height)
        , m_Columns((width + kTileSize - 1) / kTileSize)
        , m_Rows((height + kTileSize - 1) / kTileSize)
        , m_Words((m_Columns + kWordBits - 1) / kWordBits)
    {
        m_Tiles.m_Boxes.resize(static_cast<size_t>(m_Columns) * m_Rows);
        m_Tiles.m_Changed.resize(static_cast<size_t>(m_Words) * m_Rows);
    }

    void Clear()
    {
        if (m_Tiles.m_Marked == 0)
            return;
        ForEachChanged(0, 0, m_Columns, m_Rows, [&](int column, int row) {
            m_Tiles.m_Boxes[Index(column, row)] = Rect();
            return true;
        });
        std::fill(m_Tiles.m_Changed.begin(), m_Tiles.m_Changed.end(), 0);
        m_Tiles.m_Marked = 0;
    }

    // Takes in every change the other one holds.
    void Add(Tiles const& other)
    {
        other.ForEachChanged(0, 0, m_Columns, m_Rows, [&](int column, int row) {
            Grow(column, row, other.Box(column, row));
            return true;
        });
    }

    // The tiles under a rectangle, as [left, right) x [top, bottom); false
    // when it lies off the screen.
    bool Span(Rect const& rect, int& left, int& top, int& right, int& bottom) const
    {
        Rect on = rect.Intersection(Rect(0, 0, m_Width, m_Height));
        if (Empty(on))
            return false;
        left = on.m_X / kTileSize;
        top = on.m_Y / kTileSize;
        right = (on.m_X + on.m_Width - 1) / kTileSize + 1;
        bottom = (on.m_Y + on.m_Height - 1) / kTileSize + 1;
        return true;
    }

    // Marks the rectangle as changed; true when that changed any tile's box.
    bool Mark(Rect const& rect)
    {
        int left, top, right, bottom;
        if (!Span(rect, left, top, right, bottom))
            return false;
        // The rectangle's part in a tile spans its rows in the tile's row and
        // its columns in the tile's column.
        Rect const on = rect.Intersection(Rect(0, 0, m_Width, m_Height));
        bool grown = false;
        for (int row = top; row < bottom; ++row) {
            int const y = std::max(on.m_Y, row * kTileSize);
            int const height = std::min(on.m_Y + on.m_Height, (row + 1) * kTileSize) - y;
            for (int column = left; column < right; ++column) {
                int const x = std::max(on.m_X, column * kTileSize);
                int const width = std::min(on.m_X + on.m_Width, (column + 1) * kTileSize) - x;
                grown |= Grow(column, row, Rect(x, y, width, height));
            }
        }
        return grown;
    }

    // Whether the rectangle shares a tile with a change. The rectangles made
    // of the changes (Rects) lie within their tiles, though beyond the
    // boxes: a draw that shares no tile with a change lies outside them.
    bool Touches(Rect const& rect) const
    {
        int left, top, right, bottom;
        if (m_Tiles.m_Marked == 0 || !Span(rect, left, top, right, bottom))
            return false;
        for (int row = top; row < bottom; ++row) {
            if (Next(Changed::Yes, left, row) < right)
                return true;
        }
        return false;
    }

    // Calls take with the column and row of each changed tile of [left,
    // right) x [top, bottom), row after row, for as long as it returns true.
    template <typename Take>
    void ForEachChanged(int left, int top, int right, int bottom, Take take) const
    {
        for (int row = top; row < bottom; ++row) {
            for (int column = Next(Changed::Yes, left, row); column < right;
                 column = Next(Changed::Yes, column + 1, row)) {
                if (!take(column, row))
                    return;
            }
        }
    }

    size_t MarkedCount() const { return m_Tiles.m_Marked; }
    size_t TileCount() const { return m_Tiles.m_Boxes.size(); }

    // The changes as rectangles that do not overlap: the runs of changed
    // tiles in each row of tiles, a run carried down while the next row has
    // the same one, each cut to the boxes of its tiles. A rectangle meets
    // every tile of its run and no other. With owners, each changed tile
    // gets the index of the rectangle it lies in (the other tiles keep what
    // they held).
    void Rects(std::vector<Rect>& rects, std::vector<uint32_t>* owners = nullptr) const
    {
        if (owners)
            owners->resize(m_Tiles.m_Boxes.size());
        rects.clear();
        m_Runs.clear();
        m_Open.clear();
        for (int row = 0; row < m_Rows; ++row) {
            m_Next.clear();
            for (int column = Next(Changed::Yes, 0, row); column < m_Columns;) {
                int const end = Next(Changed::No, column, row);
                Rect run;
                for (int tile = column; tile < end; ++tile)
                    Grow(run, Box(tile, row));
                Rect tiles = TileRect(column, row).Union(TileRect(end - 1, row));
                auto above = std::find_if(m_Open.begin(), m_Open.end(), [&](size_t index) {
                    return m_Runs[index].m_X == tiles.m_X && m_Runs[index].m_Width == tiles.m_Width;
                });
                size_t const index = above != m_Open.end() ? *above : rects.size();
                if (above != m_Open.end()) {
                    m_Runs[index].m_Height += tiles.m_Height;
                    Grow(rects[index], run);
                } else {
                    m_Runs.push_back(tiles);
                    rects.push_back(run);
                }
                m_Next.push_back(index);
                for (; owners && column < end; ++column)
                    (*owners)[Index(column, row)] = static_cast<uint32_t>(index);
                column = Next(Changed::Yes, end, row);
            }
            m_Open.swap(m_Next);
        }
    }

    Rect TileRect(int column, int row) const
    {
        int x = column * kTileSize;
        int y = row * kTileSize;
        return Rect(x, y, std::min(kTileSize, m_Width - x), std::min(kTileSize, m_Height - y));
    }

    size_t Index(int column, int row) const { return static_cast<size_t>(row) * m_Columns + column; }

    Rect const& Box(int column, int row) const { return m_Tiles.m_Boxes[Index(column, row)]; }

    enum class Changed : bool { No, Yes };

    // The first column from the given one on in the row whose tile changed
    // (or did not); the column count when there is none.
    int Next(Changed changed, int column, int row) const
    {
        uint64_t const* words = &m_Tiles.m_Changed[static_cast<size_t>(row) * m_Words];
        for (int word = column / kWordBits; word < m_Words; ++word) {
            uint64_t bits = changed == Changed::Yes ? words[word] : ~words[word];
            if (word == column / kWordBits)
                bits &= ~uint64_t{ 0 } << column % kWordBits;
            if (bits != 0)
                return std::min(m_Columns, word * kWordBits + __builtin_ctzll(bits));
        }
        return m_Columns;
    }

    // Makes the tile's box take in the part; true when it grew.
    bool Grow(int column, int row, Rect const& part)
    {
        Rect& box = m_Tiles.m_Boxes[Index(column, row)];
        if (!Empty(part) && Empty(box)) {
            m_Tiles.m_Changed[static_cast<size_t>(row) * m_Words + column / kWordBits] |= uint64_t{ 1 }
                << column % kWordBits;
            ++m_Tiles.m_Marked;
        }
        return Grow(box, part);
    }

    static bool Grow(Rect& box, Rect const& part)
    {
        if (Empty(part))
            return false;
        Rect grown = Empty(box) ? part : box.Union(part);
        if (grown == box)
            return false;
        box = grown;
        return true;
    }

    static constexpr int kWordBits = 64;

    TileBoxes& m_Tiles;
    int m_Width;
    int m_Height;
    int m_Columns;
    int m_Rows;
    // The words of changed bits per row of tiles.
    int m_Words;
    // The tiles each of the rectangles being made spans, and the rectangles
    // still open at the row above and this one.
    mutable std::vector<Rect> m_Runs;
    mutable std::vector<size_t> m_Open;
    mutable std::vector<size_t> m_Next;
};

FrameRecorder::FrameRecorder(Image& screen)
    : m_Screen(screen)
    , m_Thread(std::this_thread::get_id())
{
    g_Current = this;
}

FrameRecorder::~FrameRecorder()
{
    if (g_Current == this)
        g_Current = nullptr;
}

void FrameRecorder::BeginFrame(bool track)
{
    m_LastFrame = m_Frame;
    m_Frame = ++g_Frames;
    m_Draws.clear();
    m_InFrame = true;
    m_Straight = !track || g_Current != this;
}

bool FrameRecorder::Keep(ScreenDraw const& draw)
{
    if (!Keeping()) {
        Pass();
        return false;
    }
    if (draw.m_Source == &m_Screen) {
        DrawStraightOn();
        return false;
    }
    if (draw.m_Source)
        draw.m_Source->m_Drawn = true;
    if (draw.m_SourcePixels)
        draw.m_SourcePixels->m_RecordedFrame = m_Frame;
    m_Draws.push_back(draw);
    return true;
}

void FrameRecorder::Pass()
{
    if (!m_Drawing && !m_InFrame && !m_Aside)
        ChangedBehind();
}

void FrameRecorder::ScreenTouched()
{
    if (m_Drawing)
        return;
    if (m_InFrame)
        DrawStraightOn();
    else if (!m_Aside)
        ChangedBehind();
}

void FrameRecorder::ChangedBehind()
{
    // Neither the next frame nor the next present can go by the draws.
    m_LastValid = false;
    m_PendingWhole = true;
}

void FrameRecorder::DrawStraightOn()
{
    if (m_Straight)
        return;
    DrawWhole(m_Draws);
    m_Straight = true;
}

void FrameRecorder::DrawWhole(std::vector<ScreenDraw> const& draws)
{
    for (ScreenDraw const& draw : draws)
        Draw(draw, nullptr);
}

void FrameRecorder::Draw(ScreenDraw const& draw, Rect const* clip)
{
    m_Drawing = true;
    Rect clipRect = clip ? draw.m_Clip.Intersection(*clip) : draw.m_Clip;
    switch (draw.m_Kind) {
    case ScreenDraw::Kind::Fill: {
        Rect rect = clip ? draw.m_Rect.Intersection(*clip) : draw.m_Rect;
        if (!Empty(rect))
            m_Screen.FillRect(rect, draw.m_Color, draw.m_DrawMode);
        break;
    }
    case ScreenDraw::Kind::Blt: {
        int x = static_cast<int>(draw.m_X);
        int y = static_cast<int>(draw.m_Y);
        Rect dest = clip ? draw.m_Bounds.Intersection(*clip) : draw.m_Bounds;
        if (Empty(dest))
            break;
        Rect srcRect(draw.m_Rect.m_X + dest.m_X - x, draw.m_Rect.m_Y + dest.m_Y - y, dest.m_Width, dest.m_Height);
        m_Screen.Blt(draw.m_Source, dest.m_X, dest.m_Y, srcRect, draw.m_Color, draw.m_DrawMode);
        break;
    }
    case ScreenDraw::Kind::BltMirror:
        m_Screen.BltMirror(draw.m_Source, static_cast<int>(draw.m_X), static_cast<int>(draw.m_Y), draw.m_Rect,
            draw.m_Color, draw.m_DrawMode);
        break;
    case ScreenDraw::Kind::BltF:
        m_Screen.BltF(draw.m_Source, draw.m_X, draw.m_Y, draw.m_Rect, clipRect, draw.m_Color, draw.m_DrawMode);
        break;
    case ScreenDraw::Kind::Rotated:
        m_Screen.BltRotated(draw.m_Source, draw.m_X, draw.m_Y, draw.m_Rect, clipRect, draw.m_Color, draw.m_DrawMode,
            draw.m_Angle, draw.m_CenterX, draw.m_CenterY);
        break;
    case ScreenDraw::Kind::Stretch:
        m_Screen.StretchBlt(
            draw.m_Source, draw.m_Dest, draw.m_Rect, clipRect, draw.m_Color, draw.m_DrawMode, draw.m_FastStretch);
        break;
    case ScreenDraw::Kind::StretchMirror:
        m_Screen.StretchBltMirror(
            draw.m_Source, draw.m_Dest, draw.m_Rect, clipRect, draw.m_Color, draw.m_DrawMode, draw.m_FastStretch);
        break;
    case ScreenDraw::Kind::Line:
        m_Screen.DrawLine(
            draw.m_Line[0], draw.m_Line[1], draw.m_Line[2], draw.m_Line[3], draw.m_Color, draw.m_DrawMode);
        break;
    case ScreenDraw::Kind::LineAntialiased:
        m_Screen.DrawLineAntialiased(
            draw.m_Line[0], draw.m_Line[1], draw.m_Line[2], draw.m_Line[3], draw.m_Color, draw.m_DrawMode);
        break;
    }
    m_Drawing = false;
}

bool FrameRecorder::Covers(std::vector<ScreenDraw> const& draws) const
{
    return !draws.empty() && draws.front().m_Kind == ScreenDraw::Kind::Fill && draws.front().Opaque()
        && draws.front().m_Rect == Rect(0, 0, m_Screen.GetWidth(), m_Screen.GetHeight());
}

void FrameRecorder::MarkChanges(Tiles& tiles)
{
    size_t const count = m_Draws.size();
    size_t const lastCount = m_Last.size();
    size_t prefix = 0;
    while (prefix < count && prefix < lastCount && m_Draws[prefix].SameAs(m_Last[prefix]))
        ++prefix;
    size_t suffix = 0;
    while (suffix < count - prefix && suffix < lastCount - prefix
        && m_Draws[count - 1 - suffix].SameAs(m_Last[lastCount - 1 - suffix]))
        ++suffix;
    // A draw that is drawn whole where it is drawn at all makes its whole
    // bounds change as soon as any part of them does. Those not marked as
    // changed are gathered here; once marked, a draw has nothing more to add
    // and is not looked at again.
    m_Unmarked.clear();
    auto unmarked = [&](size_t i) {
        if (!m_Draws[i].m_Clippable)
            m_Unmarked.push_back(i);
    };
    for (size_t i = 0; i < prefix; ++i)
        unmarked(i);
    // Between the two, draws are paired one to one where there are as many
    // in both frames (things that moved); otherwise each one counts.
    size_t const middle = count - prefix - suffix;
    size_t const lastMiddle = lastCount - prefix - suffix;
    bool const paired = middle == lastMiddle;
    for (size_t i = 0; i < std::max(middle, lastMiddle); ++i) {
        if (paired && m_Draws[prefix + i].SameAs(m_Last[prefix + i])) {
            unmarked(prefix + i);
            continue;
        }
        if (i < middle)
            tiles.Mark(m_Draws[prefix + i].m_Bounds);
        if (i < lastMiddle)
            tiles.Mark(m_Last[prefix + i].m_Bounds);
    }
    for (size_t i = prefix + middle; i < count; ++i)
        unmarked(i);
    for (bool grown = true; grown;) {
        grown = false;
        size_t kept = 0;
        for (size_t i : m_Unmarked) {
            Rect const& bounds = m_Draws[i].m_Bounds;
            if (tiles.Touches(bounds))
                grown |= tiles.Mark(bounds);
            else
                m_Unmarked[kept++] = i;
        }
        m_Unmarked.resize(kept);
    }
}

void FrameRecorder::EndFrame()
{
    m_InFrame = false;
    // A frame that draws nothing leaves the screen as the last one left it.
    if (m_Draws.empty() && !m_Straight)
        return;
    bool tracked = !m_Straight && Covers(m_Draws);
    Tiles tiles(m_Marks, m_Screen.GetWidth(), m_Screen.GetHeight());
    tiles.Clear();
    bool whole = true;
    if (m_Straight) {
        // Drawn as it came.
    } else if (!tracked || !m_LastValid) {
        DrawWhole(m_Draws);
    } else {
        MarkChanges(tiles);
        // Past three quarters of the screen, drawing it whole costs less than
        // drawing every part again clipped.
        whole = tiles.MarkedCount() * 4 > tiles.TileCount() * 3;
        if (whole)
            DrawWhole(m_Draws);
        else
            DrawChanges(tiles);
    }
    Tiles pending(m_Pending, m_Screen.GetWidth(), m_Screen.GetHeight());
    // The changes of a frame presented on its own are the rectangles it was
    // drawn again in.
    m_PendingAreDrawn = !whole && !m_PendingWhole && pending.MarkedCount() == 0;
    if (whole)
        m_PendingWhole = true;
    else if (pending.MarkedCount() == 0)
        // Presented frame by frame, the changes wait as they are; the frame's
        // tiles take the pending ones, which are clear.
        std::swap(m_Pending, m_Marks);
    else
        pending.Add(tiles);
    m_LastValid = tracked;
    if (tracked)
        m_Last.swap(m_Draws);
    else
        m_Last.clear();
    m_Draws.clear();
}

void FrameRecorder::DrawChanges(Tiles const& tiles)
{
    tiles.Rects(m_Rects, &m_RectOfTile);
    m_SharedIn.assign(m_Rects.size(), 0);
    m_SharingPass = 0;
    // Within each rectangle, what the last opaque draw over all of it
    // covers is not drawn.
    m_Opaque.clear();
    for (size_t i = 0; i < m_Draws.size(); ++i) {
        if (m_Draws[i].Opaque())
            m_Opaque.push_back(i);
    }
    m_FirstDrawn.assign(m_Rects.size(), 0);
    for (size_t r = 0; r < m_Rects.size(); ++r) {
        for (size_t k = m_Opaque.size(); k-- > 0;) {
            size_t const i = m_Opaque[k];
            if (m_Draws[i].m_Bounds.Intersection(m_Rects[r]) == m_Rects[r]) {
                m_FirstDrawn[r] = i;
                break;
            }
        }
    }
    for (size_t i = 0; i < m_Draws.size(); ++i) {
        ScreenDraw const& draw = m_Draws[i];
        // Most draws lie where nothing changed.
        if (!RectsSharingTiles(tiles, draw.m_Bounds))
            continue;
        if (!draw.m_Clippable) {
            Draw(draw, nullptr);
            continue;
        }
        for (size_t r : m_Sharing) {
            if (i < m_FirstDrawn[r])
                continue;
            Rect part = m_Rects[r].Intersection(draw.m_Bounds);
            if (!Empty(part))
                Draw(draw, &part);
        }
    }
}

bool FrameRecorder::RectsSharingTiles(Tiles const& tiles, Rect const& bounds)
{
    m_Sharing.clear();
    int left, top, right, bottom;
    if (!tiles.Span(bounds, left, top, right, bottom))
        return false;
    // A draw over much of the screen is cheaper to hold against each
    // rectangle, which meets the draw's tiles exactly where one of its own
    // is among them.
    if (static_cast<size_t>(right - left) * static_cast<size_t>(bottom - top) > m_Rects.size() * kTilesPerRect) {
        Rect const area = tiles.TileRect(left, top).Union(tiles.TileRect(right - 1, bottom - 1));
        for (uint32_t r = 0; r < m_Rects.size(); ++r) {
            // The rectangles come in the order of the rows of tiles they
            // start in: past the draw's last row, none reaches it.
            if (m_Rects[r].m_Y >= area.m_Y + area.m_Height)
                break;
            if (!Empty(m_Rects[r].Intersection(area)))
                m_Sharing.push_back(r);
        }
        return !m_Sharing.empty();
    }
    // Elsewhere, a run of changed tiles in a row of tiles lies in one
    // rectangle: its first tile names it. The parts of a draw in different
    // rectangles do not overlap, so the order they are found in is free.
    ++m_SharingPass;
    for (int row = top; row < bottom; ++row) {
        for (int column = tiles.Next(Tiles::Changed::Yes, left, row); column < right;
             column = tiles.Next(Tiles::Changed::Yes, tiles.Next(Tiles::Changed::No, column, row), row)) {
            uint32_t const rect = m_RectOfTile[tiles.Index(column, row)];
            if (m_SharedIn[rect] != m_SharingPass) {
                m_SharedIn[rect] = m_SharingPass;
                m_Sharing.push_back(rect);
            }
        }
    }
    return !m_Sharing.empty();
}

bool FrameRecorder::TakeChanges(std::vector<Rect>& rects)
{
    Tiles pending(m_Pending, m_Screen.GetWidth(), m_Screen.GetHeight());
    bool known = !m_PendingWhole;
    if (known && m_PendingAreDrawn)
        rects = m_Rects;
    else if (known)
        pending.Rects(rects);
    m_PendingAreDrawn = false;
    pending.Clear();
    m_PendingWhole = false;
    return known;
}

void FrameRecorder::ImageChanging(MemoryImage& image)
{
    FrameRecorder* current = g_Current;
    if (image.m_RecordedFrame != 0 && current)
        current->Note(image, false);
}

void FrameRecorder::ImageGoing(MemoryImage& image)
{
    FrameRecorder* current = g_Current;
    if (image.m_RecordedFrame != 0 && current)
        current->Note(image, true);
}

void FrameRecorder::Note(MemoryImage& image, bool going)
{
    // Another thread's images are not drawn by this frame.
    if (std::this_thread::get_id() != m_Thread || m_Drawing)
        return;
    if (image.m_RecordedFrame == m_Frame && m_InFrame)
        DrawStraightOn();
    // A new image in the same place would pass for the old one.
    if (going && (image.m_RecordedFrame == m_LastFrame || image.m_RecordedFrame == m_Frame))
        m_LastValid = false;
}

}
