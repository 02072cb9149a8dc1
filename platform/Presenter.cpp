#include "platform/Presenter.h"

#include "platform/Clock.h"
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace plat {

using namespace Engine;

namespace {
    std::atomic<int> gRefreshRateOverride{ 0 };

    uint32_t SDLFormat(PixelLayout layout)
    {
        switch (layout) {
        case PixelLayout::RGB565: return SDL_PIXELFORMAT_RGB565;
        case PixelLayout::RGB555: return SDL_PIXELFORMAT_RGB555;
        case PixelLayout::XRGB8888: break;
        }
        return SDL_PIXELFORMAT_RGB888;
    }

    // The largest rectangle of the picture's aspect that fits the target, centred.
    SDL_Rect FitRect(int width, int height, int targetWidth, int targetHeight)
    {
        SDL_Rect fit{ 0, 0, targetWidth, targetHeight };
        if (static_cast<int64_t>(targetWidth) * height > static_cast<int64_t>(targetHeight) * width) {
            fit.w = static_cast<int>(static_cast<int64_t>(targetHeight) * width / height);
            fit.x = (targetWidth - fit.w) / 2;
        } else {
            fit.h = static_cast<int>(static_cast<int64_t>(targetWidth) * height / width);
            fit.y = (targetHeight - fit.h) / 2;
        }
        return fit;
    }
}

Presenter::~Presenter()
{
    Close();
}

ResultCode Presenter::MakeSurfaces(int width, int height, PixelLayout layout, bool backBuffer)
{
    // The window's pixels are kept in memory and copied to the screen by the
    // system, never through a renderer: a renderer's context would tie every
    // present to the main thread, and the cursor thread shows cursor moves too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ResultCode result = Surface::Create(width, height, layout, m_Primary);
    if (Failed(result))
        return result;
    if (backBuffer) {
        result = Surface::Create(width, height, layout, m_BackBuffer);
        if (Failed(result)) {
            m_Primary.reset();
            return result;
        }
    }
    m_Primary->SetSink(this);
    return DD_OK;
}

ResultCode Presenter::OpenWindowed(Window& window, int width, int height)
{
    Close();
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window.GetSystemId());
    if (!sdlWindow)
        return DDERR_NOHWND;
    if (width < 1 || height < 1)
        return DDERR_INVALIDPARAMS;
    int oldWidth = 0, oldHeight = 0;
    SDL_GetWindowSize(sdlWindow, &oldWidth, &oldHeight);
    if (oldWidth != width || oldHeight != height) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(sdlWindow, &x, &y);
        SDL_SetWindowSize(sdlWindow, width, height);
        SDL_SetWindowPosition(
            sdlWindow, std::max(x - (width - oldWidth) / 2, 0), std::max(y - (height - oldHeight) / 2, 0));
    }
    m_WindowId = window.GetSystemId();
    m_FullScreen = false;
    return MakeSurfaces(width, height, PixelLayout::XRGB8888, false);
}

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
    default: return DDERR_INVALIDMODE;
    }
    if (width < 1 || height < 1)
        return DDERR_INVALIDMODE;
    if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return DDERR_NOEXCLUSIVEMODE;
    m_WindowId = window.GetSystemId();
    m_FullScreen = true;
    return MakeSurfaces(width, height, layout, true);
}

void Presenter::Close()
{
    if (m_Primary)
        m_Primary->SetSink(nullptr);
    m_Primary.reset();
    m_BackBuffer.reset();
    if (m_FullScreen) {
        if (SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId))
            SDL_SetWindowFullscreen(sdlWindow, 0);
    }
    m_FullScreen = false;
    m_WindowId = 0;
}

ResultCode Presenter::Flip()
{
    if (!m_Primary || !m_BackBuffer)
        return DDERR_NOTFLIPPABLE;
    return Surface::SwapPixels(*m_Primary, *m_BackBuffer);
}

void Presenter::WaitForVerticalBlank()
{
    int rate = GetRefreshRate();
    int64_t period = QueryPerformanceFrequency() / (rate > 0 ? rate : 60);
    int64_t now = QueryPerformanceCounter();
    int64_t wait = period - now % period;
    Sleep(static_cast<uint32_t>(wait * 1000 / QueryPerformanceFrequency()));
}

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

void Presenter::Show(SurfaceRect const& rect)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(m_WindowId);
    SDL_Surface* target = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (!target)
        return;
    LockedSurface locked;
    m_Primary->Lock(locked);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(locked.m_Pixels, locked.m_Width, locked.m_Height,
        locked.m_Format.m_BitsPerPixel, locked.m_Pitch, SDLFormat(m_Primary->GetLayout()));
    if (source) {
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        if (target->w == locked.m_Width && target->h == locked.m_Height) {
            SDL_Rect part{ rect.m_Left, rect.m_Top, rect.Width(), rect.Height() };
            SDL_Rect at = part;
            SDL_BlitSurface(source, &part, target, &at);
            SDL_UpdateWindowSurfaceRects(sdlWindow, &part, 1);
        } else {
            // The emulated mode fills the desktop at its own aspect; bars stay black.
            SDL_Rect fit = FitRect(locked.m_Width, locked.m_Height, target->w, target->h);
            SDL_FillRect(target, nullptr, 0);
            SDL_BlitScaled(source, nullptr, target, &fit);
            SDL_UpdateWindowSurface(sdlWindow);
        }
        SDL_FreeSurface(source);
    }
    m_Primary->Unlock();
}

}
