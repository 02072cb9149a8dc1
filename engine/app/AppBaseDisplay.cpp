// The display behind the main window: made with the first window, set up for
// every window and mode, with the fall-backs between window and full screen;
// the display images the application hands out.
#include "engine/app/AppBase.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/d3d/D3DTester.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/MessageBox.h"
#include "platform/NativeWindow.h"
#include "platform/Settings.h"
#include "platform/gl/GLContext.h"

#include <cstring>

namespace Engine {

// Ends the program after a popup that joins the code's name with the interface's own error string.
// AttachDisplay closes on this call with no return value after it, so control must not come back
// from here.
void AppBase::FailDisplay(int result)
{
    Popup(GetString("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") + DDInterface::ResultCodeName(result)
        + " " + m_DDInterface->m_ErrorString);
    DoExit(1);
}

// True means the display is ready for the current window and mode. False means the attempt was
// given up for a fall-back, SwitchScreenMode or Set3DAcceleration, which has already been called
// by the time this returns. A failure that no fall-back covers ends in FailDisplay.
bool AppBase::AttachDisplay()
{
    if (!m_DDInterface) {
        // A stored choice replaces switching 3D on by itself; a stored "on"
        // is checked by the 3D test first.
        m_DDInterface = std::make_unique<DDInterface>(this);
        bool is3D = false;
        // With nothing stored, m_AutoEnable3D and m_Test3D keep their values. A stored "off" with
        // automatic 3D allowed gives m_AutoEnable3D false, m_Test3D true and m_Is3D false: the
        // test is still asked for, but 3D stays off.
        if (RegistryReadBoolean("Is3D", &is3D)) {
            if (m_AutoEnable3D) {
                m_AutoEnable3D = false;
                m_Test3D = true;
            }
            if (is3D)
                m_Test3D = true;
            m_DDInterface->m_Is3D = is3D;
        }
    }
    int result = InitDDInterface();
    if (result == DDInterface::RESULT_OK)
        return true;
    if (m_IsPhysWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH) {
        if (m_ForceWindowed) {
            Popup(GetString("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            DoExit(1);
        }
        // The flag also blocks Alt+Enter in ProcessDeferredMessage, so the user cannot switch back
        // to the window whose color depth was refused. m_ForceWindowed below does the same in the
        // other direction.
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
    // Tried after the window and full screen fall-backs: whatever else failed while 3D was on gets
    // one more attempt without it. If that fails too, Set3DAcceleration itself calls FailDisplay.
    if (result == DDInterface::RESULT_3D_INIT_FAIL || m_DDInterface->m_Is3D) {
        Set3DAcceleration(false, true);
        return false;
    }
    FailDisplay(result);
}

// The common setup for AttachDisplay and Set3DAcceleration. It hands the result back without
// acting on a failure, as the two callers fall back differently. The screen mode, window id and
// driver version are refreshed even after a failure; the bounds and mouse rectangles only after a
// success.
int AppBase::InitDDInterface()
{
    PreDDInterfaceInitHook();
    // Has to come before Init, so that no native image cache is carried over from the previous
    // display setup.
    FreeImageNativeCaches();
    int result = m_DDInterface->Init(m_HWnd.get(), m_IsPhysWindowed);
    RecordScreenMode();
    // The display may have made the window anew (for GL or without it).
    m_CrashWindowId = plat::GetNativeWindowId(*m_HWnd);
    // A crash report names the driver the display draws through.
    plat::GLContext* context
        = result == DDInterface::RESULT_OK && m_DDInterface->m_Is3D && m_DDInterface->m_D3DInterface
        ? m_DDInterface->m_D3DInterface->GetContext()
        : nullptr;
    m_CrashGLVersion = context ? context->GetDriverInfo().m_Version : std::string();
    Forget3DChoiceAfterFreshTest();
    if (result == DDInterface::RESULT_OK) {
        // Centers the display area on the application's area. An 800x600 application on a 640x480
        // display gets (80, 60, 640, 480); a display wider than the application gives a negative
        // x, such as -133 for 1066 against 800.
        m_ScreenBounds
            = Rect((m_Width - m_DDInterface->m_DisplayWidth) / 2, (m_Height - m_DDInterface->m_DisplayHeight) / 2,
                m_DDInterface->m_DisplayWidth, m_DDInterface->m_DisplayHeight);
        m_WidgetManager->SetMouseRects(m_ScreenBounds, m_DDInterface->m_PresentationRect);
        PostDDInterfaceInitHook();
    }
    return result;
}

// Does nothing when the flag already has the wanted value. With reinit false only the flag
// changes; with true the display is set up again at once. Fall-backs come through here too, so
// m_UserChanged3DSetting is also set by changes the user did not ask for, and Confirm3DChoice acts
// on it.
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
            // Goes at most one level deeper, since a call with false never enters this branch: it
            // either succeeds or ends in FailDisplay.
            Set3DAcceleration(false, reinit);
            return;
        }
        FailDisplay(result);
    }
    ReinitImages();
    // The widget manager holds its own pointer to the screen image, which must be fetched again
    // after the display was set up anew. Everything is then marked dirty, because the new surface
    // has none of the old content.
    m_WidgetManager->m_ScreenImage = m_DDInterface->GetScreenImage();
    m_WidgetManager->MarkAllDirty();
}

// Returns a newly allocated image that the caller has to delete. The source is drawn shifted by
// the rectangle's origin: for Rect(10, 20, 32, 32) it is drawn at (-10, -20), so its pixel (10,
// 20) becomes (0, 0) of a 32x32 copy.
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

// Before AttachDisplay has made the interface this is the application's own lock, afterwards the
// display's. The reference should therefore be asked for at each use and not kept across that
// point.
CriticalSection& AppBase::ImageLock()
{
    return m_DDInterface ? m_DDInterface->m_Lock : m_ImageLock;
}

// A copy of the settings as they are now; later changes do not reach it. AttachDisplay settles
// m_Test3D and m_AutoEnable3D before InitDDInterface for this reason.
DisplayRequest AppBase::GetDisplayRequest()
{
    DisplayRequest request;
    request.m_Width = m_Width;
    request.m_Height = m_Height;
    request.m_ColorDepth = m_ColorDepth;
    request.m_AspectModeEnabled = m_AspectModeEnabled;
    request.m_AspectRatio = m_AspectRatio;
    request.m_GrowBufferToAspect = m_GrowBufferToAspect;
    request.m_Test3D = m_Test3D;
    request.m_AutoEnable3D = m_AutoEnable3D;
    request.m_MinVidMemory3D = m_MinVidMemory3D;
    request.m_RecommendedVidMemory3D = m_RecommendedVidMemory3D;
    return request;
}

void AppBase::Forget3DChoiceAfterFreshTest()
{
    // A choice made on results that no longer hold (another card or driver,
    // or none stored) is made again from the new test.
    if (!m_DDInterface || !m_DDInterface->m_3DTestedAnew)
        return;
    // Cleared so that one fresh test erases the stored choice once. Otherwise a choice written
    // later by Confirm3DChoice would be erased by the next display setup.
    m_DDInterface->m_3DTestedAnew = false;
    RegistryEraseValue("Is3D");
}

// Only reads the state and starts no test. Without a tester the answer is false, the same as for a
// failed test.
bool AppBase::Has3DTestPassed()
{
    return m_DDInterface && m_DDInterface->m_D3DTester && m_DDInterface->m_D3DTester->m_FailureReason.empty();
}

bool AppBase::Is3DAccelerationSupported()
{
    // A test that was put off runs now, so this question can take time and can erase the stored
    // "Is3D" value.
    if (m_DDInterface && m_DDInterface->RunDeferred3DTest())
        Forget3DChoiceAfterFreshTest();
    return Has3DTestPassed();
}

bool AppBase::Is3DAccelerationRecommended()
{
    // The order matters: the first half is true only if m_D3DTester exists, which makes it valid
    // to read its warning. A test that passed with a warning is supported but not recommended.
    return Is3DAccelerationSupported() && m_DDInterface->m_D3DTester->m_Warning.empty();
}

void AppBase::Recover3DFailure()
{
    // The renderer failed in the last frame and the display left its 3D path:
    // set it up again in software.
    m_DDInterface->m_Is3D = true;
    // Redraw comes here when m_Is3D has already dropped to false, and Set3DAcceleration returns at
    // once for an unchanged value. Raising the flag first is what lets this call reach
    // InitDDInterface.
    Set3DAcceleration(false, true);
}

int AppBase::SystemMsgBox(std::string const& text, std::string const& title, uint32_t flags)
{
    return plat::ShowMessageBox(nullptr, text, title, flags);
}

// Settles what is stored for the next start and asks at most one question per call. A changed
// setting is written silently if a choice was stored before or 3D is recommended; otherwise the
// user is asked, but only if 3D is on now.
void AppBase::Confirm3DChoice()
{
    if (!m_DDInterface)
        return;
    std::string title
        = m_CompanyName + " " + GetString("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation");
    uint32_t const flags = plat::MB_YESNO | plat::MB_ICONQUESTION;
    bool asked = false;
    if (m_UserChanged3DSetting) {
        m_UserChanged3DSetting = false;
        bool stored = false;
        bool hasStored = RegistryReadBoolean("Is3D", &stored);
        // The stored value is read first and tested first, so a 3D test that was put off is run
        // here only when no choice is stored.
        if (!hasStored && !Is3DAccelerationRecommended()) {
            if (m_DDInterface->m_Is3D) {
                asked = true;
                bool keep = SystemMsgBox(GetString("HARDWARE_ACCEL_SWITCHED_ON",
                                             "Hardware Acceleration was switched on during this session.\r\nIf this "
                                             "resulted in slower performance, it should be switched off.\r\nWould "
                                             "you like to keep Hardware Acceleration switched on?"),
                                title, flags)
                    == plat::IDYES;
                // "No" turns the flag off but stores nothing, so the next AttachDisplay finds no
                // choice and leaves m_AutoEnable3D as it is.
                m_DDInterface->m_Is3D = keep;
                if (keep)
                    RegistryWriteBoolean("Is3D", true);
            }
        } else {
            RegistryWriteBoolean("Is3D", m_DDInterface->m_Is3D);
        }
    }
    // Skipped if the first question was asked, in which case m_3DFrameFailed stays set. A screen
    // saver never asks this.
    if (!asked && m_DDInterface->m_3DFrameFailed && !m_IsScreenSaver) {
        m_DDInterface->m_3DFrameFailed = false;
        if (SystemMsgBox(GetString("HARDWARE_ACCEL_NOT_WORKING",
                             "Hardware Acceleration may not have been working correctly during this session.\r\nIf "
                             "you noticed graphics problems, you may want to turn off Hardware "
                             "Acceleration.\r\nWould you like to keep Hardware Acceleration switched on?"),
                title, flags)
            == plat::IDNO)
            RegistryWriteBoolean("Is3D", false);
    }
}

namespace {
    // The 3D test's values in the "Test3D" sub-key of the application's settings.
    class AppTestStore final : public D3DTestStore {
    public:
        explicit AppTestStore(AppBase& application)
            : m_Application(application)
        {
        }

