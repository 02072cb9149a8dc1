/*
 * Brings the application object up to its defaults, takes it apart again, and holds the neutral
 * versions of hooks the game may override. The constructor publishes the object as gAppBase and as
 * the default image and HTTP transfer host; the destructor waits for the loading thread, then
 * releases the parts in a fixed order and withdraws those pointers. In between, dialog buttons
 * become plain button reports, texts are kept by id, and widgets are queued for deletion with the
 * update depth they belong to.
 */
#include "engine/app/AppBase.h"

#include "engine/app/DebugOverlays.h"
#include "engine/app/DialogBase.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/imagefile/Jpeg2000Reader.h"
#include "engine/graphics/rows/AddClampTable.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundManager.h"
#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/CrashHandler.h"
#include "platform/Cursor.h"
#include "platform/FontRasterizer.h"
#include "platform/ShellCommandLine.h"
#include "platform/SingleInstance.h"
#include "platform/Thread.h"
#include "platform/Window.h"

namespace Engine {

AppBase* gAppBase = nullptr;

namespace {
    // Dialog 5's positive button reports as 2005 and its negative one as 3005. Dialog 1005's
    // positive button would be 3005 too, so ids exactly 1000 apart clash.
    constexpr int PositiveDialogButton = 1000;
    constexpr int NegativeDialogButton = 1001;
    constexpr int PositiveButtonIdBase = 2000;
    constexpr int NegativeButtonIdBase = 3000;
}

AppBase::AppBase()
{
    gAppBase = this;
    // Pictures in JPEG 2000 load from now until Shutdown.
    ImageLib::LoadJpeg2000Codec();
    // The system fonts (the overlays', the standard controls', the manifest's)
    // find their faces through fontconfig, whose configuration is read while
    // the start goes on.
    plat::FontRasterizer::PrepareInBackground();

    std::string executable = plat::GetExecutablePath();
    // A virtual call made during construction reaches AppBase's own version, even where the game
    // overrides it.
    m_ProductVersion = GetProductVersion(executable);
    m_ChangeDir = RemoveTrailingSlash(GetFileDir(executable));

    m_StartTickCount = plat::GetTickCount();
    m_LastDrawTick = plat::GetTickCount();
    m_NextDrawTick = m_LastDrawTick;
    m_AddClampTable = gAddClampTable;
    // Fallback texts: a later SetString with the same id replaces them.
    SetString("DIALOG_BUTTON_OK", u"OK");
    SetString("DIALOG_BUTTON_CANCEL", u"CANCEL");
    SetString("UPDATE_CHECK_TITLE", u"Update Check");
    SetString("UPDATE_CHECK_BODY", u"Checking if there are any updates available for this product ...");
    SetString("UP_TO_DATE_TITLE", u"Up to Date");
    SetString("UP_TO_DATE_BODY", u"There are no updates available for this product at this time.");
    SetString("NEW_VERSION_TITLE", u"New Version");
    SetString("NEW_VERSION_BODY",
        u"There is an update available for this product.  Would you like to visit the web site to download it?");

    // Derived once, here: "gameapp" gives "gameapp.dmo". Changing m_DemoPrefix afterwards does not
    // change this name.
    m_DemoFileName = m_DemoPrefix + ".dmo";
    m_WidgetManager = std::make_unique<WidgetManager>(this);
    m_ResourceManager = std::make_unique<ResourceManager>(this);
    ImageHost::SetDefault(this);
    HTTPTransferHost::SetDefault(this);
    // The last step: the crash handler may now write the application's fields.
    plat::SetCrashFieldWriter(&AppBase::WriteCrashFields, this);
}

AppBase::~AppBase()
{
    // The derived part is already gone, so virtual calls from here on run AppBase's versions, not
    // the game's overrides.
    Shutdown();
    // The loading thread uses the widgets, images, sound and music deleted below:
    // it must have ended first.
    WaitForLoadingThread();
    // This may ask the player a question, so it comes before the windows and the display are
    // released.
    Confirm3DChoice();
    RemoveAllDialogs();

    if (m_InvisHWnd)
        m_InvisHWnd->SetUserData(nullptr);
    m_InvisHWnd.reset();
    m_WidgetManager.reset();
    m_ResourceManager.reset();
    {
        // ImageLock is the display's own lock while there is a display, so this block must end,
        // and unlock, before m_DDInterface is reset.
        ScopedLock lock(ImageLock());
        // The map holds plain pointers, so clearing it alone would leak the images.
        for (auto& [key, entry] : m_SharedImageMap)
            delete entry.m_Image;
        m_SharedImageMap.clear();
    }
    m_DebugOverlays.reset();
    m_DDInterface.reset();
    m_MusicInterface.reset();
    m_SoundManager.reset();
    if (m_HWnd)
        m_HWnd->SetUserData(nullptr);
    m_HWnd.reset();

    // Cleared only after the parts are gone, so their destructors can still reach the application
    // through it.
    gAppBase = nullptr;
    plat::SetCrashFieldWriter(nullptr, nullptr);
    // Another host installed in the meantime is left in place.
    if (ImageHost::GetDefault() == this)
        ImageHost::SetDefault(nullptr);
    if (HTTPTransferHost::GetDefault() == this)
        HTTPTransferHost::SetDefault(nullptr);
    WriteDemoBuffer();
    m_InstanceMutex.reset();
}

void AppBase::ButtonPress(int id, int clickCount)
{
    // The click count is dropped, so an override of the one-argument form receives these presses
    // too.
    ButtonPress(id);
}

void AppBase::ButtonPress(int id)
{
}

void AppBase::ButtonRelease(int id)
{
}

void AppBase::ButtonDownTick(int id)
{
}

void AppBase::ButtonMouseEnter(int id)
{
}

void AppBase::ButtonMouseLeave(int id)
{
}

void AppBase::ButtonMouseMove(int id, int x, int y)
{
}

void AppBase::DialogButtonPress(int dialogId, int buttonId)
{
    if (buttonId == PositiveDialogButton)
        ButtonPress(dialogId + PositiveButtonIdBase);
    else if (buttonId == NegativeDialogButton)
        ButtonPress(dialogId + NegativeButtonIdBase);
}

void AppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    if (buttonId == PositiveDialogButton)
        ButtonRelease(dialogId + PositiveButtonIdBase);
    else if (buttonId == NegativeDialogButton)
        ButtonRelease(dialogId + NegativeButtonIdBase);
}

