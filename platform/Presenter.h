#pragma once

#include "platform/PresenterTarget.h"
#include "platform/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class Window;

// The screen of one window, as the display draws on it. A finished frame is
// presented straight into the window's pixels: one pass over its rows, which
// converts a 16-bit mode to the window's 32-bit pixels and, in full screen,
// scales it to the desktop. The window system copies them on its own time
// where it can (PresenterTarget). The primary surface is the screen in the
// display's own layout: every blit into it is shown in the window at once (the
// software cursor draws there between frames), and a present writes the frame
// into it too only when asked to, since only the software cursor needs it.
// Windowed, the primary is the client area in the desktop's 32-bit layout. Full
// screen covers the desktop (no mode change) and emulates the display mode
// asked for in the primary: its size and its layout (32 bits, 16 bits 5-6-5, or
// 15 bits 5-5-5 in 16-bit pixels), shown scaled to the desktop with its aspect
// kept.
//
// The window has no beam position to wait for: WaitForVerticalBlank sleeps to
// the next refresh period of the monotonic clock instead.
//
// Open and Close belong to the main thread; the rest may run on another thread
// (the cursor's) as long as the caller serialises all calls.
class Presenter final : public SurfaceSink {
public:
    Presenter() = default;
    ~Presenter() override;
    Presenter(Presenter const&) = delete;
    Presenter& operator=(Presenter const&) = delete;

    // Gives the window a client area of width x height (widened about its
    // centre, never past the desktop's top-left corner) and a primary of that
    // size. DDERR_NOHWND when the window has no system window,
    // DDERR_INVALIDPARAMS for an empty size, E_OUTOFMEMORY.
    ResultCode OpenWindowed(Window& window, int width, int height);
    // Covers the desktop with the window. DDERR_NOEXCLUSIVEMODE when the
    // window cannot go full screen, DDERR_INVALIDMODE for a bit count other
    // than 32, 16 or 15 or an empty size.
    ResultCode OpenFullScreen(Window& window, int width, int height, int bitsPerPixel);
    // Drops the surfaces and leaves full screen.
    void Close();

    std::shared_ptr<Surface> const& GetPrimary() const { return m_Primary; }

    enum class PrimaryCopy { Skip, Keep };
    // Shows srcRect of frame (a surface in the primary's layout) at destRect
    // of the screen, stretched by nearest pixel when the sizes differ; with
    // PrimaryCopy::Keep the primary receives the same pixels. Fails as
    // Surface::Blt does, DDERR_SURFACELOST before a surface is open.
    ResultCode Present(Surface& frame, SurfaceRect const& srcRect, SurfaceRect const& destRect, PrimaryCopy copy);
    // Shows a frame of the primary's size and layout of which only the
    // rectangles (inside it) differ from the frame last presented whole:
    // only they are written into the window, which keeps the rest. Where the
    // window's pixels may not hold the last frame (new pixels, or that frame
    // was shown another way), shows it whole, without the primary.
    ResultCode PresentChanges(Surface& frame, std::vector<SurfaceRect> const& rects);
    // The window lost what it showed (it was covered and shown again): the
    // next present shows a whole frame.
    void ForgetShown() { m_ShownPixels = nullptr; }
    void WaitForVerticalBlank();
    // The top-left corner of the window's client area on the desktop; false
    // when there is no window.
    bool GetClientOrigin(int& x, int& y) const;
    // The refresh rate of the window's display in Hz, 0 when unknown.
    int GetRefreshRate() const;
    // Every presenter reports rate instead of its display's (a headless run
    // has no display that tells one); 0 gives the real rate back.
    static void SetRefreshRateOverride(int rate);

    // The desktop's size (0 x 0 when it cannot be told) and layout.
    static void GetDesktopMode(int& width, int& height, PixelLayout& layout);

    // What the window shows, as 32-bit pixels rows of width apart; false
    // when there is no window.
    bool ReadShown(std::vector<uint32_t>& pixels, int& width, int& height) const;

    void SurfaceChanged(Surface& surface, SurfaceRect const& rect) override;

private:
    // Pixels of a surface in its layout, for the rows that show them.
    struct Picture {
        uint8_t const* m_Pixels = nullptr;
        int32_t m_Pitch = 0;
        int m_Width = 0;
        int m_Height = 0;
        PixelLayout m_Layout = PixelLayout::XRGB8888;
    };

    ResultCode MakeSurfaces(int width, int height, PixelLayout layout);
    // Shows rect of the primary.
    void Show(SurfaceRect const& rect);
    // Shows rect of picture with its top-left corner at (x, y) of the primary.
    // A window of another size than the primary shows the whole picture (of
    // the primary's size) scaled into it.
    void ShowPicture(Picture const& picture, SurfaceRect const& rect, int x, int y);
    void ShowScaled(Picture const& picture, void* target, int32_t targetPitch, int targetWidth, int targetHeight);

    uint32_t m_WindowId = 0;
    bool m_FullScreen = false;
    std::shared_ptr<Surface> m_Primary;
    // What the window shows; reading it waits for the last present, hence
    // mutable.
    mutable PresenterTarget m_Target;
    // One row of a 16-bit picture converted, kept between presents.
    std::vector<uint32_t> m_Row;
    // The window pixels the last whole frame was written into one to one;
    // null when the last present left them otherwise.
    void const* m_ShownPixels = nullptr;
};

}
