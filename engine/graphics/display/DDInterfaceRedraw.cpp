#include "engine/graphics/display/DDInterface.h"

#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/display/DDImage.h"

#include "platform/Presenter.h"
#include "platform/Surface.h"
#include "platform/Window.h"

// The present of each finished frame: the frame (the draw buffer, or the
// secondary surface when frames are drawn there) is copied once, straight
// into what the window shows, with the software cursor drawn into it. The
// primary surface receives the frame too only while there is a software
// cursor: the cursor thread moves the cursor on it between frames.
//
// A present that is to wait for the vertical sync waits for the start of the
// next refresh period and copies the frame in one pass: a window cannot learn
// where the monitor's beam is, so the copy cannot be split around it. Full
// screen copies once too; a flip would only add a copy.

namespace Engine {

namespace {
    // The largest rectangle of the picture's aspect inside the target, centred.
    Rect FitRect(int width, int height, int targetWidth, int targetHeight)
    {
        plat::WindowRect fit = plat::FitInside(width, height, targetWidth, targetHeight);
        return Rect(fit.m_X, fit.m_Y, fit.m_Width, fit.m_Height);
    }

    bool SameEdges(plat::SurfaceRect const& a, plat::SurfaceRect const& b)
    {
        return a.m_Left == b.m_Left && a.m_Top == b.m_Top && a.m_Right == b.m_Right && a.m_Bottom == b.m_Bottom;
    }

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
    if (m_Is3D)
        return Redraw3D(waitForVSync);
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
    // A whole frame the screen's recorder knows the changes of (since the
    // last present) is shown by them alone, where the window took the last
    // frame one to one and no cursor is drawn into the frames.
    FrameRecorder* recorder = m_ScreenImage ? m_ScreenImage->m_Recorder.get() : nullptr;
    bool changesKnown = !rect && recorder && recorder->TakeChanges(m_FrameChanges);
    bool inParts = changesKnown && !keepPrimary && !m_PrimaryHoldsFrame && SameEdges(source, dest)
        && SameEdges(source, plat::SurfaceRect{ 0, 0, m_Width, m_Height });
    ResultCode result;
    if (inParts) {
        m_ChangedEdges.clear();
        for (Rect const& changed : m_FrameChanges)
            m_ChangedEdges.push_back(Edges(changed));
        result = m_Presenter->PresentChanges(*frame, m_ChangedEdges);
    } else {
        result = m_Presenter->Present(*frame, source, dest,
            keepPrimary ? plat::Presenter::PrimaryCopy::Keep : plat::Presenter::PrimaryCopy::Skip);
    }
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

void DDInterface::ForgetShownFrame()
{
    ScopedLock lock(m_Lock);
    if (m_Presenter)
        m_Presenter->ForgetShown();
}

bool DDInterface::Redraw3D(bool waitForVSync)
{
    // A failure of the renderer in this frame turns the 3D path off; the
    // application sets the display up again without it.
    if (!gD3DErrorString.empty()) {
        m_InRedraw = false;
        m_Is3D = false;
        return false;
    }
    if (gRenderTargetLost)
        m_3DFrameFailed = true;
    // The whole buffer goes to the presentation rectangle; the cursor is the
    // system's own in 3D. Full screen without widening covers the desktop,
    // where the picture is fitted at its own aspect.
    Rect destination = m_PresentationRect;
    int windowWidth = 0, windowHeight = 0;
    if (!m_IsWindowed && !m_IsWidescreen && m_D3DInterface->GetWindowSize(windowWidth, windowHeight))
        destination = FitRect(m_Width, m_Height, windowWidth, windowHeight);
    ResultCode result = m_D3DInterface->Present(destination, waitForVSync ? 1 : 0);
    m_InRedraw = false;
    return !GotDXError(result, "Redraw 3D");
}

}
