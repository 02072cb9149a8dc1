#pragma once

#include "platform/Surface.h"

#include <cstdint>
#include <memory>

namespace plat {

class Window;

// The screen of one window, as the display draws on it: a primary surface
// whose pixels are what the window shows (every blit into it and every flip is
// copied into the window at once), and in full screen one back buffer to flip
// with. Windowed, the primary is the client area in the desktop's 32-bit
// layout. Full screen covers the desktop (no mode change) and emulates the
// display mode asked for in the primary: its size and its layout (32 bits,
// 16 bits 5-6-5, or 15 bits 5-5-5 in 16-bit pixels), shown scaled to the
// desktop with its aspect kept.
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
    // Null when windowed.
    std::shared_ptr<Surface> const& GetBackBuffer() const { return m_BackBuffer; }
    // Shows the back buffer: the two exchange their pixels.
    ResultCode Flip();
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

    void SurfaceChanged(Surface& surface, SurfaceRect const& rect) override;

private:
    ResultCode MakeSurfaces(int width, int height, PixelLayout layout, bool backBuffer);
    void Show(SurfaceRect const& rect);

    uint32_t m_WindowId = 0;
    bool m_FullScreen = false;
    std::shared_ptr<Surface> m_Primary;
    std::shared_ptr<Surface> m_BackBuffer;
};

}
