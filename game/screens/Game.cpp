/*
 * Runs one game around a current screen and a waiting one. A request for a screen is just noted;
 * UpdateF builds the screen when the transition is idle, and SwitchScreen installs it once the
 * group "Game" is loaded. Update and UpdateF both serve waiting requests and then pass time to the
 * current screen, while input goes through TakesInput. The loading thread shares two atomic flags
 * and m_GameLoaded with the main thread. Saving writes the player data and a reference to the
 * screen, from which Load rebuilds it.
 */
#include "game/screens/Game.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/widgets/WidgetManager.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/core/app/Application.h"
#include "game/core/app/ScreenTransition.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"
#include "game/screens/Play.h"
#include "platform/Clock.h"

namespace kelvo {

std::atomic<bool> g_StopGameLoader{ false };
std::atomic<bool> g_GameLoaderRunning{ false };

CGame::ScreenMakers CGame::s_Screens;

namespace {

    char const kGame[] = "game";
    // The columns of the saved row, in the order in which Save writes and Load reads them.
    char const* const kColumns[] = { "player", "state" };

    char const kMapGroup[] = "Map";
    char const kGameGroup[] = "Game";
    char const kMainMenuGroup[] = "MainMenu";

    // The milliseconds of a 10 ms step's fraction.
    constexpr float kStepMilliseconds = 0.01f * 1000.0f;

