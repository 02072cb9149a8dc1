/*
 * Sets up and tears down the display: the primary surface, the draw surface, the screen image, the
 * cursor areas and the optional 3D side. Init drives it in a fixed order: clean up, read the
 * request, decide on 3D, open the window or full screen, then build what depends on the primary
 * surface's pixel format. m_Is3D, settled by the 3D test, steers the later steps, and
 * m_Initialized turns true only when they have all succeeded. Images register themselves by raw
 * pointer, so that the destructor can detach the ones still alive. m_Lock guards the surfaces and
 * that set.
 */
#include "engine/graphics/display/DDInterface.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/d3d/D3DTester.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/DirectXErrorNames.h"
#include "platform/Presenter.h"
#include "platform/Surface.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
    // Whether an image is the display's 3D target, for the drawing context.
    bool ImageIs3DTarget(Image* image)
    {
        // A null image or one of another class gives a null cast, and so the answer false.
        auto* displayImage = dynamic_cast<DDImage*>(image);
        return displayImage && displayImage->Check3D();
    }

    // Builds a table that clamps the sum of two channel values by lookup. With 5 bits max is 31
    // and the table has 63 entries, for sums 0 to 62: 20 + 25 looks up entry 45 and gets 31. An
    // index above 2 * max would read past the end.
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
    , m_D3DInterface(std::make_unique<D3DInterface>())
{
    Graphics::s_Check3D = &ImageIs3DTarget;
}

DDInterface::~DDInterface()
{
    // Must come before m_D3DInterface is reset, because Cleanup calls through that pointer without
    // testing it.
    Cleanup();
    // Images that outlive their display keep their pixels and go on without it.
    ScopedLock lock(m_Lock);
    for (DDImage* image : m_DDImageSet)
        image->m_DDInterface = nullptr;
    m_DDImageSet.clear();
    m_D3DInterface.reset();
    m_D3DTester.reset();
}

// Returns true only if the test ran in this call; false can mean already tested, not wanted or put
// off. The tester survives Cleanup, so a later Init does not test again.
bool DDInterface::Test3D()
{
    DisplayRequest request = m_Application->GetDisplayRequest();
    if (m_D3DTester || !(request.m_Test3D || request.m_AutoEnable3D))
        return false;
    // Without 3D switched on by itself the test can only keep m_Is3D off, so
    // a software display needs its answer only when someone asks. Stored
    // results make the later test cheap and change nothing stored; a demo
    // takes the decision at the start, where its replay looks for it.
    std::string stored;
    D3DTestStore* store = m_Application->GetTestStore();
    if (!m_Is3D && !request.m_AutoEnable3D && store && store->ReadString("FailureReason", stored)
        && !m_Application->IsReplayingDemo() && !m_Application->IsRecordingDemo()) {
        m_3DTestDeferred = true;
        return false;
    }
    RunTest(request);
    return true;
}

// Runs the test and lets it change m_Is3D. The desktop size has to be known by now, which is why
// Init asks the presenter for it before calling Test3D.
void DDInterface::RunTest(DisplayRequest const& request)
{
    m_3DTestDeferred = false;
    m_D3DTester = std::make_unique<D3DTester>(m_Application);
    m_D3DTester->SetVidMemoryConstraints(request.m_MinVidMemory3D, request.m_RecommendedVidMemory3D);
    m_D3DTester->m_DesktopWidth = m_DesktopWidth;
    m_D3DTester->m_DesktopHeight = m_DesktopHeight;
    m_D3DTester->TestD3D();
    // Stored results name no card: the test took them without asking the driver.
    DebugPrint("3D test%s%s: failure \"%s\", warning \"%s\"%s\n",
        m_D3DTester->m_DisplayDescription.empty() ? "" : " of ", m_D3DTester->m_DisplayDescription.c_str(),
        m_D3DTester->m_FailureReason.c_str(), m_D3DTester->m_Warning.c_str(),
        m_D3DTester->m_NoStoredResults ? "" : " (stored)");
    bool passed = m_D3DTester->m_FailureReason.empty();
    // A pass without a warning switches 3D on only if the request enables it by itself. A failure
    // switches it off in any case. A warning switches it off only when the test was made anew;
    // with stored results m_Is3D stays as it was, so a choice made despite the warning is kept.
    if (request.m_AutoEnable3D && passed && m_D3DTester->m_Warning.empty())
        m_Is3D = true;
    if (!passed || (m_D3DTester->m_NoStoredResults && !m_D3DTester->m_Warning.empty()))
        m_Is3D = false;
    if (m_D3DTester->m_NoStoredResults) {
        m_3DTestedAnew = true;
        m_Application->Done3DTesting();
    }
}

// Makes up for a test that Test3D put off. The request is fetched again, so the memory limits in
// force now are the ones used. A second call returns false, because RunTest clears the flag and
// leaves a tester behind.
bool DDInterface::RunDeferred3DTest()
{
    if (!m_3DTestDeferred || m_D3DTester)
        return false;
    RunTest(m_Application->GetDisplayRequest());
    return true;
}

