#pragma once

#include "game/play/effects/LevelEffects.h"

namespace kelvo {

class CCursor;

// What the level asks of the play screen that shows it, which lives in the
// layer above the level: the play screen is the level's host.
class CPlayHost {
public:
    // The screen's cursor, which carries the pieces over the level.
    virtual CCursor& GetPlayCursor() = 0;
    // Runs the effect on the screen's own list, which outlives the level's.
    virtual void AddEffect(level_effects::LevelEffectPtr const& effect) = 0;
    // Starts or extends a slow-down: factor (clamped to 0..1) for the given
    // milliseconds.
    virtual void AddPause(float factor, float milliseconds) = 0;
    // Stores the running game with the current profile, when the screen
    // belongs to a game.
    virtual void SaveCurrentGame() = 0;
    // Opens the trophy room over the level and waits for it.
    virtual void OpenTrophyRoom() = 0;

protected:
    ~CPlayHost() = default;
};

}
