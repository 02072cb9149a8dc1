#include "game/core/app/Application.h"

#include <cstdio>

#include <loki/Singleton.h>

#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/sound/SoundManager.h"
#include "engine/support/PathHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/AppState.h"
#include "game/core/app/Branch.h"
#include "game/core/app/DataFileCheck.h"
#include "game/core/data/IniFile.h"
#include "game/core/data/LoadingImages.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/sprites/Image.h"
#include "game/core/text/StringTable.h"
#include "platform/FileSystem.h"
#include "platform/ShellFolders.h"
#include "platform/Window.h"

namespace kelvo {

namespace {

    // Relative to the folder that is current when the program starts.
    char const kGameIni[] = "game.ini";

    // The submission key of the high-score entry: a decimal 0 to 255, else -1
    // (logged: without a key the game offers no online tables).
    int32_t ReadHighscoreKey(Engine::XMLElement const& highscore)
    {
        auto const key = highscore.m_Attributes.find("key");
        if (key != highscore.m_Attributes.end()) {
            std::string const& text = key->second;
            bool const digits
                = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
            if (digits && std::stoi(text) <= 255)
                return std::stoi(text);
        }
        std::printf("The high-score entry has no key from 0 to 255: no online records\n");
        return -1;
    }

    // The music tracks of the game, registered once loading is done.
    char const* const kMusic[] = {
        "music\\mainmenu.ogg",
        "music\\music1day.ogg",
        "music\\music1night.ogg",
        "music\\music2day.ogg",
        "music\\music2night.ogg",
        "music\\bonus.ogg",
    };

    // The application's cursors by engine cursor number, in the order they are set.
    struct CursorImage {
        int m_Number;
        char const* m_Image;
    };
    CursorImage const kCursors[] = {
        { 0, "IMAGE_GUI_CURSOR_NORMAL" },
        { 3, "IMAGE_GUI_CURSOR_TEXT" },
        { 2, "IMAGE_GUI_CURSOR_DRAG" },
        { 1, "IMAGE_GUI_CURSOR_HAND" },
    };

    // The engine's debug key that toggles the frame-rate display.
    int const kFrameRateKey = 0x72; // F3

    // The window descriptions of gui.xml and mainmenu.xml, with label fonts from the
    // application's resources.
    void ReadWindowProperties(CXmlDataReader& reader, CApplication* application)
    {
        Engine::ResourceManager* resources = application ? application->m_ResourceManager.get() : nullptr;
        ReadWindowDescs(CWindowDescList::Instance(), reader,
            [resources](std::string const& id) { return resources ? resources->GetFont(id) : nullptr; });
    }

    PropertyHooks GameProperties()
    {
        PropertyHooks hooks;
        hooks[static_cast<size_t>(PropertyTables::Windows)] = { &DeclareWindowSchema, &ReadWindowProperties };
        return hooks;
    }

