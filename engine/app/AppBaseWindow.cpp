// The main window: made windowed or full screen, placed inside the desktop's
// work area, re-made when the mode switches.
#include "engine/app/AppBase.h"

#include "engine/app/WindowPlacement.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Window.h"

#include <algorithm>

namespace Engine {

namespace {
    constexpr uint32_t MainTimerId = 100;
}

bool AppBase::CreateMainWindow(bool windowed)
{
    m_IsPhysWindowed = windowed;
    if (!windowed)
        return m_HWnd->Create(m_Title, 0, 0, m_Width, m_Height, plat::WindowMode::FullScreen, false);
    // SDL sizes and places the client area; the frame is the desktop's.
    Point position = PlaceMainWindow(plat::GetWorkArea(), m_PreferredX, m_PreferredY, m_Width, m_Height);
    return m_HWnd->Create(
        m_Title, position.m_X, position.m_Y, m_Width, m_Height, plat::WindowMode::Windowed, m_AllowMaximize);
}

void AppBase::MakeWindow()
{
    if (!m_HWnd)
        m_HWnd = std::make_unique<plat::Window>();
    if (m_HWnd->Exists()) {
        m_HWnd->SetUserData(nullptr);
        m_HWnd->Destroy();
        m_WidgetManager->m_ScreenImage = nullptr;
    }

    // A replay always runs in a window. When one mode cannot be made the other
    // is tried, and refused from then on; when neither can, the game cannot run.
    bool fullScreen = !m_PlayingDemoBuffer && !m_IsWindowed;
    bool created = CreateMainWindow(!fullScreen);
    if (!created && fullScreen) {
        m_ForceWindowed = true;
        m_IsWindowed = true;
        created = CreateMainWindow(true);
    } else if (!created && !m_ForceWindowed && !m_PlayingDemoBuffer) {
        m_ForceFullscreen = true;
        m_IsWindowed = false;
        created = CreateMainWindow(false);
    }
    if (!created) {
        Popup(GetString("FAILED_INIT_WINDOW", "Failed to create the game window: ") + plat::GetLastError());
        DoExit(1);
    }
    m_HWnd->SetUserData(this);

    if (!AttachDisplay())
        return;

    bool wasActive = m_Active;
    m_Active = m_HWnd->IsActive();
    m_PhysMinimized = false;
    if (m_Minimized) {
        if (m_MuteOnLostFocus)
            Unmute(true);
        m_Minimized = false;
        RehupFocus();
    }
    if (m_Active != wasActive)
        RehupFocus();
    ReinitImages();
    m_WidgetManager->m_ScreenImage = m_DDInterface->GetScreenImage();
    m_WidgetManager->MarkAllDirty();
    m_HWnd->SetTimer(MainTimerId, static_cast<uint32_t>(m_FrameTime));
    // The screen saver may start in a window, not over the full screen.
    AllowSystemScreenSaver();
}

void AppBase::SwitchScreenMode(bool wantWindowed, bool is3D, bool force)
{
    if (m_ForceFullscreen)
        wantWindowed = false;
    if (wantWindowed == m_IsWindowed && !force) {
        Set3DAcceleration(is3D, true);
        return;
    }
    Set3DAcceleration(is3D, false);
    m_IsWindowed = wantWindowed;
    MakeWindow();
    m_HWnd->Show();
    if (!m_OpeningURL)
        m_HWnd->Raise();
    if (m_SoundManager)
        m_SoundManager->SetCooperativeWindow(m_IsWindowed);
    m_LastDisplayResetTick = plat::GetTickCount();
}

void AppBase::SwitchScreenMode(bool wantWindowed)
{
    SwitchScreenMode(wantWindowed, Is3DAccelerated(), false);
}

void AppBase::SwitchScreenMode()
{
    SwitchScreenMode(m_IsWindowed, Is3DAccelerated(), true);
}

}