void DDInterface::RemoveImageTexture(MemoryImage* image)
{
    m_D3DInterface->RemoveImageTexture(image);
}

// Copies the 3D target into the surface, and returns false if 3D is off or not ready, the lock
// fails, the pixels are not 32 bits wide or the read fails. The width is tested because the pixels
// are written as uint32_t.
bool DDInterface::ReadBack3D(plat::Surface& surface)
{
    ScopedLock lock(m_Lock);
    if (!m_Is3D || !m_D3DInterface->IsInitialized())
        return false;
    plat::LockedSurface locked;
    if (Failed(surface.Lock(locked)))
        return false;
    bool read = locked.m_Format.m_BitsPerPixel == 32
        && m_D3DInterface->ReadTarget(
            0, 0, locked.m_Width, locked.m_Height, static_cast<uint32_t*>(locked.m_Pixels), locked.m_Pitch);
    // The result is kept in a variable so that the surface is unlocked whether or not the read
    // worked.
    surface.Unlock();
    return read;
}

bool DDInterface::MatchWindowTo3D()
{
    // Only a real display gives windows GL; headless drivers draw 3D without one.
    if (!plat::HasDisplay() || m_HWnd->IsOpenGL() == m_Is3D)
        return true;
    return m_HWnd->SetOpenGL(m_Is3D);
}

std::string DDInterface::ResultCodeName(int result)
{
    // Looked up by position, so the order here has to follow the numeric values of the result
    // codes.
    static char const* const names[] = { "RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH" };
    if (result >= 0 && result < static_cast<int>(std::size(names)))
        return names[result];
    return "RESULT_UNKNOWN";
}

// Returns true on failure and leaves a readable message in m_ErrorString, cut to 255 characters if
// longer. Success leaves an earlier message in place.
bool DDInterface::GotDXError(ResultCode result, char const* operation)
{
    if (!Failed(result))
        return false;
    char text[256];
    std::snprintf(text, sizeof(text), "%s: %s", operation, GetDirectXErrorName(result).c_str());
    m_ErrorString = text;
    return true;
}

// The set does not own its images. The destructor writes through each pointer in it, so an image
// must be taken out with RemoveDDImage before it is destroyed.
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
    // Every surface is made in memory, so the flag changes nothing here; the
    // image keeps it, and its blits choose by it between a surface copy and a
    // copy through its pixels.
    ScopedLock lock(m_Lock);
    // Emptied first, so that a caller turned away for lack of a primary surface holds null and not
    // its previous surface.
    out.reset();
    if (!m_PrimarySurface)
        return DDERR_NOTINITIALIZED;
    return plat::Surface::Create(width, height, m_PrimarySurface->GetLayout(), out);
}

