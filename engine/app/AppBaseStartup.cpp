// Start-up and the orderly end: Init brings up settings, folders, the single
// instance guard, the window and sound; Start runs the loading thread and the
// main loop; Shutdown ends it from any thread.
#include "engine/app/AppBase.h"

#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/imagefile/Jpeg2000Reader.h"
#include "engine/sound/DSoundManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundManager.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/MersenneTwister.h"
#include "engine/support/PathHelpers.h"
#include "engine/support/pak/PakInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/CrashHandler.h"
#include "platform/ShellFolders.h"
#include "platform/SingleInstance.h"
#include "platform/Thread.h"
#include "platform/Window.h"

#include <cstdlib>
#include <filesystem>

namespace Engine {

namespace {
    constexpr int ScreenSaverCursor = 11;
}

void AppBase::Init()
{
    // Recorded before anything else, because Shutdown compares against it to tell whether it runs
    // on the main thread.
    m_PrimaryThreadId = plat::GetCurrentThreadId();
    if (m_Shutdown)
        return;
    PreInitHook();
    ReadFromRegistry();

    // Everything the game writes goes below the user's data folder, private to the user.
    std::string dataFolder = plat::GetUserDataFolder(m_FullCompanyName, m_ProdName);
    if (!dataFolder.empty()) {
        plat::MakePrivateFolders(RemoveTrailingSlash(dataFolder));
        SetAppDataFolder(dataFolder);
        m_DemoFileName = PlaceInAppDataFolder(m_DemoFileName);
        plat::SetCrashFolder(dataFolder);
    }
    if (!m_CommandLineParsed)
        ReadCommandLine();
    if (m_IsScreenSaver)
        m_SingleInstance = false;
    // A hook that returns true has dealt with the directory itself. Otherwise the change is tried
    // with an error code, so a bad folder throws nothing and start-up goes on where it was. This
    // comes before the archive, which is named by a relative path.
    if (!ChangeDirHook(m_ChangeDir) && !m_ChangeDir.empty()) {
        std::error_code error;
        std::filesystem::current_path(m_ChangeDir, error);
    }
    // A missing archive is not an error: the files are then read from the folders.
    gPakInterface->AddPakFile("main.pak");

    m_NotifyMessageName = "Notify" + m_ProdName;
    std::string runtimeFolder = plat::GetUserRuntimeFolder(m_FullCompanyName, m_ProdName);
    if (!runtimeFolder.empty()) {
        // The claim is kept in a member so that it outlasts Init. With no runtime folder the check
        // is skipped and the game starts anyway.
        m_InstanceMutex = std::make_unique<plat::SingleInstance>();
        if (m_InstanceMutex->ClaimInstance(runtimeFolder, m_ProdName + "Mutex")
            == plat::SingleInstance::Claim::AlreadyRunning)
            HandleAlreadyRunning();
    }

    m_RandSeed = plat::GetTickCount();
    SeedEngineRandom(m_RandSeed);
    if (m_PlayingDemoBuffer) {
        std::string error;
        if (!ReadDemoBuffer(error)) {
            // Replay is switched off before the message, so code reached from the box or the exit
            // no longer takes the replay branches.
            m_PlayingDemoBuffer = false;
            Popup(error);
            DoExit(1);
        }
    }
    std::srand(plat::GetTickCount());

    m_InvisHWnd = std::make_unique<plat::Window>();
    m_InvisHWnd->SetUserData(this);
    MakeBuiltInCursors();
    PreDisplayHook();
    m_WidgetManager->SetMouseRects(Rect(0, 0, m_Width, m_Height), Rect(0, 0, m_Width, m_Height));
    if (m_IsWindowed) {
        // A game area as large as the desktop cannot be a window. A desktop
        // that reports no size (headless) forces nothing.
        int desktopWidth = 0;
        int desktopHeight = 0;
        plat::GetDesktopSize(desktopWidth, desktopHeight);
        // One dimension is enough: a 1024x600 game on a 1024x768 desktop goes full screen, while
        // 800x600 stays a window. The flags are settled before MakeWindow runs.
        if (desktopWidth > 0 && desktopHeight > 0 && (m_Width >= desktopWidth || m_Height >= desktopHeight)) {
            m_IsWindowed = false;
            m_ForceFullscreen = true;
        }
    }
    MakeWindow();

    // The recorded screen mode and refresh rate replace the local ones only after the window has
    // been made.
    if (m_PlayingDemoBuffer) {
        DemoEvent screenMode;
        if (TakeDemoEvent(DEMO_SCREEN_MODE, screenMode)) {
            m_IsWindowed = screenMode.m_Flag;
            m_SyncRefreshRate = screenMode.m_Value;
        }
    }
    // A manager that is already set is kept. With m_NoSound a silent one is made rather than none,
    // so the rest of the code can use it as usual.
    if (!m_SoundManager)
        m_SoundManager = std::make_unique<DSoundManager>(m_NoSound ? SoundOutput::Silent : SoundOutput::Device);
    // The volumes were read before any player existed. Setting them again passes them on, or
    // passes 0 if the saved state is muted; the music volume has to wait for its interface in the
    // same way.
    SetSfxVolume(m_SfxVolume);
    m_MusicInterface.reset(CreateMusicInterface(m_InvisHWnd.get()));
    SetMusicVolume(m_MusicVolume);
    if (m_IsScreenSaver)
        SetCursor(ScreenSaverCursor);
    InitHook();
    PrepareCrashReport();
    m_Initialized = true;
}

// Runs the game and returns only when the main loop has ended. Init must have made the window
// first, since it is used here without a check.
void AppBase::Start()
{
    if (m_Shutdown)
        return;
    StartCursorThread();
    if (m_AutoStartLoadingThread)
        StartLoadingThread();
    m_HWnd->Show();
    m_HWnd->Raise();

    m_Running = true;
    uint32_t loopStart = plat::GetTickCount();
    // All three timers start from the same tick, so time spent in start-up doesn't count as idle
    // time or as time since the last display reset.
    m_LastDisplayResetTick = loopStart;
    m_LastUserInputTick = loopStart;
    m_LastTimerTick = loopStart;
    DoMainLoop();

    // Whatever is still waiting to be deleted goes now.
    int32_t depth = m_UpdateAppDepth;
    // The deletion runs with the depth at zero, as if outside any update. The old depth is put
    // back afterwards for whatever may enclose this call.
    m_UpdateAppDepth = 0;
    ProcessSafeDeleteList();
    m_UpdateAppDepth = depth;
    m_Running = false;
    // If the game is closed while loading, this waits until LoadingThreadProc returns. The hook
    // and the final save below therefore run with no loading under way.
    WaitForLoadingThread();

    DebugPrint("Seconds       = %g\r\n", (plat::GetTickCount() - loopStart) / 1000.0);
    DebugPrint("Sleep Count   = %d\r\n", m_SleepCount);
    DebugPrint("Update Count  = %d\r\n", m_UpdateCount);
    DebugPrint("Draw Count    = %d\r\n", m_DrawCount.load());
    DebugPrint("Draw Time     = %d\r\n", m_DrawTime);
    DebugPrint("Screen Blt    = %d\r\n", m_ScreenBltTime);
    // The check avoids dividing by zero when nothing was drawn. 600 frames in 10000 ms of drawing
    // and blitting give 600 * 1000 / 10000 = 60.
    if (m_DrawTime + m_ScreenBltTime > 0)
        DebugPrint("Avg FPS       = %d\r\n", m_DrawCount * 1000 / (m_DrawTime + m_ScreenBltTime));
    PostLoopHook();
    // Shutdown may already have saved the settings; this second save also catches what the end of
    // the loop and PostLoopHook changed.
    WriteToRegistry();
}

// Starts loading at most once; the started flag is not cleared here, so later calls do nothing.
// The thread uses this object, which must live until WaitForLoadingThread has joined it.
void AppBase::StartLoadingThread()
{
    if (m_LoadingThreadStarted)
        return;
    m_LoaderPriority = true;
    m_LoaderPriorityBoost = std::make_unique<plat::ScopedHighPriority>();
    m_LoadingThreadStarted = true;
    m_LoadingThread = std::thread([this] {
        plat::PrepareThreadForCrashes();
        LoadingThreadProc();
        DebugPrint("Resource Loading Time: %d\r\n", static_cast<int>(plat::GetTickCount() - m_StartTickCount));
        // Set last, so a reader that sees it knows LoadingThreadProc has returned.
        m_LoadingThreadCompleted = true;
    });
}

// Does nothing if the thread was never started or has been joined already, so it may be called
// repeatedly. The loading thread must not call it, as a thread can't join itself.
void AppBase::WaitForLoadingThread()
{
    if (m_LoadingThread.joinable())
        m_LoadingThread.join();
}

void AppBase::Shutdown()
{
    // Before Init the id is 0, and then the shutdown is carried out at once on whichever thread
    // calls.
    if (m_PrimaryThreadId != 0 && plat::GetCurrentThreadId() != m_PrimaryThreadId) {
        // Another thread only asks; the main loop carries it out.
        m_ShutdownRequested = true;
        return;
    }
    if (m_Shutdown)
        return;
    m_ExitToTop = true;
    // Set before the hook and the steps below, so a nested call to Shutdown from any of them
    // returns at once.
    m_Shutdown = true;
    ShutdownHook();
    if (m_PlayingDemoBuffer) {
        SetMusicVolume(m_DemoMusicVolume);
        SetSfxVolume(m_DemoSfxVolume);
    }
    if (m_MusicInterface)
        m_MusicInterface->StopAllMusic();
    // The cursor thread may be asleep; without the wake-up, the join could wait on it for a long
    // time.
    WakeCursorThread();
    if (m_CursorThread.joinable())
        m_CursorThread.join();
    // Leaving full screen gives the desktop back.
    if (m_DDInterface && !m_IsPhysWindowed)
        m_DDInterface->Cleanup();
    if (m_HWnd)
        m_HWnd->Hide();
    if (m_SaveRegistryAtExit)
        WriteToRegistry();
    ImageLib::FreeJpeg2000Codec();
}

void AppBase::DoExit(int code)
{
    // std::exit runs the destructors of static objects but not those of locals in the calling
    // functions, and it doesn't return.
    std::exit(code);
}

}
