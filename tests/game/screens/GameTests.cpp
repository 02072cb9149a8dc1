// The game state: its first screen, the swaps behind the freeze overlay, the
// pause count, the loading thread and the save of the running game, with test
// screens that record what reaches them.
#include "game/screens/Game.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/support/PathHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/Pearl.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/app/Application.h"
#include "game/core/app/ScreenTransition.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveFile.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "platform/Clock.h"
#include "platform/ShellFolders.h"
#include "tests/support/UserFolders.h"

using kelvo::CGame;
using kelvo::CGameState;

namespace {

std::vector<std::string> g_Log;
char const* const kTestColumns[] = { "number" };

// A screen that logs what reaches it, named "map" or "play"; saved with the
// one number it holds.
class CTestScreen : public CGameState {
public:
    static constexpr int32_t kTypeId = 2;

    CTestScreen(CGame* owner, std::string name)
        : CGameState(owner)
        , m_Name(std::move(name))
    {
    }
    ~CTestScreen() override { Note("deleted"); }

    void Start() override { Note("Start"); }
    void Activate() override { Note("Activate"); }
    void Leave() override { Note("Leave"); }
    void UpdateState() override { Note("UpdateState"); }
    void Update(float elapsed) override { Note("Update " + std::to_string(static_cast<int>(elapsed))); }
    void Draw(Engine::Graphics*) override { Note("Draw"); }
    void OnKeyDown(int keyCode) override { Note("key " + std::to_string(keyCode)); }
    void OnMouseDown(int x, int y, int clickCount) override { Note("down " + std::to_string(clickCount)); }
    void OnButton(int id) override { Note("button " + std::to_string(id)); }
    bool CanSaveGame() override { return m_CanSave; }

    int32_t Save() override { return kelvo::save::g_Writer->WriteRow("test_screen", m_Number); }
    void Load(int32_t row) override
    {
        m_Name = "saved";
        kelvo::save::g_Reader->GetRow("test_screen", row, m_Number);
    }
    int32_t GetTypeId() const override { return kTypeId; }

    void Note(std::string const& what) { g_Log.push_back(m_Name + " " + what); }

    std::string m_Name;
    int32_t m_Number = 0;
    bool m_CanSave = true;
};

// An overlay that is idle until told otherwise and notes its melt.
class CTestTransition : public kelvo::CScreenTransition {
public:
    void StartFreeze() override { }
    void StartMelt() override { m_Melting = true; }
    bool IsIdle() const override { return m_Idle && !m_Melting; }
    bool IsFinished() const override { return false; }

    bool m_Idle = true;
    bool m_Melting = false;
};

class GameState : public Engine::Testing::UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        plat::MakePrivateFolders(Engine::GetAppDataFolder() + "saves");
        g_Log.clear();
        CGame::s_Screens.m_Map
            = [](CGame* owner, bool newGame) { return new CTestScreen(owner, newGame ? "new-map" : "map"); };
        CGame::s_Screens.m_Play
            = [](CGame* owner, bool tutorial) { return new CTestScreen(owner, tutorial ? "tutorial" : "play"); };
        static bool const registered = [] {
            CGame::RegisterSaveType();
            kelvo::CPlayerInfo::RegisterSaveType();
            kelvo::CPearlCreator::RegisterSaveType();
            kelvo::CPearl::RegisterSaveType();
            kelvo::save::RegisterType(
                CTestScreen::kTypeId,
                [] { return static_cast<kelvo::save::CSaveObject*>(new CTestScreen(nullptr, "")); },
                [](kelvo::CXmlDataReader& reader) { kelvo::save::DeclareColumns(reader, "test_screen", kTestColumns); },
                [](kelvo::CXmlDataWriter& writer) {
                    kelvo::save::DeclareColumns(writer, "test_screen", kTestColumns);
                });
            return true;
        }();
        (void)registered;
        // A campaign of one level: an empty one refuses a new game.
        kelvo::CCampaign::m_Levels.assign(1, kelvo::CCampaign::CLevelInfo());
        App().m_Wiring.m_Transition = [] { return new CTestTransition(); };
        App().StartSlowEffect();
    }

    void TearDown() override
    {
        DropGame();
        if (kelvo::CScreenTransition* transition = App().m_SlowEffect) {
            Widgets().RemoveWidget(transition);
            delete transition;
            App().m_SlowEffect = nullptr;
        }
        App().m_Wiring.m_Transition = nullptr;
        kelvo::CCampaign::m_Levels.clear();
        CGame::s_Screens = CGame::ScreenMakers();
    }

    static CTestTransition& Transition() { return dynamic_cast<CTestTransition&>(*App().m_SlowEffect); }

    static kelvo::CApplication& App() { return kelvo::CApplication::Instance(); }
    static Engine::WidgetManager& Widgets() { return *App().m_WidgetManager; }

    // A game state installed in the widget tree, as the application installs it.
    CGame& Open(bool continueGame = false)
    {
        m_Game = std::make_unique<CGame>(continueGame);
        Widgets().AddWidget(m_Game.get());
        return *m_Game;
    }

    void DropGame()
    {
        if (!m_Game)
            return;
        Widgets().RemoveWidget(m_Game.get());
        m_Game.reset();
    }

    // One fixed update and one fractional update of a whole step.
    void Step()
    {
        m_Game->Update();
        m_Game->UpdateF(1.0f);
    }

    // Starts the loading thread with one update and waits until it has loaded the
    // group "Game". The game is not updated while it waits. The starting update
    // itself switches the screens when the thread is done before it looks.
    void WaitForGameGroup()
    {
        m_Game->Update();
        for (int i = 0; i < 500 && !m_Game->IsGameLoaded(); ++i)
            plat::Sleep(10);
        ASSERT_TRUE(m_Game->IsGameLoaded());
    }

    static CTestScreen* Screen(CGame& game) { return dynamic_cast<CTestScreen*>(game.GetState()); }

    std::unique_ptr<CGame> m_Game;
};

