#pragma once

#include "game/core/app/AppState.h"
#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/Image.h"
#include "game/core/sprites/LayerImage.h"

namespace kelvo {

// The main menu, the state the game rests in between games.
//
// FIXME: a stand-in until the main menu is built: its background and one
// swinging scenery piece driven by "scripts/mainmenu.lua", without buttons,
// logos, snow or saved profiles.
class CMainMenu : public CAppState {
public:
    CMainMenu();

    void Update() override;
    void Draw(Engine::Graphics* g) override;

private:
    // The menu's script state: it swings the scenery ("update_image_oscillation").
    class CMenuLua : public CKelvoLua {
    public:
        CMenuLua();

    protected:
        void RegisterBindings(lua_State* state) override;
    };

    CMenuLua m_Script;
    CImage m_Background;
    CLayerImage m_Logo;
};

}