    void WaitWhileLoaderRuns()
    {
        while (g_GameLoaderRunning)
            plat::Sleep(10);
    }

}

void StopGameLoader()
{
    g_StopGameLoader = true;
    WaitWhileLoaderRuns();
}

CGame::CGame(bool continueGame)
    : m_App(&CApplication::Instance())
    , m_Continue(continueGame)
{
    if (m_App->m_ResourceManager)
        m_App->m_ResourceManager->LoadResources(kMapGroup);
    CPlayerInfo::Instance().Reset();
    if (!continueGame) {
        if (CProfile* profile = CPlayerInfo::GetProfile())
            profile->StartNewGame();
    }
}

// The order matters: the game is saved while its screen still exists, because the row refers to
// it, and the loader is stopped before the group "Game" is deleted, because the thread may still
// be loading into it. StopLoader also joins the thread; destroying a joinable std::thread would
// end the program.
CGame::~CGame()
{
    if (CPlay* play = CPlay::OfRunningLevel())
        level_effects::Clear(play->m_Effects);
    CProfileManager& profiles = CProfileManager::Instance();
    if (m_State && m_State->CanSaveGame())
        profiles.SaveCurrentGame(*this);
    profiles.Save();
    CRecordTable::Instance().Save();
    DropState();
    m_NextState.reset();
    if (m_App->m_ResourceManager)
        m_App->m_ResourceManager->DeleteResources(kMapGroup);
    StopLoader();
    if (m_App->m_ResourceManager)
        m_App->m_ResourceManager->DeleteResources(kGameGroup);
}

// Just notes the request; a second one before it is served replaces the kind. While it is pending,
// Update leaves out UpdateState.
void CGame::RequestScreen(int32_t kind)
{
    m_RequestedScreen = kind;
    m_ScreenRequested = true;
}

void CGame::RequestMainMenu()
{
    m_ToMainMenu = true;
}

void CGame::SetNextState(CGameState* state)
{
    m_NextState.reset(state);
}

CGameState* CGame::MakeScreen(int32_t kind)
{
    switch (kind) {
    case SCREEN_MAP:
    case SCREEN_MAP_AGAIN: return s_Screens.m_Map ? s_Screens.m_Map(this, false) : nullptr;
    case SCREEN_PLAY: return s_Screens.m_Play ? s_Screens.m_Play(this, false) : nullptr;
    default: return nullptr;
    }
}

void CGame::AddedToManager(Engine::WidgetManager* manager)
{
    CAppState::AddedToManager(manager);
    manager->BringToBack(this);
    if (!m_Continue && CCampaign::GetLevelCount() == 0) {
        // A campaign without levels has nothing to play.
        std::printf("A new game cannot start: the campaign has no levels\n");
        RequestMainMenu();
        return;
    }
    // If loading installs a screen, nothing more is needed; if it leaves none, the continued game
    // opens a new map below.
    if (m_Continue)
        CProfileManager::Instance().LoadCurrentGame(*this);
    if (m_State)
        return;
    CProfile* profile = CPlayerInfo::GetProfile();
    if (!m_Continue && profile && profile->m_ShowTutorial) {
        profile->m_TutorialPending = true;
        // The tutorial's play screen starts at once, so the group is loaded here on the calling
        // thread; m_GameLoaded then keeps StartLoader from starting a thread.
        if (m_App->m_ResourceManager)
            m_App->m_ResourceManager->LoadResources(kGameGroup);
        m_GameLoaded = true;
        m_State.reset(s_Screens.m_Play ? s_Screens.m_Play(this, true) : nullptr);
        if (m_State)
            m_State->Start();
        return;
    }
    if (profile)
        profile->m_TutorialPending = false;
    StartNewMap();
}

void CGame::StartNewMap()
{
    m_State.reset(s_Screens.m_Map ? s_Screens.m_Map(this, true) : nullptr);
    if (m_State)
        m_State->Start();
}

void CGame::RemovedFromManager(Engine::WidgetManager* manager)
{
    CAppState::RemovedFromManager(manager);
}

void CGame::StartLoader()
{
    // A thread that has ended is joined at once.
    if (m_Loader.joinable() && !g_GameLoaderRunning)
        m_Loader.join();
    if (m_GameLoaded || g_GameLoaderRunning)
        return;
    // Raised before the thread exists, so that a wait or a second start in the short time before
    // LoaderProc begins already counts it as running.
    g_GameLoaderRunning = true;
    m_Loader = std::thread([this] { LoaderProc(); });
}

void CGame::LoaderProc()
{
    g_GameLoaderRunning = true;
    Engine::ResourceManager* resources = m_App->m_ResourceManager.get();
    if (resources) {
        resources->StartLoadResources(kGameGroup);
        // The stop flag is tested before each resource, so a stop takes effect after the one in
        // hand is finished.
        while (!g_StopGameLoader && resources->LoadNextResource()) { }
    }
    g_StopGameLoader = false;
    m_GameLoaded = true;
    g_GameLoaderRunning = false;
}

void CGame::StopLoader()
{
    g_StopGameLoader = true;
    WaitWhileLoaderRuns();
    if (m_Loader.joinable())
        m_Loader.join();
    // Lowered here as well because, with no thread running, LoaderProc does not clear it, and the
    // next loader would stop before its first resource.
    g_StopGameLoader = false;
}

void CGame::ServeMainMenuRequest()
{
    if (!m_ToMainMenu)
        return;
    if (m_App->m_ResourceManager)
        m_App->m_ResourceManager->LoadResources(kMainMenuGroup);
    m_App->StartSlowEffect();
    m_App->RequestState(CApplication::STATE_MAIN_MENU);
    m_ToMainMenu = false;
}

void CGame::DropState()
{
    if (!m_State)
        return;
    m_State->Leave();
    m_State.reset();
}

// A screen waits in m_NextState until the group is loaded, and the old one keeps getting updates
// meanwhile. The old screen gets Leave and is deleted before the new one gets Start; the move
// empties m_NextState, which opens the input again.
void CGame::SwitchScreen()
{
    if (!m_NextState || !m_GameLoaded)
        return;
    DropState();
    m_State = std::move(m_NextState);
    m_State->Start();
}

void CGame::Update()
{
    StartLoader();
    ServeMainMenuRequest();
    // Switching comes before the update, so a screen installed now can get its UpdateState in the
    // same pass.
    SwitchScreen();
    CAppState::Update();
    if (!IsPaused() && m_State && !m_ScreenRequested)
        m_State->UpdateState();
    // Served after UpdateState has returned, since it deletes the screen whose method may have
    // raised the flag.
    ServeCampaignEnd();
    MarkDirty();
}

void CGame::ServeCampaignEnd()
{
    if (!m_CampaignFinished)
        return;
    m_CampaignFinished = false;
    // The map needs no "Game": it replaces the play screen at once.
    m_NextState.reset();
    DropState();
    m_State.reset(s_Screens.m_Map ? s_Screens.m_Map(this, false) : nullptr);
    if (m_State)
        m_State->Start();
    if (m_App->m_ResourceManager)
        m_App->m_ResourceManager->LoadResources(kMainMenuGroup);
    // Changing the application state deletes this game state later, when the
    // state controller switches.
    m_App->ChangeState(m_App->MakeState(CApplication::STATE_MAIN_MENU));
}

void CGame::UpdateF(float fraction)
{
    CScreenTransition* transition = m_App->m_SlowEffect;
    if (m_ScreenRequested && transition && transition->IsIdle()) {
        // A play screen waits for the group "Game" as it is made.
        StartLoader();
        // A missing maker or unknown kind gives null here: the request is dropped, and a screen
        // already waiting is deleted too.
        SetNextState(MakeScreen(m_RequestedScreen));
        m_ScreenRequested = false;
        transition->StartMelt();
    }
    ServeMainMenuRequest();
    SwitchScreen();
    CAppState::UpdateF(fraction);
    if (IsPaused() || !m_State)
        return;
    // A fraction of 0.5 gives 0.5 * 10 = 5 milliseconds.
    float const elapsed = fraction * kStepMilliseconds;
    try {
        m_State->Update(elapsed);
    } catch (std::exception const& error) {
        m_App->MsgBox(error.what(), "Error!", 0);
        WriteElementOffsetsFile();
        m_App->Shutdown();
    }
}

void CGame::Draw(Engine::Graphics* g)
{
    g->SetColor(Engine::Color(0, 0, 0));
    g->FillRect(0, 0, m_Width, m_Height);
    if (m_State)
        m_State->Draw(g);
}

// A waiting screen blocks input too, so that no click reaches a screen that is about to be
// replaced.
bool CGame::TakesInput() const
{
    return !IsPaused() && m_State && !m_NextState;
}

void CGame::KeyDown(int keyCode)
{
    if (TakesInput())
        m_State->OnKeyDown(keyCode);
}

void CGame::MouseMove(int x, int y)
{
    if (TakesInput())
        m_State->OnMouseMove(x, y);
}

void CGame::MouseDownClicks(int x, int y, int clickCount)
{
    if (TakesInput())
        m_State->OnMouseDown(x, y, clickCount);
}

void CGame::MouseUpClicks(int x, int y, int clickCount)
{
    if (TakesInput())
        m_State->OnMouseUp(x, y, clickCount);
}

void CGame::MouseDrag(int x, int y)
{
    if (TakesInput())
        m_State->OnMouseDrag(x, y);
}

void CGame::MouseWheel(int delta)
{
    if (TakesInput())
        m_State->OnMouseWheel(delta);
}

void CGame::ButtonRelease(int id)
{
    if (TakesInput())
        m_State->OnButton(id);
}

void CGame::OnAppActivated()
{
    if (!m_State)
        return;
    m_State->SetPaused(false);
    m_State->OnAppActivated();
}

void CGame::OnAppDeactivated()
{
    if (!m_State)
        return;
    m_State->OnAppDeactivated();
    m_State->SetPaused(true);
}

// Without an open writer nothing is written and the result is 0. The player data goes first,
// because its row number is stored in this row; without a screen the reference stays empty.
int32_t CGame::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    int32_t const playerRow = CPlayerInfo::Instance().Save();
    std::string state;
    if (m_State)
        save::FormatObjectReference(state, *m_State);
    return save::g_Writer->WriteRow(kGame, playerRow, state);
}

