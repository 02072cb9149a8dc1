#pragma once

#include <cstdint>

#include "game/core/save/SaveObject.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CGame;

// The base of the screens that the game state shows one at a time: the map and
// the play screen of a level. A screen is no widget: the game state is, and it
// hands its screen the draw, the updates, the input, the focus changes and the
// save. A new screen gets Start when it becomes current; a screen rebuilt from
// a save gets Activate instead. Leave comes before the screen is deleted.
class CGameState : public save::CSaveObject {
public:
    ~CGameState() override = default;
    CGameState(CGameState const&) = delete;
    CGameState& operator=(CGameState const&) = delete;

    // The window got the focus back (after SetPaused with false), or is about
    // to lose it (before SetPaused with true).
    virtual void OnAppActivated() { }
    virtual void OnAppDeactivated() { }
    // Holds or releases the screen; returns the flag it stored.
    virtual bool SetPaused(bool paused)
    {
        m_Paused = paused;
        return m_Paused;
    }
    // The screen was rebuilt from a save and becomes current.
    virtual void Activate() { }
    // A new screen becomes current; the play screen also restarts its level so.
    virtual void Start() { }
    // The screen is about to be deleted.
    virtual void Leave() { }
    // The trophy room opened over the screen (true) or closed (false); the
    // screens take no further action on it.
    virtual void OnActivation(bool active) { }
    virtual void Draw(Engine::Graphics* g) { }
    // Every fixed 10 ms update while the game state runs and no screen waits.
    virtual void UpdateState() { }
    // Every fractional update with the elapsed milliseconds.
    virtual void Update(float elapsed) { }
    // A button reporting to the game state or to the screen was released.
    virtual void OnButton(int id) { }
    // The click count is the widget manager's: 1, 2 left, -1, -2 right, 3 middle.
    virtual void OnMouseDown(int x, int y, int clickCount) { }
    virtual void OnMouseUp(int x, int y, int clickCount) { }
    virtual void OnMouseMove(int x, int y) { }
    virtual void OnMouseDrag(int x, int y) { }
    // A virtual-key code.
    virtual void OnKeyDown(int keyCode) { }
    virtual void OnMouseWheel(int delta) { }
    // Whether the running game is saved with this screen when the game ends.
    virtual bool CanSaveGame() { return true; }

    // The owning game state, not owned; null while the save rebuilds the screen.
    CGame* m_Game = nullptr;
    // The screen is held: the window lost the focus or a dialog of it runs.
    bool m_Paused = false;

protected:
    explicit CGameState(CGame* game)
        : m_Game(game)
    {
    }
};

}