        bool ReadInteger(std::string const& name, uint32_t& value) override
        {
            // The settings hold signed integers, and the casts in both directions keep all 32
            // bits: 0xFFFFFFFF is stored as -1 and read back as 0xFFFFFFFF. If the read fails,
            // value is left untouched.
            int32_t read = 0;
            if (!m_Application.RegistryReadInteger(Key(name), &read))
                return false;
            value = static_cast<uint32_t>(read);
            return true;
        }
        bool ReadString(std::string const& name, std::string& value) override
        {
            std::vector<uint8_t> bytes;
            if (!ReadBytes(name, plat::REG_SZ, bytes))
                return false;
            value.assign(bytes.begin(), bytes.end());
            return true;
        }
        bool ReadData(std::string const& name, std::vector<uint8_t>& value) override
        {
            return ReadBytes(name, plat::REG_BINARY, value);
        }
        void WriteInteger(std::string const& name, uint32_t value) override
        {
            m_Application.RegistryWriteInteger(Key(name), static_cast<int32_t>(value));
        }
        void WriteString(std::string const& name, std::string const& value) override
        {
            m_Application.RegistryWriteString(Key(name), value);
        }
        void WriteData(std::string const& name, std::vector<uint8_t> const& value) override
        {
            m_Application.RegistryWrite(Key(name), plat::REG_BINARY, value.data(), static_cast<uint32_t>(value.size()));
        }

