#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/widgets/Widget.h"
#include "game/core/app/GameWiring.h"
#include "game/core/data/Properties.h"

namespace Engine {
class Dialog;
class WidgetContainer;
}

namespace kelvo {

class CAppState;
class CScreenTransition;

// The game's application object: it names the product, sizes the screen, reads
// the debug switches of game.ini, checks the property files, and fills the
// engine's start-up hooks: the saves folder, the resource manifest and its
// groups, the loading screen as the first application state, and, once the
// background loading is done, the music, the cursors, every property file and
// the main menu, which takes over from the loading screen. Screens ask it for a
// new state, a dialog or the help window through deferred requests, which it
// serves behind the freeze transition.
class CApplication : public Engine::AppBase {
public:
    // The widget that installs a new application state and deletes the old one
    // in its update, the safe point of a frame. It draws nothing.
    class CAppStateController : public Engine::Widget {
    public:
        explicit CAppStateController(CApplication* owner);
        ~CAppStateController() override;

        // Takes the current state out of the widget tree at once (it stops
        // receiving input, updates and draws) and records the new one, which
        // must not be the current state (the switch deletes that).
        void SetNextState(CAppState* state);
        // Performs a pending switch: deletes the old state, sizes the new one to
        // the game area, puts it behind everything with the controller behind
        // it, and gives it the keyboard focus.
        void Update() override;

        CAppState* m_CurrentState = nullptr;
        CAppState* m_NextState = nullptr;
        CApplication* m_Owner = nullptr;
    };

    // The ids of RequestState.
    enum StateId : int32_t { STATE_MAIN_MENU = 0, STATE_GAME_CONTINUE = 1, STATE_GAME_NEW = 2 };

    // The application, created on first use (which runs the constructor: the
    // data-file check among it); destroyed at exit, after which a use throws
    // "Dead Reference Detected".
    static CApplication& Instance();

    CApplication();
    ~CApplication() override;

    // Engine hooks.
    void UpdateFrames() override;
    void UpdateFramesF(float fraction) override;
    void LoadingThreadCompleted() override;
    void InitHook() override;
    void LoadingThreadProc() override;
    // Does nothing while shutting down is locked.
    void Shutdown() override;
    // Resume and pause the current state.
    void AppGotFocus() override;
    void AppLostFocus() override;

    void SetShutdownLocked(bool locked) { m_ShutdownLocked = locked; }
    // Shuts down even while shutting down is locked.
    void ForceShutdown() { Engine::AppBase::Shutdown(); }
    bool IsCheatsEnabled() const { return m_CheatsEnabled; }
    bool IsLogEnabled() const { return m_LogEnabled; }
    // The engine's id of a sound resource, -1 when unknown; nothing is loaded.
    int32_t GetSoundId(std::string const& id);
    void PlaySound(std::string const& id);
    void MinimizeWindow();

    // What the program plugs in: the states, the transition and the start-up
    // hooks. Set before Init.
    // Takes the program's wiring, its property tables included.
    void SetWiring(CGameWiring wiring);
    // A new state of the id, made by the wiring; null for an id it does not know.
    CAppState* MakeState(int32_t stateId) const;

    // Application states.
    CAppState* GetCurrentState() const { return m_StateController.m_CurrentState; }
    void ChangeState(CAppState* state) { m_StateController.SetNextState(state); }
    // One more (true) or one less (false) pause of the current state; the count
    // never goes below 0.
    void PauseCurrentState(bool pause);
    void FocusCurrentState();

    // Deferred requests, served one per frame (in the order show, help, close,
    // state) once the transition has covered the screen. A request waits while
    // no transition runs.
    // Starts a new transition; one still running is removed and deleted first.
    void StartSlowEffect();
    void RequestShowWidget(Engine::Dialog* dialog);
    void RequestHelpWindow();
    void RequestCloseWidget(Engine::Dialog* dialog);
    void RequestState(int32_t stateId);

    // The id of the message dialog that tells the player once of a problem
    // with the saves (the profiles dropped, a save that failed).
    static constexpr int kPlayerNoticeDialogId = 101;
    // Opens that dialog, over a settled screen, when a problem waits.
    void ShowPlayerNotice();

    CGameWiring m_Wiring;
    CAppStateController m_StateController;
    CProperties m_Properties;
    bool m_CheatsEnabled = false;
    bool m_LogEnabled = false;
    bool m_ShutdownLocked = false;
    std::string m_HighscoreUrl;
    // The byte that hides the submitted records from a casual look (it is no
    // protection): attribute "key" of the branch file's "highscore" entry, 0 to
    // 255; -1 without one, and then there are no online tables.
    int32_t m_HighscoreKey = -1;
    CScreenTransition* m_SlowEffect = nullptr;
    Engine::Dialog* m_PendingWidget = nullptr;
    int32_t m_PendingStateId = 0;
    bool m_ShowWidgetRequested = false;
    bool m_HelpWindowRequested = false;
    bool m_CloseWidgetRequested = false;
    bool m_StateRequested = false;
    // Set by the loading thread after each resource; the main thread then marks
    // the current state dirty, so that the loading screen redraws its progress.
    std::atomic<bool> m_LoadingProgressed{ false };

private:
    // Loads one start-up group resource by resource on the loading thread; false
    // when the program is shutting down or the group failed.
    bool LoadGroupInBackground(std::string const& group);
    // Serves the first pending request; true when one was served.
    bool ServeRequest();
    bool UpdatesNow() const;
    void RemoveSlowEffect();
};

// Puts the widget on top of the container's children (removing it first when it
// is one of them); nothing for a null container, one without children, or one
// whose last child it is already.
void PutWidgetOnTop(Engine::Widget* widget, Engine::WidgetContainer* container);

// The company name, the first folder level of the game's settings and files.
constexpr char const* kCompanyName = "Merrowin Halvane";

}