TEST_F(GameState, ANewGameStartsOnTheMapAndAScreenRequestWaitsForTheIdleOverlayAndTheGameGroup)
{
    CGame& game = Open();
    EXPECT_EQ(g_Log, (std::vector<std::string>{ "new-map Start" }));
    g_Log.clear();

    Transition().m_Idle = false;
    game.RequestScreen(CGame::SCREEN_PLAY);
    // The loading thread counts as running: "Game" is not loaded meanwhile.
    kelvo::g_GameLoaderRunning = true;
    Step();
    EXPECT_EQ(game.GetNextState(), nullptr) << "the overlay still freezes";
    // While the request waits the screen gets no UpdateState.
    EXPECT_EQ(g_Log, (std::vector<std::string>{ "new-map Update 10" }));

    Transition().m_Idle = true;
    g_Log.clear();
    game.UpdateF(0.5f);
    EXPECT_TRUE(Transition().m_Melting);
    ASSERT_NE(game.GetNextState(), nullptr);
    // The play screen waits for "Game": input is dropped, the map still runs.
    game.KeyDown(65);
    game.Update();
    EXPECT_EQ(g_Log, (std::vector<std::string>{ "new-map Update 5", "new-map UpdateState" }));

    kelvo::g_GameLoaderRunning = false;
    g_Log.clear();
    WaitForGameGroup();
    game.Update();
    // The switch comes in the update that first sees "Game" loaded: the one
    // that started the loader, when the thread was that quick, or the next.
    auto const leave = std::find(g_Log.begin(), g_Log.end(), "new-map Leave");
    ASSERT_GE(g_Log.end() - leave, 4);
    EXPECT_EQ(std::vector<std::string>(leave, leave + 4),
        (std::vector<std::string>{ "new-map Leave", "new-map deleted", "play Start", "play UpdateState" }));
    EXPECT_LE(g_Log.end() - leave, 5);
    for (auto entry = leave + 4; entry != g_Log.end(); ++entry)
        EXPECT_EQ(*entry, "play UpdateState");
    EXPECT_EQ(Screen(game)->m_Game, &game);
}

TEST_F(GameState, ScreenKindsOutsideTheTableAreDroppedAndAWaitingScreenIsReplacedWithoutLeave)
{
    CGame& game = Open();
    WaitForGameGroup();
    game.RequestScreen(7);
    game.UpdateF(1.0f);
    EXPECT_EQ(game.GetNextState(), nullptr);
    Transition().m_Melting = false;
    g_Log.clear();
    game.SetNextState(new CTestScreen(&game, "first"));
    game.SetNextState(new CTestScreen(&game, "second"));
    game.Update();
    EXPECT_EQ(g_Log,
        (std::vector<std::string>{
            "first deleted", "new-map Leave", "new-map deleted", "second Start", "second UpdateState" }));
}