int DDInterface::Init(plat::Window* window, bool windowed)
{
    // Held for the whole of Init, while Cleanup, CreateSurface and SetDrawInVideoMemory take the
    // same lock again on this thread. The lock therefore has to be recursive.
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
    // The display starts out equal to the requested buffer; InitWindowed or InitFullScreen may
    // widen it afterwards.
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
    // The comma form calls GotDXError for its message alone, drops its answer and returns the
    // result code.
    if (!window)
        return GotDXError(DDERR_NOHWND, "DirectDrawCreate"), RESULT_DD_CREATE_FAIL;
    // The return value is not needed, only the effect on m_Is3D. The window must match that flag
    // before the presenter opens on it.
    Test3D();
    if (!MatchWindowTo3D())
        return GotDXError(DDERR_NOHWND, "CreateWindow OpenGL"), RESULT_DD_CREATE_FAIL;

    int result = windowed ? InitWindowed() : InitFullScreen();
    if (result != RESULT_OK)
        return result;
    // The render target reads back into 32-bit pixels, whatever the mode.
    if (m_Is3D && m_DrawSurface->GetLayout() != plat::PixelLayout::XRGB8888
        && GotDXError(plat::Surface::Create(m_Width, m_Height, plat::PixelLayout::XRGB8888, m_DrawSurface),
            "CreateSurface 3D DrawSurface"))
        return RESULT_SURFACE_FAIL;
    DebugPrint("Draw buffer is       %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(m_Width),
        static_cast<unsigned long>(m_Height), m_AspectRatio.m_Numerator, m_AspectRatio.m_Denominator);

    int rate = m_Presenter->GetRefreshRate();
    // A rate of 0 or 50 becomes 60 and one of 144 becomes 100, and the application is told. This
    // also keeps the division below away from zero. At 60 a frame counts as 16 milliseconds, the
    // fraction being dropped.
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
    // Has to precede MakeAddTables, which sizes its tables by the bits of each channel.
    SetPixelFormat(
        static_cast<uint32_t>(format.m_BitsPerPixel), format.m_RedMask, format.m_GreenMask, format.m_BlueMask);
    MakeAddTables();
    // Passing the flag its own value looks idle, but the call rebuilds the screen image that
    // Cleanup dropped.
    SetDrawInVideoMemory(m_DrawInVideoMemory);
    if (m_Is3D && !m_D3DInterface->InitFromDDInterface(this)) {
        m_ErrorString = "3D init error: " + gD3DErrorString;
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
        // Multiplied before dividing to keep the integer result close: a 640 x 480 buffer with a
        // 16:9 request gives 16 * 480 / 9 = 853. If the buffer does not grow, it is centred
        // unscaled, starting at x = (853 - 640) / 2 = 106.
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
    // Set before the draw surface is made, because CreateSurface copies the primary's pixel layout
    // and fails without one.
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
    // The 3D path widens to the desktop's aspect; without it the emulated
    // mode keeps the buffer's aspect and the screen shows bars.
    DisplayRequest request = m_Application->GetDisplayRequest();
    if (m_Is3D && m_DesktopHeight > 0 && m_AspectRatio < m_DesktopAspectRatio) {
        m_IsWidescreen = true;
        m_DisplayWidth = m_DesktopWidth;
        m_DisplayHeight = m_DesktopHeight;
        m_DisplayAspectRatio = m_DesktopAspectRatio;
        if (request.m_GrowBufferToAspect) {
            m_AspectRatio = m_DesktopAspectRatio;
            m_Width = m_DesktopAspectRatio.m_Numerator * m_Height / m_DesktopAspectRatio.m_Denominator;
            m_PresentationRect = Rect(0, 0, m_DesktopWidth, m_DesktopHeight);
        } else {
            // Here the picture is scaled to the desktop's height. A 640 x 480 buffer on a 1920 x
            // 1080 desktop becomes 640 * 1080 / 480 = 1440 wide and starts at x = 240. A grown
            // buffer would instead be 853 x 480 and fill the desktop.
            int width = m_Width * m_DesktopHeight / m_Height;
            m_PresentationRect = Rect((m_DesktopWidth - width) / 2, 0, width, m_DesktopHeight);
        }
    }
    DebugPrint("Display is           %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(m_DisplayWidth),
        static_cast<unsigned long>(m_DisplayHeight), m_DisplayAspectRatio.m_Numerator,
        m_DisplayAspectRatio.m_Denominator);

    ResultCode result = m_Presenter->OpenFullScreen(*m_HWnd, m_DisplayWidth, m_DisplayHeight, m_FullscreenBits);
    // These two codes are failures too, so they have to be picked out before the general test
    // below, which would report them as a surface failure.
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
    // The second surface is tried only if the first was made, so the one check below covers both.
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

// Each channel has its own table since the widths can differ: 5, 6 and 5 bits give 63, 127 and 63
// entries. Remaking them frees the old tables, to which a running additive blit holds raw
// pointers.
void DDInterface::MakeAddTables()
{
    m_RedAddTable = MakeAddTable(m_RedBits);
    m_GreenAddTable = MakeAddTable(m_GreenBits);
    m_BlueAddTable = MakeAddTable(m_BlueBits);
}

// Chooses the surface behind the screen image and builds that image anew, so pointers to the
// previous screen image are invalid afterwards. If the secondary surface cannot be made, the flag
// falls back to false and the draw surface is used. Switching the flag off keeps the secondary
// surface until Cleanup.
void DDInterface::SetDrawInVideoMemory(bool drawInVideoMemory)
{
    ScopedLock lock(m_Lock);
    m_DrawInVideoMemory = drawInVideoMemory;
    // The surface in video memory only where it is drawn on: in software it
    // would hold a full screen of pixels for nothing.
    if (m_DrawInVideoMemory && !m_SecondarySurface
        && Failed(CreateSurface(m_Width, m_Height, true, m_SecondarySurface)))
        m_DrawInVideoMemory = false;
    m_ScreenImage = std::make_unique<DDImage>(this);
    m_ScreenImage->SetSurface(m_DrawInVideoMemory ? m_SecondarySurface : m_DrawSurface);
    // With this set, fills and plain lines on the screen image return without drawing.
    m_ScreenImage->m_LockDisabled = m_DrawInVideoMemory;
    m_ScreenImage->m_VideoMemory = m_DrawInVideoMemory;
    m_ScreenImage->ForceTransparencyMode(false, false);
    m_ScreenImage->m_Recorder = std::make_unique<FrameRecorder>(*m_ScreenImage);
}

// Lets go of the images before the surfaces they draw on, and of the presenter last. The
// D3DInterface object, the tester and m_Is3D stay for the next Init. Calling it twice does no harm
// to the pointers here, since resetting an empty one does nothing.
void DDInterface::Cleanup()
{
    ScopedLock lock(m_Lock);
    m_Initialized = false;
    m_OldCursorAreaImage.reset();
    m_NewCursorAreaImage.reset();
    m_OldCursorArea.reset();
    m_NewCursorArea.reset();
    m_D3DInterface->Cleanup();
    m_ScreenImage.reset();
    m_DrawSurface.reset();
    m_SecondarySurface.reset();
    m_PrimarySurface.reset();
    m_Presenter.reset();
}

}
