#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "engine/widgets/ButtonListener.h"
#include "game/core/app/AppState.h"
#include "game/screens/GameState.h"

namespace kelvo {

class CApplication;

// Asks the game state's loading thread to stop and waits (10 ms sleeps) until it
// has ended. The stop flag stays raised until the thread or the game state
// clears it.
void StopGameLoader();

// The stop request and the running flag of the game state's loading thread; one
// game state exists at a time, so one pair serves.
extern std::atomic<bool> g_StopGameLoader;
extern std::atomic<bool> g_GameLoaderRunning;

// The application state of a running game. It shows one screen at a time, the
// map or the play screen of a level, swaps them behind the freeze overlay on
// request, loads the resource group "Game" on a thread of its own, and saves the
// running game, the profiles and the records when it ends. While its pause count
// is above 0 the screen is drawn but gets no update and no input.
class CGame : public CAppState, public Engine::ButtonListener {
public:
    // The kinds of RequestScreen.
    enum ScreenKind : int32_t { SCREEN_MAP = 0, SCREEN_MAP_AGAIN = 1, SCREEN_PLAY = 2 };

    // How the screens are made; the program's wiring sets them, tests put test
    // screens in. A missing maker makes no screen.
    struct ScreenMakers {
        // The map with its owner; newGame marks the first map of a new game.
        std::function<CGameState*(CGame* owner, bool newGame)> m_Map;
        // The play screen of the player data's level with its owner.
        std::function<CGameState*(CGame* owner, bool tutorial)> m_Play;
    };
    static ScreenMakers s_Screens;

    // continueGame: the current profile's saved game is continued; else a new
    // game starts.
    explicit CGame(bool continueGame);
    ~CGame() override;
    CGame(CGame const&) = delete;
    CGame& operator=(CGame const&) = delete;

    // Asks for a screen of a kind (ScreenKind); it is built by the first
    // fractional update that finds the freeze overlay idle. Other kinds are
    // dropped.
    void RequestScreen(int32_t kind);
    // The next update loads the main menu's group and asks for the main menu.
    void RequestMainMenu();
    // The resource group "Game" counts as loaded.
    bool IsGameLoaded() const { return m_GameLoaded; }
    // Makes the screen (owned) the one that replaces the current screen once
    // "Game" is loaded; a screen already waiting is deleted without Leave.
    void SetNextState(CGameState* state);
    // The current screen; null before the first.
    CGameState* GetState() const { return m_State.get(); }
    // The screen that waits to replace it; null when none.
    CGameState* GetNextState() const { return m_NextState.get(); }

    // The campaign has ended on the play screen: once the screen's UpdateState
    // has returned, a map replaces it and the main menu the game.
    void FinishCampaign() { m_CampaignFinished = true; }

    // The widget's side.
    void AddedToManager(Engine::WidgetManager* manager) override;
    void RemovedFromManager(Engine::WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;
    void KeyDown(int keyCode) override;
    void MouseMove(int x, int y) override;
    void MouseDownClicks(int x, int y, int clickCount) override;
    void MouseUpClicks(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MouseWheel(int delta) override;
    void ButtonRelease(int id) override;

    void OnAppActivated() override;
    void OnAppDeactivated() override;

    // The row "game": the player data and a reference to the current screen.
    int32_t Save() override;
    // Replaces the current screen by the one of the saved row and activates
    // it; a row without a playable screen gives the map of a new game.
    void Load(int32_t row) override;
    // Declares the saved row "game".
    static void RegisterSaveType();

private:
    // Makes a screen of a kind; null for a kind outside 0..2.
    CGameState* MakeScreen(int32_t kind);
    // Installs the waiting screen once "Game" is loaded.
    void SwitchScreen();
    void ServeMainMenuRequest();
    void ServeCampaignEnd();
    // The map of a new game becomes the current screen and starts.
    void StartNewMap();
    // Drops the current screen (Leave, delete).
    void DropState();
    // Starts the loading thread unless "Game" is loaded or it runs.
    void StartLoader();
    // Joins the loading thread after asking it to stop.
    void StopLoader();
    // Whether input reaches the screen now.
    bool TakesInput() const;
    void LoaderProc();

    CApplication* m_App = nullptr;
    std::unique_ptr<CGameState> m_State;
    std::unique_ptr<CGameState> m_NextState;
    bool m_ToMainMenu = false;
    bool m_Continue = false;
    std::atomic<bool> m_GameLoaded{ false };
    int32_t m_RequestedScreen = 0;
    bool m_ScreenRequested = false;
    bool m_CampaignFinished = false;
    std::thread m_Loader;
};

}