    // The saved types of the game core, each declaring its table for the save
    // reader and its element for the writer. Registration is an explicit call:
    // a registering static object in a library would be left out by the linker.
    void RegisterSaveTypes()
    {
        CImage::RegisterSaveType();
    }

}

CApplication& CApplication::Instance()
{
    return Loki::SingletonHolder<CApplication>::Instance();
}

CApplication::CApplication()
    : m_StateController(this)
    , m_Properties(this, GameProperties())
{
    RegisterSaveTypes();

    m_ProdName = GetProductName();
    m_CompanyName = kCompanyName;
    m_FullCompanyName = kCompanyName;
    m_ProductVersion = "2.0";
    m_Title = m_ProdName + m_ProductVersion.substr(1);
    m_RegKey = "Halvane Studio\\Floeward 2";
    // The game runs in its data folder, not in the folder of the program file
    // (which lies in the build); "-changedir" still names another.
    m_ChangeDir = plat::GetCurrentDirectory();

    m_Width = 1024;
    m_Height = 768;
    m_AutoEnable3D = true;
    m_ColorDepth = 16;
    m_SingleInstance = true;
    m_VSyncUpdates = true;
    m_ForceWindowed = false;
    // A desktop no larger than the game can only show it full screen; a desktop
    // that reports no size (headless) forces nothing.
    int desktopWidth = 0;
    int desktopHeight = 0;
    plat::GetDesktopSize(desktopWidth, desktopHeight);
    if (desktopWidth > 0 && desktopHeight > 0 && (desktopWidth <= 1024 || desktopHeight <= 768))
        m_ForceFullscreen = true;

    // The loading screen's pictures are known before any resource is loaded.
    LoadLoadingImages();

    CIniFile ini;
    ini.Load(kGameIni);
    m_CheatsEnabled = ini.GetInt("debug", "cheats", 0) != 0;
    m_LogEnabled = ini.GetInt("debug", "log", 0) != 0;
    if (ini.GetInt("debug", "no_check", 0) == 0) {
        DataCheckResult const check = CheckDataFiles("xml.sig", "properties");
        if (!check.m_Passed) {
            std::printf("%s (%s)\n", DataCheckResult::kMessage, check.m_FailedFile.c_str());
            std::fflush(stdout);
            MsgBox(std::string(DataCheckResult::kMessage), std::string(DataCheckResult::kCaption), 0);
            m_ExitStatus = 1;
            Engine::AppBase::Shutdown();
        }
    }

    CBranch const branch("branch/branch.xml");
    if (Engine::XMLElement const* highscore = branch.FindButton("highscore")) {
        auto const url = highscore->m_Attributes.find("url");
        if (url != highscore->m_Attributes.end())
            m_HighscoreUrl = url->second;
        m_HighscoreKey = ReadHighscoreKey(*highscore);
    }
    std::printf("%s", m_HighscoreUrl.c_str());
    std::fflush(stdout);
}

CApplication::~CApplication()
{
    if (m_ResourceManager)
        m_ResourceManager->DeleteResources("");
}

void CApplication::InitHook()
{
    // The saves are the user's own: the folder is private to the user.
    plat::MakePrivateFolders(Engine::GetAppDataFolder() + "saves");

    // game.ini again, now from the program's own folder.
    CIniFile ini;
    ini.Load(kGameIni);
    if (ini.GetInt("debug", "fps", 0) != 0) {
        m_DebugKeysEnabled = true;
        DebugKeyDown(kFrameRateKey);
        m_DebugKeysEnabled = false;
    }

    m_WidgetManager->m_App = this;
    ParseResourceManifest();
    if (!m_ResourceManager->LoadResources("Init")) {
        m_ShutdownRequested = true;
        ShowResourceError(true);
        Engine::AppBase::Shutdown();
        return;
    }
    m_NumLoadingThreadTasks
        = m_ResourceManager->GetNumResources("MainMenu") + m_ResourceManager->GetNumResources("General");

    for (auto const& hook : m_Wiring.m_StartupHooks)
        hook(*this);

    m_WidgetManager->AddWidget(&m_StateController);
    if (m_Wiring.m_LoadingState)
        m_StateController.SetNextState(m_Wiring.m_LoadingState());
    // Full volume while loading; the stored volume is applied once loading is done.
    if (m_MusicInterface)
        m_MusicInterface->SetVolume(1.0);
    m_StateController.Update();
}

void CApplication::LoadingThreadProc()
{
    if (LoadGroupInBackground("MainMenu"))
        LoadGroupInBackground("General");
}

bool CApplication::LoadGroupInBackground(std::string const& group)
{
    m_ResourceManager->StartLoadResources(group);
    while (m_ResourceManager->LoadNextResource()) {
        ++m_CompletedLoadingThreadTasks;
        if (m_Shutdown)
            return false;
        m_LoadingProgressed = true;
    }
    if (m_ResourceManager->HadError()) {
        ShowResourceError(false);
        m_ExitStatus = 1;
        m_ShutdownRequested = true;
        Engine::AppBase::Shutdown();
        return false;
    }
    return true;
}

void CApplication::LoadingThreadCompleted()
{
    if (m_MusicInterface) {
        for (int id = 0; id < static_cast<int>(std::size(kMusic)); ++id)
            m_MusicInterface->LoadMusic(id, kMusic[id]);
    }
    for (CursorImage const& cursor : kCursors)
        SetCursorImage(cursor.m_Number, m_ResourceManager->GetImage(cursor.m_Image).GetImage());
    SetMusicVolume(m_MusicVolume);
    SetSfxVolume(m_SfxVolume);

    m_Properties.LoadAll();

    if (CAppState* menu = MakeState(STATE_MAIN_MENU)) {
        CAppState* loading = GetCurrentState();
        if (loading && m_Wiring.m_LoadingHandOver)
            m_Wiring.m_LoadingHandOver(*loading, *menu);
        m_StateController.SetNextState(menu);
    }
    SetCursor(0);
    if (!m_ShutdownRequested)
        m_ResourceManager->DeleteResources("Init");
}

void CApplication::SetWiring(CGameWiring wiring)
{
    m_Wiring = std::move(wiring);
    for (auto const& [group, hooks] : m_Wiring.m_PropertyHooks)
        m_Properties.SetHooks(group, hooks);
}

void CApplication::Shutdown()
{
    if (!m_ShutdownLocked)
        Engine::AppBase::Shutdown();
}

int32_t CApplication::GetSoundId(std::string const& id)
{
    return m_ResourceManager ? m_ResourceManager->GetSound(id) : -1;
}

void CApplication::PlaySound(std::string const& id)
{
    PlaySample(GetSoundId(id));
}

void CApplication::MinimizeWindow()
{
    if (m_HWnd)
        m_HWnd->Minimize();
}

}