void CGame::Load(int32_t row)
{
    DropState();
    // Both groups are loaded on the calling thread, so they are there before the screen is rebuilt
    // and no loader has to be started afterwards.
    if (m_App->m_ResourceManager) {
        m_App->m_ResourceManager->LoadResources(kMapGroup);
        m_App->m_ResourceManager->LoadResources(kGameGroup);
    }
    m_GameLoaded = true;
    int32_t playerRow = 0;
    std::string state;
    // With 3 saved rows, 0 to 2 are accepted; any other row leaves the player data unread and the
    // reference empty.
    if (save::g_Reader && save::g_Reader->IsLoaded() && row >= 0 && row < save::g_Reader->GetRowCount(kGame)) {
        save::g_Reader->GetRow(kGame, row, playerRow, state);
        CPlayerInfo::Instance().Load(playerRow);
    }
    std::unique_ptr<save::CSaveObject> object;
    save::LoadObjectReference(state, object);
    auto* screen = dynamic_cast<CGameState*>(object.get());
    auto* play = dynamic_cast<CPlay*>(screen);
    if (!screen || (play && !play->m_Level.m_LevelInfo)) {
        // A damaged save must not leave the game without a screen.
        std::printf("The saved game has no screen to continue on (\"%s\"): a new map opens\n", state.c_str());
        StartNewMap();
        return;
    }
    // Ownership moves from the pointer to the base object to m_State; without the release both
    // would delete the screen. m_Game must be set before Activate, since it is null while the save
    // rebuilds the screen.
    object.release();
    m_State.reset(screen);
    m_State->m_Game = this;
    m_State->Activate();
}

void CGame::RegisterSaveType()
{
    // The game's row is no screen of the factory: it has no type of its own.
    save::RegisterType(
        -1, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kGame, kColumns); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kGame, kColumns); });
}

}
