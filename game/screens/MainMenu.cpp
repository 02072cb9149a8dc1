#include "game/screens/MainMenu.h"

#include "engine/graphics/Graphics.h"

namespace kelvo {

namespace {

    // A fixed update is 10 ms.
    float const kUpdateTime = 10.0f;

}

CMainMenu::CMenuLua::CMenuLua()
    : CKelvoLua("scripts/mainmenu.lua", "main")
{
}

void CMainMenu::CMenuLua::RegisterBindings(lua_State* state)
{
    CKelvoLua::RegisterBindings(state);
    CImage::RegisterLua(state);
}

CMainMenu::CMainMenu()
    : m_Background("IMAGE_MAINMENU_BACKGROUND", 0, 0)
    , m_Logo("IMAGE_MAINMENU_LOGO", Engine::Vector2(312, 80), 10, "", "")
{
    m_Script.Run();
    m_Logo.m_Image.SetDrawParamsFromString("4000 0.06 0 200 0");
    m_Logo.m_Image.m_ScriptState = &m_Script;
}

void CMainMenu::AddedToManager(Engine::WidgetManager* manager)
{
    CAppState::AddedToManager(manager);
    m_Branch.ShowButtons("mainmenu_logos");
}

void CMainMenu::RemovedFromManager(Engine::WidgetManager* manager)
{
    m_Branch.HideButtons();
    CAppState::RemovedFromManager(manager);
}

void CMainMenu::Update()
{
    CAppState::Update();
    m_Logo.Update(kUpdateTime);
    MarkDirty();
}

void CMainMenu::Draw(Engine::Graphics* g)
{
    g->SetColor(Engine::Color(8, 24, 48));
    g->FillRect(0, 0, m_Width, m_Height);
    m_Background.DrawAtPos(*g);
    CLayerRenderableList::Instance().DrawAll(*g);
}

}
