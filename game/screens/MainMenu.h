#pragma once

#include "game/core/app/AppState.h"
#include "game/core/app/Branch.h"
#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/Image.h"
#include "game/core/sprites/LayerImage.h"

namespace kelvo {

// The main menu, the state the game rests in between games.
//
// FIXME: a stand-in until the main menu is built: its background and one
// swinging scenery piece driven by "scripts/mainmenu.lua" and the branch's
// logos, without buttons, snow or saved profiles.
class CMainMenu : public CAppState {
public:
    CMainMenu();

    // The logos of "mainmenu_logos" are shown while the menu is in the widget tree.
    void AddedToManager(Engine::WidgetManager* manager) override;
    void RemovedFromManager(Engine::WidgetManager* manager) override;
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
    CBranch m_Branch{ "branch/branch.xml" };
};

}
