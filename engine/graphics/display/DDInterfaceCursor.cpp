#include "engine/graphics/display/DDInterface.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "platform/Surface.h"

// The software cursor: the application's own cursor image drawn onto the
// screen surfaces by the display. The pixels under the cursor wait in a small
// save area, so the cursor thread can move the cursor on the visible surface
// between frames without the frame being drawn again.

namespace Engine {

namespace {
    plat::SurfaceRect Edges(Rect const& rect)
    {
        return plat::SurfaceRect{ rect.m_X, rect.m_Y, rect.m_X + rect.m_Width, rect.m_Y + rect.m_Height };
    }

    bool Blit(plat::Surface* dest, Rect const& destRect, plat::Surface* source, Rect const& srcRect)
    {
        if (!dest || !source || destRect.m_Width <= 0 || destRect.m_Height <= 0)
            return false;
        plat::SurfaceRect to = Edges(destRect);
        plat::SurfaceRect from = Edges(srcRect);
        return !Failed(dest->Blt(&to, source, &from, plat::BLT_WAIT));
    }
}

bool DDInterface::SetCursorImage(Image* image)
{
    ScopedLock lock(m_Lock);
    if (image == m_CursorImage)
        return false;
    m_CursorImage = image;
    // The cursor thread draws the image; its caches are built here, on the
    // thread that owns the image, so that drawing it only reads them.
    if (auto* cursor = dynamic_cast<MemoryImage*>(image)) {
        cursor->ScanAlphaAfterChange();
        cursor->GetNativeAlphaCopy(this);
        cursor->GetAlphaRunLengths();
    }
    return true;
}

bool DDInterface::CursorArea(int x, int y, Rect const& bounds, Rect& areaRect, Rect& surfaceRect) const
{
    Rect area(x - m_CursorAreaWidth / 2, y - m_CursorAreaHeight / 2, m_CursorAreaWidth, m_CursorAreaHeight);
    surfaceRect = area.Intersection(bounds);
    areaRect = Rect(surfaceRect.m_X - area.m_X, surfaceRect.m_Y - area.m_Y, surfaceRect.m_Width, surfaceRect.m_Height);
    return surfaceRect.m_Width > 0 && surfaceRect.m_Height > 0;
}

bool DDInterface::SaveCursorArea(plat::Surface* surface, int x, int y, plat::Surface* area)
{
    Rect areaRect, surfaceRect;
    CursorArea(x, y, m_PresentationRect, areaRect, surfaceRect);
    if (Blit(area, areaRect, surface, surfaceRect))
        return true;
    Rect primary(0, 0, m_PrimarySurface->GetWidth(), m_PrimarySurface->GetHeight());
    Rect cut = surfaceRect.Intersection(primary);
    Rect cutArea(
        areaRect.m_X + cut.m_X - surfaceRect.m_X, areaRect.m_Y + cut.m_Y - surfaceRect.m_Y, cut.m_Width, cut.m_Height);
    return Blit(area, cutArea, surface, cut);
}

void DDInterface::DrawCursorIntoArea(DDImage* areaImage, int dx, int dy)
{
    Graphics graphics(areaImage);
    graphics.DrawImage(m_CursorImage, (m_CursorAreaWidth - m_CursorImage->GetWidth()) / 2 + dx,
        (m_CursorAreaHeight - m_CursorImage->GetHeight()) / 2 + dy);
}

void DDInterface::DrawCursorTo(plat::Surface* surface)
{
    if (!m_CursorImage || !m_PrimarySurface) {
        m_HasOldCursorArea = false;
        return;
    }
    int x = m_CursorDrawnX;
    int y = m_CursorDrawnY;
    m_HasOldCursorArea = SaveCursorArea(surface, x, y, m_OldCursorArea.get());
    if (surface == m_DrawSurface.get() && !m_Is3D) {
        // Taken out of the frame again after the present (RestoreOldCursorArea).
        FrameRecorder* recorder = m_ScreenImage->m_Recorder.get();
        if (recorder)
            recorder->SetAside(true);
        Graphics graphics(m_ScreenImage.get());
        graphics.DrawImage(m_CursorImage,
            x + (m_CursorAreaWidth - m_CursorImage->GetWidth()) / 2 - m_CursorAreaWidth / 2,
            y + (m_CursorAreaHeight - m_CursorImage->GetHeight()) / 2 - m_CursorAreaHeight / 2);
        if (recorder)
            recorder->SetAside(false);
        return;
    }
    m_NewCursorArea->Blt(nullptr, m_OldCursorArea.get(), nullptr, plat::BLT_WAIT);
    DrawCursorIntoArea(m_NewCursorAreaImage.get(), 0, 0);
    Rect areaRect, surfaceRect;
    if (CursorArea(x, y, m_PresentationRect, areaRect, surfaceRect))
        Blit(surface, surfaceRect, m_NewCursorArea.get(), areaRect);
}

void DDInterface::MoveCursorTo(plat::Surface* surface, int x, int y)
{
    if (!m_CursorImage || !m_PrimarySurface) {
        m_HasOldCursorArea = false;
        return;
    }
    int drawnX = m_CursorDrawnX;
    int drawnY = m_CursorDrawnY;
    SaveCursorArea(surface, x, y, m_NewCursorArea.get());
    int dx = x - drawnX;
    int dy = y - drawnY;
    Rect whole(0, 0, m_CursorAreaWidth, m_CursorAreaHeight);
    Rect overlap = Rect(dx, dy, m_CursorAreaWidth, m_CursorAreaHeight).Intersection(whole);
    if (overlap.m_Width > 0 || overlap.m_Height > 0) {
        // Where the areas overlap, the screen shows the old cursor: its true
        // background is in the old save area, and the old area gets the new
        // cursor there so that restoring it leaves no gap.
        Blit(m_NewCursorArea.get(), Rect(overlap.m_X - dx, overlap.m_Y - dy, overlap.m_Width, overlap.m_Height),
            m_OldCursorArea.get(), overlap);
        DrawCursorIntoArea(m_OldCursorAreaImage.get(), dx, dy);
    }
    Rect areaRect, surfaceRect;
    if (CursorArea(drawnX, drawnY, m_PresentationRect, areaRect, surfaceRect))
        Blit(surface, surfaceRect, m_OldCursorArea.get(), areaRect);
    m_OldCursorArea->Blt(nullptr, m_NewCursorArea.get(), nullptr, plat::BLT_WAIT);
    DrawCursorIntoArea(m_NewCursorAreaImage.get(), 0, 0);
    if (CursorArea(x, y, m_PresentationRect, areaRect, surfaceRect))
        Blit(surface, surfaceRect, m_NewCursorArea.get(), areaRect);
    m_CursorDrawnX = x;
    m_CursorDrawnY = y;
}

void DDInterface::RestoreOldCursorArea(plat::Surface* surface)
{
    if (!m_HasOldCursorArea || !m_PrimarySurface)
        return;
    Rect areaRect, surfaceRect;
    if (CursorArea(m_CursorDrawnX, m_CursorDrawnY, Rect(0, 0, m_Width, m_Height), areaRect, surfaceRect))
        Blit(surface, surfaceRect, m_OldCursorArea.get(), areaRect);
    m_HasOldCursorArea = false;
}

void DDInterface::SetCursorPos(int x, int y)
{
    m_CursorX = x;
    m_CursorY = y;
    // In 3D the system draws the cursor: nothing is drawn on the screen here.
    if (m_InRedraw || m_Is3D)
        return;
    ScopedLock lock(m_Lock);
    // Until a present has put its frame in the primary there is nothing to
    // move the cursor over; the next present draws it.
    if (!m_Initialized || !m_PrimaryHoldsFrame)
        return;
    if (m_HasOldCursorArea) {
        MoveCursorTo(m_PrimarySurface.get(), x, y);
    } else {
        m_CursorDrawnX = x;
        m_CursorDrawnY = y;
        DrawCursorTo(m_PrimarySurface.get());
    }
}

}
