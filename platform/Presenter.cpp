/*
 * Shows frames in an SDL window by converting their rows into the window's own pixels, one to one
 * or scaled with black bars. MakeSurfaces sets the presenter as the primary surface's sink, so
 * changes on the primary come in through SurfaceChanged and go by Show to ShowPicture. Present
 * leaves the primary out where the frame can land in the window directly, and PresentChanges
 * rewrites just some rectangles while m_ShownPixels says that the window still holds a whole
 * frame. The window is kept by id and looked up at each use, so it may be gone by then. One of the
 * two open methods has to succeed before anything is presented.
 */
#include "platform/Presenter.h"

#include "platform/Clock.h"
#include "platform/PresenterRows.h"
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace plat {

using namespace Engine;

namespace {
    // Shared by all presenters of the process; 0 means that the display's own rate counts.
    std::atomic<int> gRefreshRateOverride{ 0 };

    // SDL's RGB888 is a 32-bit format with an unused top byte, the same as XRGB8888.
    uint32_t SDLFormat(PixelLayout layout)
    {
        switch (layout) {
        case PixelLayout::RGB565: return SDL_PIXELFORMAT_RGB565;
        case PixelLayout::RGB555: return SDL_PIXELFORMAT_RGB555;
        case PixelLayout::XRGB8888: break;
        }
        return SDL_PIXELFORMAT_RGB888;
    }

    SDL_Rect FitRect(int width, int height, int targetWidth, int targetHeight)
    {
        WindowRect fit = FitInside(width, height, targetWidth, targetHeight);
        return SDL_Rect{ fit.m_X, fit.m_Y, fit.m_Width, fit.m_Height };
    }

    // Right and bottom are exclusive, so in a width of 640 a right edge of 640 still fits. Empty
    // and reversed rectangles are refused.
    bool Inside(SurfaceRect const& rect, int width, int height)
    {
        return rect.m_Left >= 0 && rect.m_Top >= 0 && rect.m_Right <= width && rect.m_Bottom <= height
            && rect.m_Left < rect.m_Right && rect.m_Top < rect.m_Bottom;
    }

    // Our rows write the window's pixels when they are 32-bit with red, green
    // and blue at bits 16, 8 and 0; other desktops go through SDL's blitter.
    bool TakesOurRows(SDL_Surface const* target)
    {
        SDL_PixelFormat const* format = target->format;
        return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00
            && format->Bmask == 0xFF;
    }

    // One row of count pixels of the layout into 32-bit window pixels.
    void ConvertRow(uint32_t* dest, uint8_t const* src, int count, PixelLayout layout)
    {
        PresenterRows::Converters const& rows = PresenterRows::Fast();
        switch (layout) {
        case PixelLayout::RGB565: rows.m_From565(dest, reinterpret_cast<uint16_t const*>(src), count); return;
        case PixelLayout::RGB555: rows.m_From555(dest, reinterpret_cast<uint16_t const*>(src), count); return;
        case PixelLayout::XRGB8888: break;
        }
        rows.m_Copy(dest, reinterpret_cast<uint32_t const*>(src), count);
    }

    int BytesPerPixel(PixelLayout layout)
    {
        return layout == PixelLayout::XRGB8888 ? 4 : 2;
    }

    // The rectangle of pixels (rows pitch apart, in the layout) into the
    // target's 32-bit pixels with its top-left corner at (x, y).
    void ConvertRect(SDL_Surface& target, int x, int y, uint8_t const* pixels, int32_t pitch, PixelLayout layout,
        SurfaceRect const& rect)
    {
        // Neither side is checked against its bounds, and the 4 bytes per pixel hold only for a
        // target that has passed TakesOurRows; both are up to the callers.
        auto* dest
            = static_cast<uint8_t*>(target.pixels) + static_cast<size_t>(y) * target.pitch + static_cast<size_t>(x) * 4;
        uint8_t const* src = pixels + static_cast<size_t>(rect.m_Top) * pitch
            + static_cast<size_t>(rect.m_Left) * BytesPerPixel(layout);
        for (int row = 0; row < rect.Height(); ++row, dest += target.pitch, src += pitch)
            ConvertRow(reinterpret_cast<uint32_t*>(dest), src, rect.Width(), layout);
        PresenterRows::FinishRows();
    }
}

Presenter::~Presenter()
{
    Close();
}

ResultCode Presenter::MakeSurfaces(int width, int height, PixelLayout layout)
{
    // The window's pixels are kept in memory and copied to the screen by the
    // system, never through a renderer: a renderer's context would tie every
    // present to the main thread, and the cursor thread shows cursor moves too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ResultCode result = Surface::Create(width, height, layout, m_Primary);
    if (Failed(result))
        return result;
    // From here on changes on the primary reach SurfaceChanged.
    m_Primary->SetSink(this);
    return DD_OK;
}

ResultCode Presenter::OpenWindowed(Window& window, int width, int height)
{
    // Comes before the checks, so a failed open also leaves the earlier surfaces closed.
    Close();
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window.GetSystemId());
    if (!sdlWindow)
        return DDERR_NOHWND;
    if (width < 1 || height < 1)
        return DDERR_INVALIDPARAMS;
    int oldWidth = 0, oldHeight = 0;
    SDL_GetWindowSize(sdlWindow, &oldWidth, &oldHeight);
    // A new size keeps the window's centre where it was: going from 800 to 1000 wide at x 300
    // moves it to 200. At x 50 it would land at -50 and is held at 0, so the title bar's corner
    // stays within reach.
    if (oldWidth != width || oldHeight != height) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdlWindow, &x, &y);
        SDL_SetWindowSize(sdlWindow, width, height);
        SDL_SetWindowPosition(
            sdlWindow, std::max(x - (width - oldWidth) / 2, 0), std::max(y - (height - oldHeight) / 2, 0));
    }
    m_WindowId = window.GetSystemId();
    m_FullScreen = false;
    return MakeSurfaces(width, height, PixelLayout::XRGB8888);
}

