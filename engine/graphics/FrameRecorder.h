#pragma once

#include "engine/support/Color.h"
#include "engine/support/TRect.h"

#include <cstdint>
#include <thread>
#include <vector>

namespace Engine {

class Image;
class MemoryImage;

// One drawing operation on the screen, kept with everything that decides its
// pixels: the operation, its arguments, and its source with the count of the
// source's pixel changes.
struct ScreenDraw {
    enum class Kind : uint8_t { Fill, Blt, BltMirror, BltF, Rotated, Stretch, StretchMirror, Line, LineAntialiased };

    static ScreenDraw Fill(Rect const& rect, Color const& color, int drawMode);
    static ScreenDraw Blt(Kind kind, Image* src, int x, int y, Rect const& srcRect, Color const& color, int drawMode);
    static ScreenDraw Rotated(Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect,
        Color const& color, int drawMode, double angle, float centerX, float centerY);
    static ScreenDraw BltF(
        Image* src, float x, float y, Rect const& srcRect, Rect const& clipRect, Color const& color, int drawMode);
    static ScreenDraw Stretch(Kind kind, Image* src, Rect const& destRect, Rect const& srcRect, Rect const& clipRect,
        Color const& color, int drawMode, bool fastStretch);
    static ScreenDraw Line(
        Kind kind, double startX, double startY, double endX, double endY, Color const& color, int drawMode);

    // Whether the two give the same pixels on the same screen.
    bool SameAs(ScreenDraw const& other) const;
    // Whether the draw replaces every pixel of its bounds, whatever lay there.
    bool Opaque() const;

    // What SameAs compares, from m_Source to m_FastStretch, lies in one
    // block without padding (the widest members first), so that two draws
    // compare as two blocks of bytes: the numbers bit for bit, where 0 and
    // -0 differ, which only costs a redraw.
    Image* m_Source = nullptr;
    // The source as a memory image; null when it is none.
    MemoryImage* m_SourcePixels = nullptr;
    double m_Angle = 0.0;
    double m_Line[4] = { 0.0, 0.0, 0.0, 0.0 };
    Color m_Color;
    // The filled rectangle, or the source rectangle of a blit.
    Rect m_Rect;
    // Where a stretch lands.
    Rect m_Dest;
    Rect m_Clip;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_CenterX = 0.0f;
    float m_CenterY = 0.0f;
    int32_t m_SourceChanges = 0;
    int m_DrawMode = 0;
    Kind m_Kind = Kind::Fill;
    uint8_t m_SourceMode = 0;
    bool m_FastStretch = false;

    // Every pixel the draw may change lies in here.
    Rect m_Bounds;
    // Drawn with its clip cut to part of the bounds, the draw gives there the
    // pixels it gives when drawn whole. Those that cannot say so (resampling
    // draws whose sample positions follow from where their clipped area
    // starts) are drawn whole or not at all.
    bool m_Clippable = false;
};

// Draws only what changed on a screen that keeps its pixels from one frame to
// the next. The draws of a frame are kept instead of drawn; when the frame
// ends they are compared with the last frame's, and where they differ (the
// bounds of every draw that changed, came or went) the frame is drawn again
// from its first draw, clipped there; everywhere else the screen already shows
// the same pixels. That holds only when the screen's pixels follow from the
// draws alone: both frames must begin by filling the whole screen with an
// opaque colour, and nothing else may have drawn on it since. Any frame that
// breaks this is drawn whole, as it would be without the recorder.
//
// The draws refer to their sources, which must not change or go before the
// frame ends: a source image that changes or goes while the frame holds draws
// of it has the frame's draws made at once (and the rest of the frame drawn
// straight on), see ImageChanging and ImageGoing.
//
// Single-threaded: the thread that made the recorder draws the frames; what
// other threads' images report is passed over, since no frame draws them.
class FrameRecorder {
public:
    explicit FrameRecorder(Image& screen);
    ~FrameRecorder();
    FrameRecorder(FrameRecorder const&) = delete;
    FrameRecorder& operator=(FrameRecorder const&) = delete;

