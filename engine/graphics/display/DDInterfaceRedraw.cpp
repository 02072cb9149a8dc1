#include "engine/graphics/display/DDInterface.h"

#include "platform/Presenter.h"
#include "platform/Surface.h"

// The present of each finished frame: the frame (the draw buffer, or the
// secondary surface when frames are drawn there) is copied once, straight
// into what the window shows, with the software cursor drawn into it. The
// primary surface receives the frame too only while there is a software
// cursor: the cursor thread moves the cursor on it between frames.
//
// The original timed windowed presents to the monitor's beam and copied the
// frame in two halves around it, and flipped a back buffer in full screen.
// Our windows cannot tell the beam's position, so a present that is to wait
// for the vertical sync waits for the next refresh period instead, and every
// mode copies the frame in one pass; a flip would only add a copy.

namespace Engine {

namespace {
    plat::SurfaceRect Edges(Rect const& rect)
    {
        return plat::SurfaceRect{ rect.m_X, rect.m_Y, rect.m_X + rect.m_Width, rect.m_Y + rect.m_Height };
    }
}

bool DDInterface::Redraw(Rect const* rect)
{
    ScopedLock lock(m_Lock);
    if (!m_Initialized)
        return false;
    m_InRedraw = true;
    int originX = 0, originY = 0;
    m_Presenter->GetClientOrigin(originX, originY);
    m_ClientOriginX = originX;
    m_ClientOriginY = originY;
    PresentOptions options = m_Application->GetPresentOptions();
    bool waitForVSync = options.m_WaitForVSync && !options.m_SoftVSyncWait;
    plat::SurfaceRect source{ 0, 0, m_Width, m_Height };
    plat::SurfaceRect dest = Edges(m_PresentationRect);
    if (rect && !m_IsWidescreen)
        source = dest = Edges(*rect);

    char const* operation = m_IsWindowed                 ? "Redraw Windowed"
        : options.m_UsePageFlip && !options.m_PopupShown ? "Redraw FullScreen Flip"
                                                         : "Redraw FullScreen Blt";
    plat::Surface* frame = m_DrawInVideoMemory ? m_SecondarySurface.get() : m_DrawSurface.get();
    if (waitForVSync)
        m_Presenter->WaitForVerticalBlank();
    m_CursorDrawnX = m_CursorX.load();
    m_CursorDrawnY = m_CursorY.load();
    DrawCursorTo(frame);
    bool keepPrimary = m_CursorImage != nullptr;
    ResultCode result = m_Presenter->Present(
        *frame, source, dest, keepPrimary ? plat::Presenter::PrimaryCopy::Keep : plat::Presenter::PrimaryCopy::Skip);
    m_PrimaryHoldsFrame = keepPrimary && !Failed(result);
    if (frame == m_DrawSurface.get() && m_HasOldCursorArea) {
        // Take the cursor out of the draw buffer again; the saved pixels
        // are now what lies under the cursor on the screen.
        RestoreOldCursorArea(m_DrawSurface.get());
        m_HasOldCursorArea = true;
    }
    m_InRedraw = false;
    return !GotDXError(result, operation);
}

}
