#include "engine/graphics/display/DDInterface.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/DirectXErrorNames.h"
#include "platform/Presenter.h"
#include "platform/Surface.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
    // Whether an image is the display's 3D target, for the drawing context.
    bool ImageIs3DTarget(Image* image)
    {
        auto* displayImage = dynamic_cast<DDImage*>(image);
        return displayImage && displayImage->Check3D();
    }

    std::unique_ptr<uint32_t[]> MakeAddTable(uint32_t bits)
    {
        uint32_t max = (1u << bits) - 1;
        auto table = std::make_unique<uint32_t[]>(2 * max + 1);
        for (uint32_t i = 0; i <= 2 * max; ++i)
            table[i] = std::min(i, max);
        return table;
    }
}

DDInterface::DDInterface(DisplayHost* application)
    : m_Application(application)
{
    Graphics::s_Check3D = &ImageIs3DTarget;
}

DDInterface::~DDInterface()
{
    Cleanup();
    // Images that outlive their display keep their pixels and go on without it.
    ScopedLock lock(m_Lock);
    for (DDImage* image : m_DDImageSet)
        image->m_DDInterface = nullptr;
    m_DDImageSet.clear();
}

std::string DDInterface::ResultCodeName(int result)
{
    static char const* const names[] = { "RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH" };
    if (result >= 0 && result < static_cast<int>(std::size(names)))
        return names[result];
    return "RESULT_UNKNOWN";
}

bool DDInterface::GotDXError(ResultCode result, char const* operation)
{
    if (!Failed(result))
        return false;
    char text[256];
    std::snprintf(text, sizeof(text), "%s: %s", operation, GetDirectXErrorName(result).c_str());
    m_ErrorString = text;
    return true;
}

void DDInterface::AddDDImage(DDImage* image)
{
    ScopedLock lock(m_Lock);
    m_DDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image)
{
    ScopedLock lock(m_Lock);
    m_DDImageSet.erase(image);
}

ResultCode DDInterface::CreateSurface(int width, int height, bool videoMemory, std::shared_ptr<plat::Surface>& out)
{
    // Every surface is made in memory; the flag only tells the blitters which
    // copies the original's video memory would have made slow.
    ScopedLock lock(m_Lock);
    out.reset();
    if (!m_PrimarySurface)
        return DDERR_NOTINITIALIZED;
    return plat::Surface::Create(width, height, m_PrimarySurface->GetLayout(), out);
}

int DDInterface::Init(plat::Window* window, bool windowed)
{
    ScopedLock lock(m_Lock);
    m_Initialized = false;
    Cleanup();
    m_IsWidescreen = false;
    m_Presenter = std::make_unique<plat::Presenter>();

    DisplayRequest request = m_Application->GetDisplayRequest();
    m_HWnd = window;
    m_Width = request.m_Width;
    m_Height = request.m_Height;
    m_AspectRatio.Set(m_Width, m_Height);
    plat::PixelLayout desktopLayout;
    plat::Presenter::GetDesktopMode(m_DesktopWidth, m_DesktopHeight, desktopLayout);
    m_DesktopAspectRatio.Set(m_DesktopWidth, m_DesktopHeight);
    m_DisplayWidth = m_Width;
    m_DisplayHeight = m_Height;
    m_DisplayAspectRatio = m_AspectRatio;
    m_PresentationRect = Rect(0, 0, m_Width, m_Height);
    m_Application->SetScreenBounds(Rect(0, 0, m_Width, m_Height));
    m_FullscreenBits = request.m_ColorDepth;
    m_IsWindowed = windowed;
    m_HasOldCursorArea = false;
    m_PrimaryHoldsFrame = false;
    DebugPrint("Application requests %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(m_Width),
        static_cast<unsigned long>(m_Height), m_AspectRatio.m_Numerator, m_AspectRatio.m_Denominator);
    if (!window)
        return GotDXError(DDERR_NOHWND, "DirectDrawCreate"), RESULT_DD_CREATE_FAIL;

    int result = windowed ? InitWindowed() : InitFullScreen();
    if (result != RESULT_OK)
        return result;
    DebugPrint("Draw buffer is       %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(m_Width),
        static_cast<unsigned long>(m_Height), m_AspectRatio.m_Numerator, m_AspectRatio.m_Denominator);

    int rate = m_Presenter->GetRefreshRate();
    if (rate < 60 || rate > 100) {
        m_Application->SetVSyncBroken();
        rate = rate > 100 ? 100 : 60;
    }
    m_RefreshRate = static_cast<uint32_t>(rate);
    m_MillisecondsPerFrame = 1000 / m_RefreshRate;

    if (GotDXError(MakeCursorAreas(), "CreateSurface CursorArea"))
        return RESULT_SURFACE_FAIL;
    // Our screens are always 16 or 32 bits per pixel.
    plat::PixelFormatInfo format = m_PrimarySurface->GetFormat();
    SetPixelFormat(
        static_cast<uint32_t>(format.m_BitsPerPixel), format.m_RedMask, format.m_GreenMask, format.m_BlueMask);
    MakeAddTables();
    SetDrawInVideoMemory(m_DrawInVideoMemory);
    if (m_Is3D) {
        // FIXME: the Direct3D renderer is set up here once it exists; until
        // then the 3D path cannot be had and the application falls back.
        m_ErrorString = "3D init error: no Direct3D renderer";
        return RESULT_3D_INIT_FAIL;
    }
    m_Initialized = true;
    return RESULT_OK;
}