// The display keeps its desktop mode. Just the primary gets the asked size and depth, and
// ShowPicture scales it to the window when the two sizes differ.
ResultCode Presenter::OpenFullScreen(Window& window, int width, int height, int bitsPerPixel)
{
    Close();
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window.GetSystemId());
    if (!sdlWindow)
        return DDERR_NOHWND;
    PixelLayout layout;
    switch (bitsPerPixel) {
    case 32: layout = PixelLayout::XRGB8888; break;
    case 16: layout = PixelLayout::RGB565; break;
    case 15: layout = PixelLayout::RGB555; break;
    // Other depths, 24 among them, are refused before the window is touched.
    default: return DDERR_INVALIDMODE;
    }
    if (width < 1 || height < 1)
        return DDERR_INVALIDMODE;
    if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return DDERR_NOEXCLUSIVEMODE;
    m_WindowId = window.GetSystemId();
    // Set only once the switch has worked, since Close leaves full screen and resets the picture
    // size on the strength of this flag.
    m_FullScreen = true;
    // The mouse is told in the emulated mode's pixels.
    window.SetPictureSize(width, height);
    return MakeSurfaces(width, height, layout);
}

// Can be called at any time, also twice: the flag and the id are cleared at the end, so a second
// call finds nothing to undo.
void Presenter::Close()
{
    m_Target.Release();
    // The address belongs to the target just released and must not match a later one.
    m_ShownPixels = nullptr;
    // Detached before it is let go, so the surface keeps no pointer to this presenter.
    if (m_Primary)
        m_Primary->SetSink(nullptr);
    m_Primary.reset();
    if (m_FullScreen) {
        // The window may have been destroyed already, hence the test of both lookups.
        if (SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId))
            SDL_SetWindowFullscreen(sdlWindow, 0);
        if (Window* window = Window::FromSystemId(m_WindowId))
            window->SetPictureSize(0, 0);
    }
    m_FullScreen = false;
    m_WindowId = 0;
}