    private:
        // Key("Name") gives "Test3D\Name", the sub-key ReportRendererError writes to as well.
        static std::string Key(std::string const& name) { return "Test3D\\" + name; }

        bool ReadBytes(std::string const& name, uint32_t type, std::vector<uint8_t>& value)
        {
            // Texts of at most 4096 bytes, as the stored results hold.
            uint8_t buffer[4096];
            // size goes in as the buffer's capacity and comes back as the length read. A value of
            // another type counts as missing, and the caller's vector is then not changed.
            uint32_t size = sizeof(buffer), readType = 0;
            if (!m_Application.RegistryReadKey(Key(name), &readType, buffer, &size) || readType != type)
                return false;
            value.assign(buffer, buffer + size);
            return true;
        }

        // The application owns this store through m_TestStore, so the reference stays valid for as
        // long as the store is used.
        AppBase& m_Application;
    };
}

// Null when the application has no registry key, so callers must check. The store is made on first
// use and remains the application's.
D3DTestStore* AppBase::GetTestStore()
{
    if (m_RegKey.empty())
        return nullptr;
    if (!m_TestStore)
        m_TestStore = std::make_unique<AppTestStore>(*this);
    return m_TestStore.get();
}

bool AppBase::IsReplayingDemo()
{
    return m_PlayingDemoBuffer;
}

bool AppBase::IsRecordingDemo()
{
    return m_RecordingDemoBuffer;
}

void AppBase::SyncDemoString(std::string& text)
{
    DemoSyncString(&text);
}

void AppBase::SyncDemoBool(bool& value)
{
    DemoSyncBool(&value);
}

void AppBase::ReportRendererError(std::string const& text)
{
    RegistryWriteString("Test3D\\RuntimeError", text);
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
    // IsVSyncPaced answers false while this is set, so the main loop paces its updates by the
    // clock. CheckVSyncBroken sets the same flag from its own measurements.
    m_VSyncBroken = true;
}

void AppBase::SetScreenBounds(Rect const& bounds)
{
    // Replaces the bounds InitDDInterface worked out; the next successful setup computes them
    // again.
    m_ScreenBounds = bounds;
}

ImageHost* AppBase::GetImageHost()
{
    return this;
}

}
