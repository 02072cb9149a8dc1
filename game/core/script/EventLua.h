#pragma once

#include "game/core/script/KelvoLua.h"

namespace kelvo {

// The game's one event state: it runs "scripts\events.lua" and then its "main",
// and receives the game's named events (CallFunction with the event's name and
// arguments). A missing or failing event function is reported as one line and
// the game goes on.
//
// FIXME: the global script interface, the "controls" enumeration and the
// play-field classes are registered into this state once the play field and
// the controls exist; until then it sees only the value classes of CKelvoLua.
class CEventLua : public CKelvoLua {
public:
    // Runs the script and its "main" before returning.
    CEventLua();

    // The state, created (and so run) on first use; a use after it was destroyed
    // at exit throws "Dead Reference Detected".
    static CEventLua& Instance();
};

}