// With Keep the primary receives the frame too; with Skip it does so only when the direct way is
// closed, and otherwise still holds its older picture. Without a window surface the frame goes to
// the primary alone, and the call still succeeds.
ResultCode Presenter::Present(Surface& frame, SurfaceRect const& srcRect, SurfaceRect const& destRect, PrimaryCopy copy)
{
    if (!m_Primary)
        return DDERR_SURFACELOST;
    int width = m_Primary->GetWidth(), height = m_Primary->GetHeight();
    // The frame's rows go straight to the window when they land there one to
    // one: unstretched, and either unscaled or covering the whole screen (the
    // scaled window shows the whole screen).
    SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId);
    SDL_Surface* target = m_Target.Acquire(sdlWindow);
    bool unstretched = srcRect.Width() == destRect.Width() && srcRect.Height() == destRect.Height();
    bool wholeScreen
        = destRect.m_Left == 0 && destRect.m_Top == 0 && destRect.Width() == width && destRect.Height() == height;
    // With an 800 by 600 primary, a window of the same size takes any unstretched part directly,
    // while a 1920 by 1080 window takes only a frame that covers all 800 by 600, because scaling
    // redraws the whole window.
    bool direct
        = target && TakesOurRows(target) && unstretched && ((target->w == width && target->h == height) || wholeScreen);
    if (copy == PrimaryCopy::Keep || !direct) {
        // The sink is off during the Blt so that the copy does not show itself: the window is
        // written once, by Show or by the direct path below.
        m_Primary->SetSink(nullptr);
        ResultCode result = m_Primary->Blt(&destRect, &frame, &srcRect, BLT_WAIT);
        m_Primary->SetSink(this);
        if (Failed(result))
            return result;
        if (!direct) {
            Show(destRect);
            return DD_OK;
        }
    } else {
        // Blt checks these when the primary receives the frame.
        if (!Inside(destRect, width, height) || !Inside(srcRect, frame.GetWidth(), frame.GetHeight()))
            return DDERR_INVALIDRECT;
        if (frame.GetLayout() != m_Primary->GetLayout())
            return DDERR_INVALIDPIXELFORMAT;
        if (frame.GetLockCount() > 0)
            return DDERR_SURFACEBUSY;
    }
    LockedSurface locked;
    frame.Lock(locked);
    // Points into the frame's own pixels without copying them, so the frame stays locked until
    // they are shown.
    Picture picture{ static_cast<uint8_t const*>(locked.m_Pixels), locked.m_Pitch, locked.m_Width, locked.m_Height,
        frame.GetLayout() };
    if (wholeScreen && (srcRect.m_Left != 0 || srcRect.m_Top != 0 || frame.GetWidth() != width)) {
        // The scaled window takes a picture of the screen's size: the part of
        // the frame that covers it.
        picture.m_Pixels += static_cast<size_t>(srcRect.m_Top) * picture.m_Pitch
            + static_cast<size_t>(srcRect.m_Left) * BytesPerPixel(picture.m_Layout);
        // The pitch stays the frame's. For a part starting at (100, 50) of a frame 1024 wide, the
        // pointer has moved 50 rows and 100 pixels, and the picture now reads as 800 by 600 with
        // its corner at (0, 0).
        picture.m_Width = width;
        picture.m_Height = height;
        ShowPicture(picture, SurfaceRect{ 0, 0, width, height }, 0, 0);
    } else {
        ShowPicture(picture, srcRect, destRect.m_Left, destRect.m_Top);
    }
    frame.Unlock();
    return DD_OK;
}

