#pragma once

#include <cstdint>
#include <functional>

#include "engine/widgets/ButtonListener.h"
#include "game/play/Level.h"
#include "game/play/PlayHost.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/effects/LevelEffects.h"
#include "game/screens/GameState.h"
#include "game/screens/InfoPanel.h"

namespace Engine {
class Dialog;
}

namespace kelvo {

class CDropTextWidget;

// The play screen: the level in play, the cursor that carries pieces, the info
// panel and the effects drawn over them. It slows the level down while a pause
// bonus runs, leads the player on when the level ends (play again, the map, or
// at the campaign's end the main menu) and saves itself as the record "play".
class CPlay : public CGameState, public Engine::ButtonListener, public CPlayHost {
public:
    static constexpr int32_t kTypeId = 1;
    // The button id of the continue text after a won level.
    static constexpr int32_t kContinueButtonId = 50;
    // The dialog id of ShowModal for a window that the application shows once
    // the freeze overlay covers the screen, and that the wait does not delete.
    static constexpr int kShowWhenCovered = -2;

    // With an owner the constructor waits until the owner's group "Game" is
    // loaded. The tutorial screen plays the campaign's tutorial level and
    // cannot be saved.
    explicit CPlay(CGame* owner = nullptr, bool tutorial = false);
    ~CPlay() override;

    // Prepares the level of the player data's level number for play; the
    // level's start effect starts the play itself.
    void Start() override;
    // The level's environment starts (only its first call acts).
    void Activate() override;
    // The cursor drops what it holds and the hints go.
    void Leave() override;
    void OnAppDeactivated() override;

    // One frame of play of elapsed milliseconds: effects, slow-down, info
    // panel, level and cursor; while paused only the level's held update runs.
    void Update(float elapsed) override;
    // The reaction to the level's state, every fixed update: the end-of-level
    // flow, the pause menu after a focus loss and the shutdown lock.
    void UpdateState() override;
    void Draw(Engine::Graphics* g) override;

    void OnButton(int id) override;
    void OnMouseDown(int x, int y, int clickCount) override;
    void OnMouseUp(int x, int y, int clickCount) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    void OnKeyDown(int keyCode) override;
    void OnMouseWheel(int delta) override;
    bool CanSaveGame() override { return m_CanSave; }

    // The info panel's buttons and the continue text report here.
    void ButtonRelease(int id) override { OnButton(id); }

    // Starts or extends a slow-down: factor (clamped to 0..1) for the given
    // milliseconds, with a ramp of a second at each end.
    void AddPause(float factor, float milliseconds) override;
    // The remaining pause in milliseconds, never below 0.
    float GetPause() const { return m_Pause > 0.0f ? m_Pause : 0.0f; }
    // A dialog of this screen runs: the level is held and the flow waits.
    void SetDialogOpen(bool open) { m_DialogOpen = open; }
    void AddEffect(level_effects::LevelEffectPtr const& effect) override { m_Effects.push_back(effect); }
    CCursor& GetPlayCursor() override { return m_Cursor; }
    // The play screen of the running level, or none.
    static CPlay* OfRunningLevel();
    void SaveCurrentGame() override;
    void OpenTrophyRoom() override;

    // Shows the dialog modally under its own id (dialogId -1), the given one,
    // or once the screen is covered (kShowWhenCovered): the screen is held
    // (paused, dialog open) while the application runs until the dialog has a
    // result; the dialog is then deleted, except a covered-screen one. Returns
    // the result.
    int ShowModal(Engine::Dialog* dialog, int dialogId);
    // How a modal dialog is waited for: added to the application, focused, and
    // waited for with auto-delete. Tests answer from a script instead.
    static std::function<int(Engine::Dialog* dialog, int dialogId)> s_RunModal;

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    CLevel m_Level;
    CCursor m_Cursor;
    CInfoPanel m_InfoPanel;
    // The continue text after a won level (owned; null when none).
    CDropTextWidget* m_ContinueText = nullptr;
    bool m_ContinueClicked = false;
    bool m_DialogOpen = false;
    bool m_Won = false;
    // The next fixed update opens the pause menu.
    bool m_MenuRequested = false;
    float m_Pause = 0.0f;
    float m_MaxPause = 0.0f;
    float m_PauseK = 0.0f;
    bool m_CanSave = true;
    bool m_Tutorial = false;
    level_effects::LevelEffectList m_Effects;

private:
    // The slow-down factor for this frame; counts the pause down.
    float PauseFactor(float elapsed);
    // Whether a debug key acted and the key stops there.
    bool DebugKey(int keyCode);
    void RemoveContinueText();
    void LossFlow();
    void WinFlow();
    void BackToMap();
    // After the continue click on the campaign's last level: the trophy room,
    // the total statistics and the records, then the main menu.
    void FinishCampaign();
    CDropTextWidget* MakeContinueText();
};

}
