#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/campaign/LevelEffects.h"
#include "game/core/app/AppState.h"
#include "game/play/Level.h"
#include "game/play/cursor/Cursor.h"

namespace kelvo {

// The play screen: the level in play, the cursor that carries pieces and the
// effects drawn over the level. It slows the level down while a pause bonus
// runs and saves itself as the record "play".
//
// FIXME: the game state that holds the map and the play screen comes with the
// game-flow issue; until then the play screen is itself the application state
// (no screen leads to it: the running game sets the player data's level index
// and asks for it), without info panel, pause dialog or end-of-level flow, and
// the level stays on screen in its final state.
class CPlay : public CAppState {
public:
    static constexpr int32_t kTypeId = 1;

    explicit CPlay(bool tutorial = false);
    ~CPlay() override;
    CPlay(CPlay const&) = delete;
    CPlay& operator=(CPlay const&) = delete;

    // The saved play screen of the running game, read from the file; a screen
    // as constructed when the file holds none. Throws CDataError for a file
    // that does not load.
    static CPlay* CreateSaved(std::string const& path);
    // The file of the running game's save, in the saves folder.
    //
    // FIXME: the profile manager names the current game's save once profiles
    // exist.
    static std::string SavedGamePath();

    // Prepares the level of the player data's level index and starts its
    // environment; false (logged) when the level cannot be prepared.
    bool Start();
    // The level's environment starts (only its first call acts).
    void Activate();
    // The cursor drops what it holds.
    void Leave();

    // Starts or extends a slow-down: factor (clamped to 0..1) for the given
    // milliseconds, with a ramp of a second at each end.
    void AddPause(float factor, float milliseconds);
    // The remaining pause in milliseconds, never below 0.
    float GetPause() const { return m_Pause > 0.0f ? m_Pause : 0.0f; }
    void SetDialogOpen(bool open) { m_DialogOpen = open; }
    bool CanSaveGame() const { return m_CanSave; }
    void AddEffect(level_effects::LevelEffectPtr const& effect) { m_Effects.push_back(effect); }

    // One frame of play of elapsed milliseconds: effects, slow-down, level and
    // cursor; while paused only the level's held update runs.
    void UpdatePlay(float elapsed);
    // The reaction to the level's state, every fixed update.
    void UpdateState();

    // The widget's side: fixed and fractional updates, the draw and the input.
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;
    void MouseDownClicks(int x, int y, int clickCode) override;
    void MouseUpClicks(int x, int y, int clickCode) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseWheel(int delta) override;
    void KeyDown(int keyCode) override;
    void OnAppDeactivated() override;

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    CLevel m_Level;
    CCursor m_Cursor;
    bool m_DialogOpen = false;
    float m_Pause = 0.0f;
    float m_MaxPause = 0.0f;
    float m_PauseK = 0.0f;
    bool m_CanSave = true;
    bool m_Tutorial = false;
    // Whether the last Start prepared the level.
    bool m_Prepared = false;
    std::vector<level_effects::LevelEffectPtr> m_Effects;

private:
    // The slow-down factor for this frame; counts the pause down.
    float PauseFactor(float elapsed);
    void DebugKey(int keyCode);
};

}