// The rectangles must cover all that changed since the last present, as nothing else is written.
// When the window no longer holds a whole frame one to one, the list is ignored and the entire
// frame is presented.
ResultCode Presenter::PresentChanges(Surface& frame, std::vector<SurfaceRect> const& rects)
{
    if (!m_Primary)
        return DDERR_SURFACELOST;
    int width = m_Primary->GetWidth(), height = m_Primary->GetHeight();
    SurfaceRect whole{ 0, 0, width, height };
    SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId);
    SDL_Surface* target = m_Target.Acquire(sdlWindow);
    // m_ShownPixels is set only after the TakesOurRows check in ShowPicture, so a match also means
    // that these pixels can be written as 32-bit rows. The size and layout tests stand in for
    // those of Present.
    bool kept = target && target->pixels == m_ShownPixels && target->w == width && target->h == height
        && frame.GetWidth() == width && frame.GetHeight() == height && frame.GetLayout() == m_Primary->GetLayout()
        && frame.GetLockCount() == 0;
    if (!kept)
        return Present(frame, whole, whole, PrimaryCopy::Skip);
    // All are checked before the first is written, so one bad rectangle leaves the window as it
    // was.
    for (SurfaceRect const& rect : rects) {
        if (!Inside(rect, width, height))
            return DDERR_INVALIDRECT;
    }
    if (rects.empty())
        return DD_OK;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return DD_OK;
    LockedSurface locked;
    frame.Lock(locked);
    // Kept from one present to the next.
    static thread_local std::vector<SDL_Rect> shown;
    shown.clear();
    for (SurfaceRect rect : rects) {
        // Widened to whole blocks of 16 pixels, which the vector rows convert
        // at once: the pixels beside a change are those the window shows.
        rect.m_Left &= ~15;
        // A change from 21 to 35 becomes 16 to 48. In a window 806 wide, 801 to 805 becomes 800 to
        // 806, since the last block is cut at the edge. The loop works on copies, so the caller's
        // list stays as it is.
        rect.m_Right = std::min((rect.m_Right + 15) & ~15, width);
        ConvertRect(*target, rect.m_Left, rect.m_Top, static_cast<uint8_t const*>(locked.m_Pixels), locked.m_Pitch,
            frame.GetLayout(), rect);
        shown.push_back(SDL_Rect{ rect.m_Left, rect.m_Top, rect.Width(), rect.Height() });
    }
    frame.Unlock();
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    // One call passes on all the rectangles, after the target has been unlocked.
    m_Target.Show(sdlWindow, shown.data(), static_cast<int>(shown.size()));
    return DD_OK;
}

// Does not ask the display: it sleeps until the counter reaches the next multiple of a refresh
// period. At 60 Hz and 1000000 ticks a second the period is 16666 ticks; 6666 ticks into it, 10000
// remain, which is 10 ms. Fractions of a millisecond are dropped.
void Presenter::WaitForVerticalBlank()
{
    int rate = GetRefreshRate();
    // An unknown rate, given as 0, counts as 60.
    int64_t period = QueryPerformanceFrequency() / (rate > 0 ? rate : 60);
    int64_t now = QueryPerformanceCounter();
    int64_t wait = period - now % period;
    Sleep(static_cast<uint32_t>(wait * 1000 / QueryPerformanceFrequency()));
}

// Without a window the origin is still set, to (0, 0), along with the false.
bool Presenter::GetClientOrigin(int& x, int& y) const
{
    x = 0;
    y = 0;
    SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId);
    if (!sdlWindow)
        return false;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    return true;
}

void Presenter::SetRefreshRateOverride(int rate)
{
    gRefreshRateOverride = rate;
}

// The override wins unless it is 0. Otherwise the rate is that of the display the window is on, or
// of the first display when there is no window or its display is not known; 0 means that no rate
// could be found.
int Presenter::GetRefreshRate() const
{
    if (int rate = gRefreshRateOverride.load())
        return rate;
    SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId);
    int display = sdlWindow ? SDL_GetWindowDisplayIndex(sdlWindow) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(std::max(display, 0), &mode) != 0)
        return 0;
    return std::max(mode.refresh_rate, 0);
}

