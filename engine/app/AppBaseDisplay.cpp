// The display behind the main window: made with the first window, set up for
// every window and mode, with the fall-backs between window and full screen;
// the display images the application hands out.
#include "engine/app/AppBase.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/widgets/WidgetManager.h"

namespace Engine {

void AppBase::FailDisplay(int result)
{
    Popup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") + DDInterface::ResultCodeName(result)
        + " " + m_DDInterface->m_ErrorString);
    DoExit(1);
}

bool AppBase::AttachDisplay()
{
    // FIXME: the stored "Is3D" choice and the 3D test pick the display's 3D
    // path once the Direct3D renderer exists; until then it stays off.
    if (!m_DDInterface)
        m_DDInterface = std::make_unique<DDInterface>(this);
    int result = InitDDInterface();
    if (result == DDInterface::RESULT_OK)
        return true;
    if (m_IsPhysWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (m_ForceWindowed) {
            Popup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            DoExit(1);
        }
        m_ForceFullscreen = true;
        SwitchScreenMode(false);
        return false;
    }
    if (!m_IsPhysWindowed
        && (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)) {
        // Full screen cannot be had: go on in a window, and stay there.
        m_ForceWindowed = true;
        SwitchScreenMode(true);
        return false;
    }
    if (result == DDInterface::RESULT_3D_INIT_FAIL || m_DDInterface->m_Is3D) {
        Set3DAcceleration(false, true);
        return false;
    }
    FailDisplay(result);
}

int AppBase::InitDDInterface()
{
    PreDDInterfaceInitHook();
    FreeImageNativeCaches();
    int result = m_DDInterface->Init(m_HWnd.get(), m_IsPhysWindowed);
    RecordScreenMode();
    if (result == DDInterface::RESULT_OK) {
        m_ScreenBounds
            = Rect((m_Width - m_DDInterface->m_DisplayWidth) / 2, (m_Height - m_DDInterface->m_DisplayHeight) / 2,
                m_DDInterface->m_DisplayWidth, m_DDInterface->m_DisplayHeight);
        m_WidgetManager->SetMouseRects(m_ScreenBounds, m_DDInterface->m_PresentationRect);
        PostDDInterfaceInitHook();
    }
    return result;
}

void AppBase::Set3DAcceleration(bool is3D, bool reinit)
{
    if (!m_DDInterface || m_DDInterface->m_Is3D == is3D)
        return;
    m_UserChanged3DSetting = true;
    m_DDInterface->m_Is3D = is3D;
    if (!reinit)
        return;
    int result = InitDDInterface();
    if (result != DDInterface::RESULT_OK) {
        if (is3D) {
            Set3DAcceleration(false, reinit);
            return;
        }
        FailDisplay(result);
    }
    ReinitImages();
    m_WidgetManager->m_ScreenImage = m_DDInterface->GetScreenImage();
    m_WidgetManager->MarkAllDirty();
}

DDImage* AppBase::CopyImage(Image* image, Rect const& rect)
{
    auto* copy = new DDImage(m_DDInterface.get());
    copy->Create(rect.m_Width, rect.m_Height);
    Graphics graphics(copy);
    graphics.DrawImage(image, -rect.m_X, -rect.m_Y);
    return copy;
}

DDImage* AppBase::CopyImage(Image* image)
{
    return CopyImage(image, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

CriticalSection& AppBase::ImageLock()
{
    return m_DDInterface ? m_DDInterface->m_Lock : m_ImageLock;
}

DisplayRequest AppBase::GetDisplayRequest()
{
    DisplayRequest request;
    request.m_Width = m_Width;
    request.m_Height = m_Height;
    request.m_ColorDepth = m_ColorDepth;
    request.m_AspectModeEnabled = m_AspectModeEnabled;
    request.m_AspectRatio = m_AspectRatio;
    request.m_GrowBufferToAspect = m_GrowBufferToAspect;
    return request;
}

PresentOptions AppBase::GetPresentOptions()
{
    PresentOptions options;
    options.m_WaitForVSync = m_WaitForVSync;
    options.m_SoftVSyncWait = m_SoftVSyncWait;
    options.m_UsePageFlip = m_UsePageFlip;
    options.m_PopupShown = m_PopupShown;
    return options;
}

void AppBase::SetVSyncBroken()
{
    m_VSyncBroken = true;
}

void AppBase::SetScreenBounds(Rect const& bounds)
{
    m_ScreenBounds = bounds;
}

ImageHost* AppBase::GetImageHost()
{
    return this;
}

}
