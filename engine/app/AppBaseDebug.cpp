// The developer's keys (switched on with Ctrl+Alt+D) and the statistics overlay
// the drawing pass paints and shows.
#include "engine/app/AppBase.h"

#include "engine/app/DebugOverlays.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/support/ModVal.h"
#include "engine/support/Profiler.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"

namespace Engine {

namespace {
    enum DebugKey : int {
        KeyShift = 16,
        KeyCtrl = 17,
        KeyAlt = 18,
        KeyR = 82,
        KeyF2 = 113,
        KeyF3 = 114,
        KeyF8 = 119,
        KeyF10 = 121,
        KeyF11 = 122,
    };
    constexpr double SlowMotion = 0.25;
    constexpr int OverlayMargin = 10;
    constexpr int OverlayGap = 5;
}

bool AppBase::DebugKeyDown(int key)
{
    bool const* held = m_WidgetManager->m_KeyDown;
    switch (key) {
    case KeyF2:
        if (!PerfIsRecording()) {
            ClearUpdateBacklog(false);
            PerfBeginRecording();
        } else {
            PerfEndRecording();
            MsgBox(PerfGetResults(), "Perf Results", 0);
            ClearUpdateBacklog(false);
        }
        return false;
    case KeyF3:
        if (held[KeyShift]) {
            // Steps through the overlay's modes; it never switches it off.
            m_ShowFPSMode = (m_ShowFPSMode + 1) % 2;
            m_ShowFPS = true;
        } else {
            m_ShowFPS = !m_ShowFPS;
        }
        m_WidgetManager->MarkAllDirty();
        if (m_ShowFPS)
            Overlays().RestartFrameRate();
        return false;
    case KeyF8:
        if (held[KeyShift]) {
            Set3DAcceleration(!Is3DAccelerated(), true);
            MsgBox(std::string("3D-Mode: ") + (Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch", 0);
            m_LastUserInputTick = plat::GetTickCount();
        } else {
            ShowVideoStats();
        }
        return true;
    case KeyF10:
        if (held[KeyCtrl]) {
            m_UpdateMultiplier = m_UpdateMultiplier == SlowMotion ? 1.0 : SlowMotion;
        } else if (held[KeyShift]) {
            m_StepMode = 0;
            ClearUpdateBacklog(false);
        } else {
            m_StepMode = 1;
        }
        return true;
    case KeyF11:
        if (held[KeyShift])
            DumpProgramInfo();
        else
            TakeScreenshot();
        return true;
    case KeyR:
        if (held[KeyAlt]) {
            // The marked constants are read again from their sources; the held
            // keys are let go unless a source changed (the reload took no time
            // a key could have been released in).
            if (!ReparseModValues())
                std::fill(std::begin(m_WidgetManager->m_KeyDown), std::end(m_WidgetManager->m_KeyDown), false);
        }
        return false;
    default: return false;
    }
}

DebugOverlays& AppBase::Overlays()
{
    // The images belong to the display: overlays made before it existed start over.
    if (!m_DebugOverlays || m_DebugOverlays->GetDisplay() != m_DDInterface.get())
        m_DebugOverlays = std::make_unique<DebugOverlays>(this, m_DDInterface.get());
    return *m_DebugOverlays;
}

void AppBase::PaintOverlays()
{
    if (!m_ShowFPS || !m_DDInterface)
        return;
    DebugOverlays& overlays = Overlays();
    if (m_ShowFPSMode == 0)
        overlays.DrawFPS();
    else
        overlays.DrawMousePosition(m_WidgetManager->m_LastMouseX, m_WidgetManager->m_LastMouseY);
    if (m_PlayingDemoBuffer)
        overlays.DrawDemoTime(m_UpdateMultiplier, (m_DemoLength - m_UpdateCount) * m_FrameTime / 1000);
}

void AppBase::DrawOverlays()
{
    if (!m_ShowFPS || !m_DebugOverlays)
        return;
    DDImage* fps = m_DebugOverlays->GetFPSImage();
    if (!fps)
        return;
    // In the game area's corner, wherever the game area lies on the screen.
    Graphics screen(m_WidgetManager->m_ScreenImage);
    screen.Translate(-m_WidgetManager->m_PlacementRect.m_X, -m_WidgetManager->m_PlacementRect.m_Y);
    screen.DrawImage(fps, m_Width - fps->GetWidth() - OverlayMargin, m_Height - fps->GetHeight() - OverlayMargin);
    DDImage* demoTime = m_DebugOverlays->GetDemoTimeImage();
    if (m_PlayingDemoBuffer && demoTime)
        screen.DrawImage(demoTime, m_Width - demoTime->GetWidth() - OverlayMargin,
            m_Height - demoTime->GetHeight() - fps->GetHeight() - OverlayMargin - OverlayGap);
}

}