void Presenter::GetDesktopMode(int& width, int& height, PixelLayout& layout)
{
    plat::GetDesktopSize(width, height);
    // Our desktops are 24-bit colour in 32-bit pixels.
    layout = PixelLayout::XRGB8888;
}

void Presenter::SurfaceChanged(Surface& surface, SurfaceRect const& rect)
{
    if (&surface == m_Primary.get())
        Show(rect);
}

// Shows a part of the primary at its own place. If that part is not the whole screen, the window
// then holds pixels the last frame lacks, so the mark is dropped and the next PresentChanges
// writes its frame whole.
void Presenter::Show(SurfaceRect const& rect)
{
    LockedSurface locked;
    m_Primary->Lock(locked);
    Picture picture{ static_cast<uint8_t const*>(locked.m_Pixels), locked.m_Pitch, locked.m_Width, locked.m_Height,
        m_Primary->GetLayout() };
    ShowPicture(picture, rect, rect.m_Left, rect.m_Top);
    m_Primary->Unlock();
    // What else reaches the primary (the cursor moved on it) is not a frame.
    if (rect.m_Left != 0 || rect.m_Top != 0 || rect.Width() != m_Primary->GetWidth()
        || rect.Height() != m_Primary->GetHeight())
        m_ShownPixels = nullptr;
}

// At equal sizes the rectangle of the picture goes to (x, y). At different sizes rect, x and y do
// not count, and the whole picture is scaled into the window, so callers must pass one that stands
// for the full screen. The primary must exist, as its size decides between the two.
void Presenter::ShowPicture(Picture const& picture, SurfaceRect const& rect, int x, int y)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId);
    SDL_Surface* target = m_Target.Acquire(sdlWindow);
    if (!target)
        return;
    bool oneToOne = target->w == m_Primary->GetWidth() && target->h == m_Primary->GetHeight();
    if (!TakesOurRows(target)) {
        // SDL writes these pixels in a format our rows cannot, so PresentChanges must not add to
        // them.
        m_ShownPixels = nullptr;
        // The surface only wraps the picture's memory, so it is freed before returning, while the
        // caller still holds its lock. SDL wants a pointer to non-const, but a blit only reads its
        // source.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.m_Pixels),
            picture.m_Width, picture.m_Height, GetPixelFormatInfo(picture.m_Layout).m_BitsPerPixel, picture.m_Pitch,
            SDLFormat(picture.m_Layout));
        if (!source)
            return;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect part{ rect.m_Left, rect.m_Top, rect.Width(), rect.Height() };
        if (oneToOne) {
            SDL_Rect at{ x, y, part.w, part.h };
            // SDL puts the rectangle it has really written, after clipping, into at, so the next
            // call shows exactly that.
            SDL_BlitSurface(source, &part, target, &at);
            m_Target.Show(sdlWindow, &at, 1);
        } else {
            SDL_Rect fit = FitRect(picture.m_Width, picture.m_Height, target->w, target->h);
            // Blackens the whole target first, which leaves the bars around the scaled picture.
            SDL_FillRect(target, nullptr, 0);
            SDL_BlitScaled(source, nullptr, target, &fit);
            m_Target.Show(sdlWindow, nullptr, 0);
        }
        SDL_FreeSurface(source);
        return;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return;
    // Only a frame written whole one to one can be brought up to date in parts.
    bool whole = oneToOne && x == 0 && y == 0 && rect.m_Left == 0 && rect.m_Top == 0
        && rect.Width() == m_Primary->GetWidth() && rect.Height() == m_Primary->GetHeight();
    // A whole frame sets the mark and a scaled one drops it. A partial write at equal sizes leaves
    // it alone here; Show drops it itself for what comes from the primary.
    if (whole)
        m_ShownPixels = target->pixels;
    else if (!oneToOne)
        m_ShownPixels = nullptr;
    if (oneToOne) {
        ConvertRect(*target, x, y, picture.m_Pixels, picture.m_Pitch, picture.m_Layout, rect);
    } else {
        ShowScaled(picture, target->pixels, target->pitch, target->w, target->h);
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    SDL_Rect at{ x, y, rect.Width(), rect.Height() };
    if (oneToOne)
        m_Target.Show(sdlWindow, &at, 1);
    else
        m_Target.Show(sdlWindow, nullptr, 0);
}

