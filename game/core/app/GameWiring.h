#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "game/core/data/PropertyTables.h"
namespace Engine {
class Dialog;
}

namespace kelvo {

class CAppState;
class CApplication;
class CScreenTransition;

// What the program plugs into the application: how each application state is
// made, the transition between screens and what else runs at start-up. The game
// core names none of the screens above it; the program's wiring does.
struct CGameWiring {
    using StateFactory = std::function<CAppState*()>;

    // The first state, shown while the start-up groups load.
    StateFactory m_LoadingState;
    // The states by the ids of CApplication::RequestState; the main menu's id
    // also names the state that follows the loading screen.
    std::map<int32_t, StateFactory> m_States;
    // Run once loading is done, with the loading screen and the new main menu
    // before the switch: the menu goes on with what the loading screen showed.
    std::function<void(CAppState& loading, CAppState& menu)> m_LoadingHandOver;
    // The overlay that covers a change of screen; without one, requests wait.
    std::function<CScreenTransition*()> m_Transition;
    // The help window that CApplication::RequestHelpWindow opens; without one
    // the request does nothing.
    std::function<Engine::Dialog*()> m_HelpWindow;
    // Run in order at the end of the start-up hook, once the "Init" group is
    // loaded and before the first state is made.
    std::vector<std::function<void(CApplication& application)>> m_StartupHooks;
    // The property tables that the game above the core declares and reads.
    std::map<PropertyTables, PropertyTablesHooks> m_PropertyHooks;
};

}
