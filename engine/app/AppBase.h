#pragma once

#include "engine/app/DemoFile.h"
#include "engine/graphics/ImageHost.h"
#include "engine/graphics/SharedImageHandle.h"
#include "engine/graphics/display/DisplayHost.h"
#include "engine/resources/ResourceHost.h"
#include "engine/support/Buffer.h"
#include "engine/support/CriticalSection.h"
#include "engine/support/HTTPTransferHost.h"
#include "engine/support/Ratio.h"
#include "engine/support/TRect.h"
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/DialogListener.h"
#include "platform/ScreenSaver.h"
#include "platform/WindowMessages.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace plat {
class Cursor;
class ScopedHighPriority;
class SingleInstance;
class Window;
}

namespace Engine {

class AppBase;
class DDImage;
class DebugOverlays;
class DialogBase;
class DialogHost;
class DDInterface;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SoundManager;
class Widget;
class WidgetManager;

// The one application object; the game derives its own from it.
extern AppBase* gAppBase;

// Installs the process's crash handler; the report program is the given one or,
// when empty, floeward2-crash beside the running program. The program calls it
// first thing in main.
void InstallCrashHandler(std::string const& reportProgram = std::string());

// The object the whole program hangs on: the main window, the widget tree, the
// sound and music players, the settings, the main loop with its fixed 10 ms
// updates, the input queue, demo recording and replay, and the services the
// game asks of the application (texts, message boxes, web pages, volumes,
// images). Its life: construction (defaults only), Init (settings, folders,
// single instance, window, sound), Start (loading thread, main loop until
// shutdown), destruction. Everything runs on the main thread unless a comment
// says otherwise; the loading thread shares only the atomic flags and counters.
class AppBase : public ButtonListener,
                public DialogListener,
                public ImageHost,
                public DisplayHost,
                public ResourceHost,
                public HTTPTransferHost {
public:
    AppBase();
    ~AppBase() override;
    AppBase(AppBase const&) = delete;
    AppBase& operator=(AppBase const&) = delete;

    // Button reports arrive here from the application's own buttons; the
    // hooks do nothing.
    void ButtonPress(int id, int clickCount) override;
    void ButtonPress(int id) override;
    void ButtonRelease(int id) override;
    void ButtonDownTick(int id) override;
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;
    void ButtonMouseMove(int id, int x, int y) override;
    // The positive button (1000) of dialog d becomes ButtonPress (d + 2000), the
    // negative one (1001) ButtonPress (d + 3000); releases likewise.
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // Main loop (AppBaseMainLoop.cpp).
    // One pass of update, draw or sleep; false when it needed to sleep and allowSleep was false.
    virtual bool Process(bool allowSleep = true);
    // One fixed update: update count + 1, widget tree, music, shared-image clean-up.
    virtual void UpdateFrames();
    // The gate of UpdateFrames: the loading hand-over and the replay's timing.
    virtual bool DoUpdateFrames();
    // The fractional update when updates are paced by the display refresh.
    virtual void UpdateFramesF(float fraction);
    // The desktop's screen saver as the idle check reads it; false when it
    // cannot be asked.
    virtual bool QueryScreenSaver(plat::ScreenSaverState& state);
    // Lets the desktop's screen saver (and the display's power saving with
    // it) start once loading has completed, in a window and when power saving
    // is allowed; holds both off otherwise.
    void AllowSystemScreenSaver();

    // Window and display (AppBaseWindow.cpp).
    // (Re)creates the main window; both window and full screen failing ends the
    // program with a fatal error.
    virtual void MakeWindow();
    // Shows the cursor of the current number: an own image drawn by the
    // display, or a system cursor (Cursors.cpp).
    virtual void EnforceCursor();
    // Shows the image as the system's colour cursor, hot spot at its centre.
    void ShowColorCursor(Image* image);
    // The memory images re-apply their options, drop native caches, drop every cache.
    virtual void ReinitImages();
    virtual void FreeImageNativeCaches();
    virtual void FreeImageDerivedBuffers();

    // Game hooks, each empty in the engine.
    virtual void LoadingThreadCompleted();
    virtual MusicInterface* CreateMusicInterface(plat::Window* window);
    virtual void InitHook();
    virtual void ShutdownHook();
    virtual void PostLoopHook();
    // Runs on the loading thread.
    virtual void LoadingThreadProc();

    // Settings (AppBaseSettings.cpp).
    virtual void WriteToRegistry();
    virtual void ReadFromRegistry();

    // Message boxes (AppBaseServices.cpp). Never block without a display.
    virtual void PreDisplayHook();
    virtual void BeginPopup();
    virtual void EndPopup();
    virtual int MsgBox(std::u16string const& text, std::u16string const& title, uint32_t flags);
    virtual int MsgBox(std::string const& text, std::string const& title, uint32_t flags);
    virtual void Popup(std::u16string const& text);
    void Popup(std::string const& text) override;
    // Appends the message with the time of day and the tick count to
    // ScrError.txt in the data folder; the first message of a run empties it.
    virtual void LogScreenSaverError(std::string const& text);
    // Deletes the widget once the current update step has ended.
    virtual void SafeDeleteWidget(Widget* widget);
    virtual void URLOpenFailed(std::string const& url);
    virtual void URLOpenSucceeded(std::string const& url);
    // Hands an http or https address to the browser; anything else is refused.
    virtual bool OpenURL(std::string const& url, bool shutdownOnOpen = false);
    // Linux executables carry no version block: always empty.
    virtual std::string GetProductVersion(std::string const& path);
    // A crash was caught; runs inside the crash handler, so it only sets
    // flags: input and drawing are ignored from now on and the music stops.
    // The report program hides the window, which this process may no longer
    // touch.
    virtual void SEHOccurred();
    // Crash reports (AppBaseCrash.cpp): a file the report carries in place of
    // the recording (empty: the recording, if any), and named fields that the
    // upload adds. The crash handler cannot call back, so both are asked for by
    // PrepareCrashReport.
    virtual std::string GetCrashReportExtra();
    virtual void GetExtraCrashFields(std::map<std::string, std::string>& fields);
    // Hands the crash handler what it writes of the application; Init calls it,
    // and the game again when the answers above change.
    void PrepareCrashReport();
    // Begins the orderly end; from another thread it only raises a request.
    virtual void Shutdown();

    // Command line and single instance (AppBaseCommandLine.cpp).
    virtual void ReadCommandLine();
    virtual void ParseCommandLine(std::string const& text);
    virtual void HandleCmdLineParam(std::string const& name, std::string const& value);
    // A second instance started: restore and raise the window.
    virtual void HandleNotifyMessage(uint32_t wParam, uint32_t lParam);
    // This is a second instance: tell the first one and exit.
    virtual void HandleAlreadyRunning();

    // Start-up and shutdown (AppBaseStartup.cpp).
    virtual void Start();
    virtual void Init();
    virtual void PreDDInterfaceInitHook();
    virtual void PostDDInterfaceInitHook();
    // True when the hook changed the working folder itself.
    virtual bool ChangeDirHook(std::string const& folder);

    // Sound and music (AppBaseServices.cpp).
    virtual void PlaySample(int id, int pan);
    virtual void PlaySample(int id);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    // Nestable; automatic mutes (focus loss, minimising, replay run-ahead) are not stored.
    virtual void Mute(bool autoMute);
    virtual void Unmute(bool autoMute);
    // 0 before the loading thread started, then the share of its tasks done, 1 once handed over.
    virtual double GetLoadingThreadProgress();

    // Images (AppBaseServices.cpp).
    // A display image of the file's pixels; null when the file cannot be loaded.
    DDImage* GetImage(std::string const& path, bool commitBits = true) override;
    // The image shared under (path, variant), letter case ignored; a path
    // starting with '!' names an image the caller makes.
    SharedImageHandle GetSharedImage(
        std::string const& path, std::string const& variant = "", bool* createdFlag = nullptr) override;
    // A message box can be shown once the main window exists.
    bool CanShowPopup() override;
    int GetScreenDotsPerInch() override;
    SoundManager* GetSoundManager() override;

    virtual void SwitchScreenMode(bool wantWindowed, bool is3D, bool force);
    virtual void SwitchScreenMode(bool wantWindowed);
    virtual void SwitchScreenMode();

    // Focus hooks, run when the application becomes active and not minimised, and the opposite.
    virtual void AppGotFocus();
    virtual void AppLostFocus();
    // The developer's keys (AppBaseDebug.cpp): F2 profiler, F3 and Shift+F3
    // the frame-rate and mouse overlay, F8 video statistics and Shift+F8 the 3D
    // switch, F10 single step (Shift: run on, Ctrl: slow motion), F11
    // screenshot and Shift+F11 the image dump, Alt+R the marked constants.
    // True when the key is consumed.
    virtual bool DebugKeyDown(int key);
    // A key press seen by the window procedure; true consumes it.
    virtual bool DebugKeyDownEx(int key, bool ctrl, bool alt);
    // The window was asked to close (the queued close performs the shutdown).
    virtual void CloseRequestAsked();
    // Draws the dirty widgets and presents.
    virtual bool DrawDirtyStuff();
    // Presents what was drawn.
    virtual void Redraw(Rect* clipRect);
    virtual void PreInitHook();
    virtual void DoMainLoop();
    virtual bool UpdateAppStep(bool* updated);
    virtual bool UpdateApp();

    // Display (AppBaseDisplay.cpp).
    // Sets the display up for the window in its physical mode; the display's result code.
    int InitDDInterface();
    // Switches the display's 3D path; with reinit the display is set up again.
    void Set3DAcceleration(bool is3D, bool reinit);
    // The 3D test ran and found no failure (and, recommended, no doubt either).
    // A test the display left for later runs first.
    bool Is3DAccelerationSupported();
    bool Is3DAccelerationRecommended();
    // The same as Is3DAccelerationSupported, but a test left for later stays
    // so (false until it ran): for drawing, which must not load the driver.
    bool Has3DTestPassed();
    // Sets the display up again in software after the renderer failed in a frame.
    void Recover3DFailure();
    // At exit: stores the 3D choice of this run. A 3D path switched on while
    // no choice is stored and the test does not recommend it is kept only when
    // the player says so; frames that could not be begun ask whether to keep
    // 3D at all. Asks once.
    void Confirm3DChoice();
    // A message box without an owner.
    virtual int SystemMsgBox(std::string const& text, std::string const& title, uint32_t flags);
    D3DTestStore* GetTestStore() override;
    bool IsReplayingDemo() override;
    bool IsRecordingDemo() override;
    void SyncDemoString(std::string& text) override;
    void SyncDemoBool(bool& value) override;
    void ReportRendererError(std::string const& text) override;
    // A new display image of the rectangle of the image (of the whole image).
    DDImage* CopyImage(Image* image, Rect const& rect);
    DDImage* CopyImage(Image* image);
    DisplayRequest GetDisplayRequest() override;
    PresentOptions GetPresentOptions() override;
    void SetVSyncBroken() override;
    void SetScreenBounds(Rect const& bounds) override;
    ImageHost* GetImageHost() override;

    // Cursors (Cursors.cpp). Numbers 0 to 12; an image is borrowed, null removes it.
    int GetCursor() const { return m_CursorNum; }
    void SetCursorImage(int cursorNum, Image* image);
    void EnableCustomCursors(bool enabled);

    // Diagnostics (AppBaseDiagnostics.cpp), all written to the data folder.
    // The frame as _screenshots/image<n>.png, n one above the highest there.
    void TakeScreenshot();
    // _dump/imagelist.html: every memory image, largest first, with its
    // memory use, a PNG copy and a JPEG thumbnail.
    void DumpProgramInfo();
    // A message box of the 3D mode, image, sound and texture counts.
    void ShowVideoStats();
    // Product, version, time since start, screen mode and main thread, for
    // crash reports: into the buffer, cut at its capacity, without taking any
    // memory, since the crash handler writes it as the crash happens. The
    // text's length.
    size_t GetGameSEHInfo(char* buffer, size_t capacity);

    // Not virtual.
    // Ends the process through the orderly exit (static objects are destroyed).
    // Every fatal error exits with 1, so scripts and test drivers can tell; a
    // second instance that handed over to the first exits with 0.
    [[noreturn]] void DoExit(int code);
    std::string GetString(std::string const& id, std::string const& defaultText);
    void SetString(std::string const& id, std::u16string const& text);
    // Shows the resource manager's error text; with exit the program ends.
    void ShowResourceError(bool exit);
    // Has the resource manager read "properties\resources.xml"; a failure is
    // shown and ends the program.
    void ParseResourceManifest();
    void ClearUpdateBacklog(bool relaxForASecond);
    void ProcessSafeDeleteList();
    void SetCursor(int cursorNum);
    void CopyToClipboard(std::string const& text);
    // The clipboard's text; a replay gets the text the recording saw.
    std::string GetClipboard();

    // Dialogs by id (AppBaseDialogs.cpp). The dialogs are made by the dialog
    // host the program installs; without one NewDialog and DoDialog give null.
    void SetDialogHost(DialogHost* host) { m_DialogHost = host; }
    virtual DialogBase* NewDialog(int id, bool isModal, std::string const& header, std::string const& lines,
        std::string const& footer, int buttonMode);
    // Replaces any dialog of the id with a new one and shows it.
    virtual DialogBase* DoDialog(int id, bool isModal, std::string const& header, std::string const& lines,
        std::string const& footer, int buttonMode);
    // Kills any dialog of the id first; a dialog without a width becomes half the
    // game area wide, as high as it wants, centred at a fifth of the height.
    virtual void AddDialog(int id, DialogBase* dialog);
    virtual void AddDialog(DialogBase* dialog);
    void AddDialogPtr(DialogBase* dialog);
    virtual DialogBase* GetDialog(int id);
    virtual int GetDialogCount();
    // False when no dialog has the id. The dialog's result is left as it is.
    virtual bool KillDialog(int id, bool removeWidget, bool deleteWidget);
    virtual bool KillDialog(int id);
    // Kills the dialog only while it is the one registered under its id.
    virtual bool KillDialog(DialogBase* dialog);
    virtual void KillDialogPtr(DialogBase* dialog);
    // The id of the replay's dialogs (keys J and L).
    static constexpr int ReplayDialogId = 10000;
    // Hooks run after a modal dialog was added and after one was removed.
    virtual void ModalOpen();
    virtual void ModalClose();

    // Colour conversions between packed 0xAARRGGBB and 0xAALLSSHH.
    uint32_t HSLToRGB(int h, int s, int l);
    uint32_t RGBToHSL(int r, int g, int b);
    void ConvertHSLToRGB(uint32_t const* source, uint32_t* destination, int count);
    void ConvertRGBToHSL(uint32_t const* source, uint32_t* destination, int count);

    // Image host (AppBaseServices.cpp).
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;
    void ReleaseImageTexture(MemoryImage* image) override;
    bool Is3DAccelerated() override;
    DDInterface* GetDisplay() override;
    PixelFormat GetPixelFormat(DDInterface* display) override;
    bool ReadBackTexture(MemoryImage* image, uint32_t* bits) override;
    void SetCleanSharedImages() override;
    void CleanSharedImages();

    // Settings (AppBaseSettings.cpp). A failure is logged by the settings files
    // and otherwise leaves the value alone; a replay answers
    // every read and write from the recording.
    void RegistryWrite(std::string const& valueName, uint32_t type, uint8_t const* data, uint32_t size);
    void RegistryWriteString(std::string const& valueName, std::string const& text);
    void RegistryWriteInteger(std::string const& valueName, int32_t value);
    void RegistryWriteBoolean(std::string const& valueName, bool value);
    // size holds the buffer's size and receives the value's; a value larger
    // than the buffer is not read (false).
    bool RegistryReadKey(std::string const& valueName, uint32_t* type, uint8_t* data, uint32_t* size);
    bool RegistryReadInteger(std::string const& valueName, int32_t* value);
    bool RegistryReadBoolean(std::string const& valueName, bool* value);
    void RegistryEraseValue(std::string const& valueName);

    // Window procedure and input queue (AppBaseInput.cpp).
    // Both windows' messages arrive here; input is queued for the main loop.
    int32_t WindowProc(plat::Message const& message);
    // Handles queued messages (at most one with singleMessage); whether more remain.
    bool ProcessDeferredMessages(bool singleMessage);
    void RehupFocus();
    void ClearKeysDown();

    // Demo recording and replay (AppBaseDemo.cpp).
    bool ReadDemoBuffer(std::string& errorText);
    void WriteDemoBuffer();
    void WriteDemoTimingBlock();
    void RecordScreenMode();
    // Reads the next event's header when needed; whether that event is due now.
    bool PrepareDemoCommand(bool required);
    void ProcessDemo();
    void DemoSyncBuffer(Buffer* buffer);
    void DemoSyncBool(bool* value);
    void DemoSyncString(std::string* text);
    // The highest n of the files prefix + "<n>.dmo"; with deleteOldest and at
    // least maxFiles of them, the lowest-numbered one is deleted.
    int GetLastDemoNumber(int maxFiles, bool deleteOldest);
    // Appends a marker at the current update.
    void AddDemoMarker(std::string const& name);
    // HTTP results pass through the recording as command 17.
    bool IsReplayingHTTP() override;
    bool TakeRecordedHTTPResult(int32_t transferId, int32_t& result, std::string& content) override;
    void RecordHTTPResult(int32_t transferId, int32_t result, std::string const& content) override;
    // Reads a whole file (the pak archive first, then the folders) into the
    // buffer. Unless noDemoSync, the read passes through the recording as command
    // 15, so a replay sees the same file, or the same missing file.
    bool ReadBufferFromFile(std::string const& path, Buffer* buffer, bool noDemoSync);
    // What other parts use to record and replay their own results: the event
    // header at the current update; and, in a replay, the pending event, which
    // must be the long-form command (else the replay stops and false).
    void WriteDemoCommand(bool shortForm, int command);
    bool TakeDemoEvent(int command, DemoEvent& event);

    // Identity and options; the game's constructor sets them.
    uint32_t m_RandSeed = 0;
    std::string m_CompanyName;
    std::string m_FullCompanyName;
    std::string m_ProdName = "Product";
    // The crash-report server as host, optionally ":" and a port; while it is
    // empty no report can be sent. Whether the crash window shows, and whether
    // it may offer to send.
    std::string m_CrashReportHost;
    bool m_CrashShowWindow = true;
    bool m_CrashAllowSubmit = true;
    std::string m_Title = "GameApp";
    std::string m_RegKey;
    std::string m_ChangeDir;
    int32_t m_RelaxUpdateBacklogMs = 0;
    int32_t m_PreferredX = -1;
    int32_t m_PreferredY = -1;
    int32_t m_Width = 640;
    int32_t m_Height = 480;
    int32_t m_ColorDepth = 16;
    double m_MusicVolume = 0.85;
    double m_SfxVolume = 0.85;
    double m_DemoMusicVolume = 0;
    double m_DemoSfxVolume = 0;
    bool m_NoSound = false;
    bool m_WantFModMusic = false;
    bool m_CommandLineParsed = false;
    bool m_EditAcceptsHighChars = true;
    std::unique_ptr<plat::SingleInstance> m_InstanceMutex;
    // When PollNotifications last asked it (0 before the first time).
    uint32_t m_LastNotificationPoll = 0;
    bool m_SingleInstance = true;
    std::string m_NotifyMessageName;
    // Saturation of additive sums on memory images: entry i is min(i, 255).
    std::array<uint8_t, 512> m_AddClampTable{};
    std::unique_ptr<WidgetManager> m_WidgetManager;
    uint64_t m_PrimaryThreadId = 0;
    std::atomic<bool> m_SEHOccurred{ false };
    std::atomic<bool> m_Shutdown{ false };
    bool m_ExitToTop = false;
    bool m_IsWindowed = true;
    bool m_IsPhysWindowed = true;
    bool m_ForceFullscreen = false;
    bool m_ForceWindowed = false;
    bool m_Initialized = false;
    uint32_t m_StartTickCount = 0;
    std::unique_ptr<plat::Window> m_HWnd;
    std::unique_ptr<plat::Window> m_InvisHWnd;
    bool m_IsScreenSaver = false;
    bool m_AllowMonitorPowersave = true;
    std::list<plat::Message> m_DeferredMessages;
    bool m_PopupShown = false;
    bool m_UsePageFlip = true;
    bool m_TabletPC = false;
    // Made by the first MakeWindow; the widgets draw into its screen image.
    std::unique_ptr<DDInterface> m_DDInterface;
    bool m_DrawInVideoMemory = false;
    std::unique_ptr<MusicInterface> m_MusicInterface;
    bool m_SaveRegistryAtExit = false;
    std::string m_ProductVersion;
    std::array<Image*, 13> m_CursorImages{};
    // The system cursor shown instead of own images (set by the movie host), borrowed.
    plat::Cursor* m_OverrideCursor = nullptr;
    std::unique_ptr<plat::Cursor> m_HandCursor;
    // In 3D the own cursor image is shown as a colour cursor of the system.
    std::unique_ptr<plat::Cursor> m_ColorCursor;
    Image* m_ColorCursorImage = nullptr;
    std::unique_ptr<plat::Cursor> m_DraggingCursor;
    // The system's shapes, made when first shown.
    std::array<std::unique_ptr<plat::Cursor>, 9> m_SystemCursors;
    bool m_SysCursorShown = true;
    // Moves the software cursor every 10 ms; Shutdown waits for it.
    std::atomic<bool> m_CursorThreadRunning{ false };
    std::thread m_CursorThread;
    // Whether the display has a software cursor for the thread to move
    // (guarded by m_CursorRestLock): without one the thread rests on
    // m_CursorRest, which a new software cursor and Shutdown wake.
    bool m_SoftwareCursorSet = false;
    std::mutex m_CursorRestLock;
    std::condition_variable m_CursorRest;
    bool m_OpeningURL = false;
    bool m_ShutdownOnURLOpen = false;
    std::string m_OpeningURLName;
    uint32_t m_OpeningURLTick = 0;
    uint32_t m_LastTimerTick = 0;
    uint32_t m_LastTimerResumeTick = 0;
    int32_t m_MuteCount = 0;
    int32_t m_AutoMuteCount = 0;
    bool m_DemoMuted = false;
    bool m_MuteOnLostFocus = true;
    std::set<MemoryImage*> m_MemoryImageSet;
    std::map<std::pair<std::string, std::string>, SharedImageEntry> m_SharedImageMap;
    // A shared image lost its last handle (also set from the loading thread).
    std::atomic<bool> m_CleanSharedImages{ false };
    int32_t m_NonDrawCount = 0;
    int32_t m_FrameTime = 10;
    bool m_IsDrawing = false;
    bool m_LastDrawWasEmpty = false;
    bool m_HasPendingDraw = true;
    double m_PendingUpdatesAcc = 0;
    double m_UpdateFTimeAcc = 0;
    uint32_t m_LastTimeCheck = 0;
    uint32_t m_LastDisplayResetTick = 0;
    uint32_t m_LastUserInputTick = 0;
    // Updates and draws stop while the desktop's screen saver would run.
    bool m_ScreenSaverIdle = false;
    uint32_t m_LastScreenSaverCheckTick = 0;
    // The desktop's settings, read every ten seconds.
    bool m_ScreenSaverSettingsRead = false;
    uint32_t m_LastScreenSaverSettingsTick = 0;
    uint32_t m_ScreenSaverTimeoutMs = 60000;
    bool m_SystemScreenSaverActive = true;
    int32_t m_SleepCount = 0;
    // Read by the cursor thread.
    std::atomic<int32_t> m_DrawCount{ 0 };
    int32_t m_UpdateCount = 0;
    int32_t m_UpdateAppState = 0;
    int32_t m_UpdateAppDepth = 0;
    double m_UpdateMultiplier = 1.0;
    bool m_Paused = false;
    int32_t m_FastForwardToUpdateNum = 0;
    bool m_FastForwardToMarker = false;
    bool m_FastForwardStep = false;
    uint32_t m_LastDrawTick = 0;
    // Read by the cursor thread.
    std::atomic<uint32_t> m_NextDrawTick{ 0 };
    uint32_t m_LastFastForwardDrawTick = 0;
    // Debug single-step: 0 off, 1 do one step, 2 stopped.
    int32_t m_StepMode = 0;
    int32_t m_CursorNum = 0;
    std::unique_ptr<SoundManager> m_SoundManager;
    std::list<std::pair<int32_t, Widget*>> m_SafeDeleteList;
    bool m_MouseIn = false;
    bool m_Running = false;
    bool m_Active = true;
    bool m_Minimized = false;
    bool m_PhysMinimized = false;
    bool m_HasFocus = true;
    int32_t m_DrawTime = 0;
    int32_t m_RedrawCount = 0;
    int32_t m_DirtyUpdateCount = 0;
    int32_t m_DrawCallTime = 0;
    int32_t m_DrawCallCount = 0;
    bool m_ShowFPS = false;
    int32_t m_ShowFPSMode = 0;
    // The statistics overlay's images, made when it is first switched on.
    std::unique_ptr<DebugOverlays> m_DebugOverlays;
    // ScrError.txt was begun in this run.
    bool m_ScreenSaverLogStarted = false;
    int32_t m_ScreenBltTime = 0;
    bool m_AutoStartLoadingThread = true;
    std::atomic<bool> m_LoadingThreadStarted{ false };
    std::atomic<bool> m_LoadingThreadCompleted{ false };
    bool m_LoadingCompletedHandled = false;
    bool m_LoaderPriority = false;
    std::atomic<bool> m_ShutdownRequested{ false };
    // The program's exit status: 1 once a fatal error has ended the game (also
    // one met by the loading thread), 0 for an end the player asked for.
    std::atomic<int> m_ExitStatus{ 0 };
    bool m_CustomCursorsEnabled = false;
    bool m_ForceRedraw = false;
    bool m_LastShutdownWasGraceful = true;
    std::atomic<int32_t> m_NumLoadingThreadTasks{ 0 };
    std::atomic<int32_t> m_CompletedLoadingThreadTasks{ 0 };
    bool m_RecordingDemoBuffer = false;
    bool m_PlayingDemoBuffer = false;
    bool m_ClosedByUser = false;
    std::string m_DemoPrefix = "gameapp";
    std::string m_DemoFileName;
    Buffer m_DemoBuffer;
    int32_t m_DemoLength = 0;
    int32_t m_DemoEventUpdate = 0;
    bool m_DemoNeedHeader = true;
    bool m_DemoShortForm = false;
    int32_t m_DemoCommand = 0;
    // Read by the cursor thread during a replay.
    std::atomic<int32_t> m_LastDemoMouseX{ 0 };
    std::atomic<int32_t> m_LastDemoMouseY{ 0 };
    bool m_DemoLoadingDone = false;
    // The replay met a damaged or diverging stream and stopped reading it.
    bool m_DemoBroken = false;
    std::list<DemoMarker> m_DemoMarkers;
    // What PrepareCrashReport asked for, kept for the crash handler.
    std::string m_CrashReportExtra;
    // The OpenGL driver's version while the display draws through it, else empty.
    std::string m_CrashGLVersion;
    std::vector<std::string> m_CrashExtraFields;
    // The X11 id of the main window, for the report program to hide it.
    std::atomic<uint64_t> m_CrashWindowId{ 0 };
    bool m_DebugKeysEnabled = false;
    bool m_AllowMaximize = false;
    bool m_CtrlDown = false;
    bool m_AltDown = false;
    int32_t m_SyncRefreshRate = 100;
    bool m_VSyncUpdates = false;
    bool m_VSyncBroken = false;
    int32_t m_VSyncBrokenCount = 0;
    uint32_t m_VSyncBrokenTestStartTick = 0;
    int32_t m_VSyncBrokenTestUpdates = 0;
    // The milliseconds the loop held paced frames back since the current vsync test began.
    int64_t m_VSyncBrokenTestHeldMs = 0;
    // The high-resolution count at which the last paced frame was due; 0 before the first.
    int64_t m_LastPacedPresent = 0;
    bool m_WaitForVSync = false;
    bool m_SoftVSyncWait = true;
    bool m_UserChanged3DSetting = false;
    bool m_AutoEnable3D = false;
    bool m_Test3D = false;
    int32_t m_MinVidMemory3D = 6;
    int32_t m_RecommendedVidMemory3D = 14;
    bool m_GrowBufferToAspect = false;
    Rect m_ScreenBounds;
    bool m_AspectModeEnabled = false;
    Ratio m_AspectRatio{ 4, 3 };
    // The open dialogs by id, and in the order they were added.
    std::map<int32_t, DialogBase*> m_Dialogs;
    std::list<DialogBase*> m_DialogList;
    DialogHost* m_DialogHost = nullptr;
    // The replay's open Marker List or Jump To Time dialog; the replay is paused
    // while it is open.
    DialogBase* m_ReplayDialog = nullptr;
    bool m_ReplayWasPaused = false;
    std::map<std::string, std::u16string> m_StringTable;
    std::unique_ptr<ResourceManager> m_ResourceManager;
    // Guards the image set and the shared images against the loading thread
    // until the display exists; then its m_Lock does (ImageLock).
    CriticalSection m_ImageLock;
    std::unique_ptr<D3DTestStore> m_TestStore;
    std::thread m_LoadingThread;
    // The main thread runs above normal priority while the loading thread runs.
    std::unique_ptr<plat::ScopedHighPriority> m_LoaderPriorityBoost;

protected:
    static std::string PlaceInAppDataFolder(std::string const& fileName);
    // Writes the application's fields into a crash record; runs inside the
    // crash handler, so it only reads memory.
    static void WriteCrashFields(int file, void* context);
    // The text after the program's name on a command line; false when the name
    // opens a quote it never closes.
    static bool ArgumentsOf(std::string const& line, std::string& arguments);
    // The replay stops at a damaged or diverging demo with a message.
    void StopDemo(std::string const& reason);
    void RecordMessage(plat::Message const& message);
    void ApplyDemoEvent(DemoEvent const& event);
    void ProcessDeferredMessage(plat::Message const& message);
    void HandleReplayCharacter(char character);
    void OpenReplayDialog(char key);
    void EndReplayDialog();
    // Removes and deletes every open dialog, and whatever waits for deletion.
    void RemoveAllDialogs();

    // The statistics overlay: the painters run before the widgets draw, the
    // images are drawn after them (AppBaseDebug.cpp).
    DebugOverlays& Overlays();
    void PaintOverlays();
    void DrawOverlays();

    void UpdateFTimeAcc();
    // Updates follow the display's refresh: every present is taken to wait for it.
    bool IsVSyncPaced() const;
    void CheckVSyncBroken(uint32_t now);
    // After a vsync-paced present: sleeps out what is left of the refresh period.
    void HoldToRefreshPeriod();
    void RunOwedUpdates(float fraction, bool countNonDraws);
    // The idle check of the draw: sets or clears m_ScreenSaverIdle.
    void CheckScreenSaver(uint32_t now);
    void StartLoadingThread();
    void WaitForLoadingThread();
    bool CreateMainWindow(bool windowed);
    // The display part of MakeWindow; false when it switched the mode itself
    // (and the caller has nothing left to do).
    bool AttachDisplay();
    // The display cannot be set up at all: the player is told why, and the game ends.
    [[noreturn]] void FailDisplay(int result);
    // After a 3D test that took no stored results, the stored "Is3D" is erased.
    void Forget3DChoiceAfterFreshTest();
    // The display's lock once there is a display, so images, shared images and
    // surfaces are serialised by one lock.
    CriticalSection& ImageLock();
    void MakeBuiltInCursors();
    void StartCursorThread();
    void CursorThreadProc();
    // Tells the cursor thread whether the display has a software cursor now.
    void NoteSoftwareCursor(bool set);
    // Wakes a resting cursor thread to see m_Shutdown.
    void WakeCursorThread();
    // The cursor thread's rest: returns once there is a software cursor to
    // move (true) or the program ends (false).
    bool AwaitSoftwareCursor();
    void PollNotifications();
    bool ScreenSaverFilter(plat::Message const& message, int32_t* result);

    // The screen saver's mouse tracking.
    bool m_ScreenSaverClosing = false;
    bool m_ScreenSaverStarted = false;
    int32_t m_ScreenSaverMouseX = 0;
    int32_t m_ScreenSaverMouseY = 0;
    int32_t m_ScreenSaverMoveCount = 0;
};

}