// Blackens the bars first, then fills the fitted rectangle row by row. Its pixels are all
// overwritten, so they are not cleared beforehand.
void Presenter::ShowScaled(Picture const& picture, void* target, int32_t targetPitch, int targetWidth, int targetHeight)
{
    // The emulated mode fills the desktop at its own aspect; the bars are black.
    SDL_Rect fit = FitRect(picture.m_Width, picture.m_Height, targetWidth, targetHeight);
    auto targetRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + static_cast<size_t>(y) * targetPitch);
    };
    for (int y = 0; y < targetHeight; ++y) {
        uint32_t* row = targetRow(y);
        if (y < fit.y || y >= fit.y + fit.h) {
            std::fill(row, row + targetWidth, 0u);
            continue;
        }
        std::fill(row, row + fit.x, 0u);
        std::fill(row + fit.x + fit.w, row + targetWidth, 0u);
    }
    // Nearest pixel, sampled at the centre of each window pixel as a stretched
    // blit samples; rows an enlargement repeats are copied from the row above.
    uint32_t stepX = static_cast<uint32_t>((static_cast<uint64_t>(picture.m_Width) << 16) / fit.w);
    // Steps are 16.16 fixed point and start half a step in. From 600 to 1200 rows the step is
    // 32768 and the start 16384, giving source rows 0, 0, 1, 1; from 600 to 300 it gives 1, 3, 5.
    // As the step is rounded down, the last sample stays inside the picture.
    uint32_t stepY = static_cast<uint32_t>((static_cast<uint64_t>(picture.m_Height) << 16) / fit.h);
    // Holds one source row in window pixels. It is a member so that its memory serves the next
    // frame as well.
    m_Row.resize(static_cast<size_t>(picture.m_Width));
    // No source row has this number, so the first row is converted and the copy below has a row
    // above it to read.
    int shownRow = -1;
    uint32_t fy = stepY >> 1;
    for (int y = 0; y < fit.h; ++y, fy += stepY) {
        uint32_t* dest = targetRow(fit.y + y) + fit.x;
        int sourceRow = static_cast<int>(fy >> 16);
        if (sourceRow == shownRow) {
            std::memcpy(dest, targetRow(fit.y + y - 1) + fit.x, static_cast<size_t>(fit.w) * 4);
            continue;
        }
        shownRow = sourceRow;
        uint8_t const* src = picture.m_Pixels + static_cast<size_t>(sourceRow) * picture.m_Pitch;
        // At equal widths the row needs no sampling and is converted straight into the window.
        if (fit.w == picture.m_Width) {
            ConvertRow(dest, src, fit.w, picture.m_Layout);
            continue;
        }
        // Converted once as a whole, so the loop below just picks finished pixels, even where an
        // enlargement takes one several times.
        ConvertRow(m_Row.data(), src, picture.m_Width, picture.m_Layout);
        uint32_t fx = stepX >> 1;
        for (int x = 0; x < fit.w; ++x, fx += stepX)
            dest[x] = m_Row[fx >> 16];
    }
}

// Reads back the window's surface, bars included, in the window's size and not the primary's. The
// result is 32-bit pixels with red at bit 16 and no padding between rows. Without a target the
// outputs stay untouched.
bool Presenter::ReadShown(std::vector<uint32_t>& pixels, int& width, int& height) const
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId);
    SDL_Surface* target = m_Target.Acquire(sdlWindow);
    if (!target)
        return false;
    width = target->w;
    height = target->h;
    pixels.resize(static_cast<size_t>(width) * height);
    return SDL_ConvertPixels(width, height, target->format->format, target->pixels, target->pitch,
               SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4)
        == 0;
}

}