int DDInterface::InitWindowed()
{
    DisplayRequest request = m_Application->GetDisplayRequest();
    DebugPrint("Hack aspect is                   [%2d:%2d]\n", request.m_AspectRatio.m_Numerator,
        request.m_AspectRatio.m_Denominator);
    if (request.m_AspectModeEnabled && m_AspectRatio < request.m_AspectRatio) {
        m_IsWidescreen = true;
        m_DisplayWidth = request.m_AspectRatio.m_Numerator * m_Height / request.m_AspectRatio.m_Denominator;
        m_DisplayHeight = m_Height;
        m_DisplayAspectRatio = request.m_AspectRatio;
        if (request.m_GrowBufferToAspect) {
            m_Width = m_DisplayWidth;
            m_AspectRatio = m_DisplayAspectRatio;
            m_PresentationRect = Rect(0, 0, m_DisplayWidth, m_DisplayHeight);
        } else {
            m_PresentationRect = Rect((m_DisplayWidth - m_Width) / 2, 0, m_Width, m_Height);
        }
    }
    DebugPrint("Window is            %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(m_DisplayWidth),
        static_cast<unsigned long>(m_DisplayHeight), m_DisplayAspectRatio.m_Numerator,
        m_DisplayAspectRatio.m_Denominator);

    ResultCode result = m_Presenter->OpenWindowed(*m_HWnd, m_DisplayWidth, m_DisplayHeight);
    if (GotDXError(result, "CreateSurface Windowed Primary"))
        return RESULT_SURFACE_FAIL;
    m_PrimarySurface = m_Presenter->GetPrimary();
    if (GotDXError(CreateSurface(m_Width, m_Height, m_Is3D, m_DrawSurface), "CreateSurface Windowed DrawSurface"))
        return RESULT_SURFACE_FAIL;
    return RESULT_OK;
}

int DDInterface::InitFullScreen()
{
    DebugPrint("Desktop is           %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(m_DesktopWidth),
        static_cast<unsigned long>(m_DesktopHeight), m_DesktopAspectRatio.m_Numerator,
        m_DesktopAspectRatio.m_Denominator);
    // Widening to the desktop's aspect is a matter of the 3D path; without it
    // the emulated mode keeps the buffer's aspect and the screen shows bars.
    DebugPrint("Display is           %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(m_DisplayWidth),
        static_cast<unsigned long>(m_DisplayHeight), m_DisplayAspectRatio.m_Numerator,
        m_DisplayAspectRatio.m_Denominator);

    ResultCode result = m_Presenter->OpenFullScreen(*m_HWnd, m_DisplayWidth, m_DisplayHeight, m_FullscreenBits);
    if (result == DDERR_NOEXCLUSIVEMODE)
        return GotDXError(result, "SetCooperativeLevel FullScreen"), RESULT_EXCLUSIVE_FAIL;
    if (result == DDERR_INVALIDMODE)
        return GotDXError(result, "SetDisplayMode FullScreen"), RESULT_DISPCHANGE_FAIL;
    if (GotDXError(result, "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;
    m_PrimarySurface = m_Presenter->GetPrimary();
    if (GotDXError(CreateSurface(m_Width, m_Height, m_Is3D, m_DrawSurface), "CreateSurface FullScreen DrawSurface"))
        return RESULT_SURFACE_FAIL;
    return RESULT_OK;
}

ResultCode DDInterface::MakeCursorAreas()
{
    ResultCode result = CreateSurface(m_CursorAreaWidth, m_CursorAreaHeight, false, m_OldCursorArea);
    if (!Failed(result))
        result = CreateSurface(m_CursorAreaWidth, m_CursorAreaHeight, false, m_NewCursorArea);
    if (Failed(result))
        return result;
    m_OldCursorAreaImage = std::make_unique<DDImage>(this);
    m_OldCursorAreaImage->SetSurface(m_OldCursorArea);
    m_OldCursorAreaImage->ForceTransparencyMode(false, false);
    m_NewCursorAreaImage = std::make_unique<DDImage>(this);
    m_NewCursorAreaImage->SetSurface(m_NewCursorArea);
    m_NewCursorAreaImage->ForceTransparencyMode(false, false);
    return DD_OK;
}

void DDInterface::MakeAddTables()
{
    m_RedAddTable = MakeAddTable(m_RedBits);
    m_GreenAddTable = MakeAddTable(m_GreenBits);
    m_BlueAddTable = MakeAddTable(m_BlueBits);
}

void DDInterface::SetDrawInVideoMemory(bool drawInVideoMemory)
{
    ScopedLock lock(m_Lock);
    m_DrawInVideoMemory = drawInVideoMemory;
    if (!m_SecondarySurface && Failed(CreateSurface(m_Width, m_Height, true, m_SecondarySurface)))
        m_DrawInVideoMemory = false;
    m_ScreenImage = std::make_unique<DDImage>(this);
    m_ScreenImage->SetSurface(m_DrawInVideoMemory ? m_SecondarySurface : m_DrawSurface);
    m_ScreenImage->m_LockDisabled = m_DrawInVideoMemory;
    m_ScreenImage->m_VideoMemory = m_DrawInVideoMemory;
    m_ScreenImage->ForceTransparencyMode(false, false);
}

void DDInterface::Cleanup()
{
    ScopedLock lock(m_Lock);
    m_Initialized = false;
    m_OldCursorAreaImage.reset();
    m_NewCursorAreaImage.reset();
    m_OldCursorArea.reset();
    m_NewCursorArea.reset();
    m_ScreenImage.reset();
    m_DrawSurface.reset();
    m_SecondarySurface.reset();
    m_PrimarySurface.reset();
    m_Presenter.reset();
}

}