    // The screen's draws between these two are kept and drawn at EndFrame;
    // a frame not to be tracked is drawn as it comes.
    void BeginFrame(bool track);
    void EndFrame();
    // Kept for the frame: the caller draws nothing. False when it is to be
    // drawn now: outside a frame (which then marks the screen as changed
    // behind the recorder's back, unless the draw is only set aside, see
    // SetAside), while the recorder draws, and once a frame draws straight on.
    bool Keep(ScreenDraw const& draw);
    // Whether Keep may keep a draw now. When it may not, Pass does what Keep
    // would, so that the caller need not make the draw at all (the
    // recorder's own draws of the frame are drawn this way).
    bool Keeping() const { return m_InFrame && !m_Straight && !m_Drawing; }
    void Pass();
    // Something other than a kept draw is about to read or change the
    // screen's pixels: within a frame, what is kept is drawn first and the rest
    // of the frame straight on; outside, the next frame is drawn whole.
    void ScreenTouched();
    // Draws on the screen that are undone before the next frame (the
    // software cursor, drawn for the present and taken out again) do not
    // count as changes while this is set.
    void SetAside(bool aside) { m_Aside = aside; }

    // What the frames ended since the last call changed on the screen, as
    // rectangles that do not overlap; false when that is not known (a frame
    // was drawn whole), which asks for the whole screen.
    bool TakeChanges(std::vector<Rect>& rects);

    // Called by an image whose pixels are about to change or that is going.
    static void ImageChanging(MemoryImage& image);
    static void ImageGoing(MemoryImage& image);

    // The tiles the changes are gathered in.
    static constexpr int kTileSize = 16;

private:
    struct Tiles;

    // Draws the draws kept so far, whole, and lets the rest of the frame draw straight on.
    void DrawStraightOn();
    // The screen changed outside a frame.
    void ChangedBehind();
    void DrawWhole(std::vector<ScreenDraw> const& draws);
    // Draws the frame again within the changes.
    void DrawChanges(Tiles const& tiles);
    // Gathers in m_Sharing the rectangles that share a tile with the bounds;
    // false when none does.
    bool RectsSharingTiles(Tiles const& tiles, Rect const& bounds);
    void Draw(ScreenDraw const& draw, Rect const* clip);
    // Marks the bounds of every draw that differs between the last frame and this one.
    void MarkChanges(Tiles& tiles);
    // Image and frame of a source: what the hooks look at.
    void Note(MemoryImage& image, bool going);
    // Whether the draws begin by filling the whole screen with an opaque colour.
    bool Covers(std::vector<ScreenDraw> const& draws) const;

    Image& m_Screen;
    // The thread that made the recorder, which draws the frames.
    std::thread::id m_Thread;
    std::vector<ScreenDraw> m_Draws;
    std::vector<ScreenDraw> m_Last;
    std::vector<Rect> m_Rects;
    // For each of m_Rects, the first draw that shows there; the opaque draws.
    std::vector<size_t> m_FirstDrawn;
    std::vector<size_t> m_Opaque;
    // Per changed tile, the index in m_Rects of the rectangle it lies in; the
    // rectangles a draw shares tiles with; per rectangle, the last of the
    // numbered gatherings that found it, so that each is taken once.
    std::vector<uint32_t> m_RectOfTile;
    std::vector<uint32_t> m_Sharing;
    std::vector<uint32_t> m_SharedIn;
    uint32_t m_SharingPass = 0;
    // The draws drawn whole that MarkChanges has not yet marked.
    std::vector<size_t> m_Unmarked;
    // Per tile, the box of what changed there (empty where nothing did); a
    // bit per tile, set where it changed (each row of tiles in whole 64-bit
    // words), so that a walk over the changes skips the rest a word at a
    // time; and how many tiles changed.
    struct TileBoxes {
        std::vector<Rect> m_Boxes;
        std::vector<uint64_t> m_Changed;
        size_t m_Marked = 0;
    };
    // What the frame changes, and what changed since TakeChanges.
    TileBoxes m_Marks;
    TileBoxes m_Pending;
    bool m_PendingWhole = true;
    // Whether m_Rects are the pending changes.
    bool m_PendingAreDrawn = false;
    // m_Last holds the draws of the pixels on the screen: that frame was
    // tracked (it covered the screen) and nothing drew there since.
    bool m_LastValid = false;
    bool m_InFrame = false;
    bool m_Straight = false;
    bool m_Drawing = false;
    bool m_Aside = false;
    // Numbers the frames of every recorder of the run, so that an image's
    // mark names one frame of one recorder.
    uint32_t m_Frame = 0;
    uint32_t m_LastFrame = 0;
};

}