void AppBase::LoadingThreadCompleted()
{
}

void AppBase::InitHook()
{
}

void AppBase::ShutdownHook()
{
}

void AppBase::PostLoopHook()
{
}

void AppBase::LoadingThreadProc()
{
}

void AppBase::PreDisplayHook()
{
}

void AppBase::PreDDInterfaceInitHook()
{
}

void AppBase::PostDDInterfaceInitHook()
{
}

bool AppBase::ChangeDirHook(std::string const& folder)
{
    return false;
}

void AppBase::PreInitHook()
{
}

void AppBase::AppGotFocus()
{
}

void AppBase::AppLostFocus()
{
}

bool AppBase::DebugKeyDownEx(int key, bool ctrl, bool alt)
{
    return false;
}

void AppBase::CloseRequestAsked()
{
}

std::string AppBase::GetString(std::string const& id, std::string const& defaultText)
{
    auto found = m_StringTable.find(id);
    // An id stored with an empty text gives that empty text, not the default.
    return found == m_StringTable.end() ? defaultText : WideToNarrow(found->second);
}

void AppBase::SetString(std::string const& id, std::u16string const& text)
{
    m_StringTable[id] = text;
}

double AppBase::GetLoadingThreadProgress()
{
    if (m_LoadingCompletedHandled)
        return 1.0;
    // Read once, so the zero test and the division use the same value while the loading thread
    // runs.
    int32_t total = m_NumLoadingThreadTasks;
    if (!m_LoadingThreadStarted || total == 0)
        return 0.0;
    // 30 of 120 tasks give 0.25; 125 of 120 are held at 1.0.
    return std::min(1.0, static_cast<double>(m_CompletedLoadingThreadTasks) / total);
}

void AppBase::SafeDeleteWidget(Widget* widget)
{
    // With the update depth at 3 and a dialog waited for at depth 1, the entry gets depth 1; a
    // negative wait depth leaves it at 3. Duplicates are not looked for, so a widget must be
    // handed over once.
    int32_t depth = m_UpdateAppDepth;
    // A dialog whose result is being waited for lives until the step that
    // entered the wait goes on, so the wait never reads a deleted dialog.
    if (auto* dialog = dynamic_cast<DialogBase*>(widget); dialog && dialog->GetWaitDepth() >= 0)
        depth = std::min(depth, dialog->GetWaitDepth());
    m_SafeDeleteList.emplace_back(depth, widget);
}

void AppBase::SetCursor(int cursorNum)
{
    // Stored first, because EnforceCursor shows whatever number is current.
    m_CursorNum = cursorNum;
    EnforceCursor();
}

}