TEST_F(GameState, APausedGameStateDrawsItsScreenButNeitherUpdatesNorFeedsIt)
{
    CGame& game = Open();
    g_Log.clear();
    game.m_PauseCount = 1;
    Step();
    game.KeyDown(65);
    game.MouseDownClicks(1, 2, -2);
    game.ButtonRelease(4);
    Engine::MemoryImage canvas;
    canvas.Create(8, 8);
    Engine::Graphics g(&canvas);
    game.Draw(&g);
    EXPECT_EQ(g_Log, (std::vector<std::string>{ "new-map Draw" }));

    game.m_PauseCount = 0;
    g_Log.clear();
    Step();
    game.KeyDown(65);
    game.MouseDownClicks(1, 2, -2);
    game.ButtonRelease(4);
    EXPECT_EQ(g_Log,
        (std::vector<std::string>{
            "new-map UpdateState", "new-map Update 10", "new-map key 65", "new-map down -2", "new-map button 4" }));
}

TEST_F(GameState, AnEmptyCampaignRefusesANewGameAndGoesBackToTheMainMenu)
{
    kelvo::CCampaign::m_Levels.clear();
    CGame& game = Open();
    EXPECT_EQ(game.GetState(), nullptr);
    game.Update();
    EXPECT_TRUE(App().m_StateRequested);
    EXPECT_EQ(App().m_PendingStateId, kelvo::CApplication::STATE_MAIN_MENU);
    App().m_StateRequested = false;
}

TEST_F(GameState, FocusChangesPauseTheScreenAroundItsOwnHooks)
{
    CGame& game = Open();
    game.OnAppDeactivated();
    EXPECT_TRUE(game.GetState()->m_Paused);
    game.OnAppActivated();
    EXPECT_FALSE(game.GetState()->m_Paused);
}

TEST_F(GameState, TheSavedScreenComesBackActivatedAndAScreenlessSaveGivesANewMap)
{
    std::string const path = m_Scratch.Path("game.sav");
    {
        CGame& game = Open();
        Screen(game)->m_Number = 42;
        ASSERT_TRUE(kelvo::save::WriteSaveFile(path, [&] { game.Save(); }));
        DropGame();
    }
    CGame& game = Open();
    g_Log.clear();
    std::string error;
    ASSERT_TRUE(kelvo::save::LoadSaveFile(
        path, [&] { game.Load(0); }, error))
        << error;
    EXPECT_EQ(g_Log, (std::vector<std::string>{ "new-map Leave", "new-map deleted", "saved Activate" }));
    EXPECT_EQ(Screen(game)->m_Number, 42);
    EXPECT_EQ(Screen(game)->m_Game, &game);
    EXPECT_TRUE(game.IsGameLoaded());

    // A row past the table (a save without a game row) still leaves a screen.
    g_Log.clear();
    ASSERT_TRUE(kelvo::save::LoadSaveFile(
        path, [&] { game.Load(3); }, error))
        << error;
    EXPECT_EQ(g_Log, (std::vector<std::string>{ "saved Leave", "saved deleted", "new-map Start" }));
}

TEST_F(GameState, AFailingResourceEndsTheLoaderAndTheGameEndsWithTheFlagsCleared)
{
    Engine::Testing::WorkingFolder folder(m_Root);
    m_Scratch.Write("resources.xml",
        "<ResourceManifest>\n<Resources id=\"Game\">\n<Image id=\"IMAGE_GONE\" path=\"gone\"/>\n"
        "<Image id=\"IMAGE_NEVER\" path=\"never\"/>\n</Resources>\n</ResourceManifest>\n");
    ASSERT_TRUE(App().m_ResourceManager->ParseResourcesFile("resources.xml"));
    Open();
    WaitForGameGroup();
    g_Log.clear();
    DropGame();
    EXPECT_EQ(g_Log, (std::vector<std::string>{ "new-map Leave", "new-map deleted" }));
    EXPECT_FALSE(kelvo::g_GameLoaderRunning);
    EXPECT_FALSE(kelvo::g_StopGameLoader);
}

TEST_F(GameState, EndingTheGameSavesTheRunningGameOnlyWhenItsScreenAllows)
{
    for (bool const canSave : { true, false }) {
        CGame& game = Open();
        Screen(game)->m_CanSave = canSave;
        kelvo::CProfileManager::Instance().AddProfile(canSave ? "Saves" : "Keeps", true);
        DropGame();
        EXPECT_EQ(kelvo::CPlayerInfo::GetProfile()->HasSavedGame(), canSave);
    }
    // The profiles were written all the same.
    EXPECT_TRUE(std::filesystem::exists(kelvo::CProfileManager::GetFilePath()));
}

}
