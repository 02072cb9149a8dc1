#pragma once

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/Dialog.h"
#include "game/core/script/EventLua.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/features/LevelScriptFunctions.h"
#include "game/player/ProfileManager.h"
#include "tests/game/play/grid/GridFixture.h"

// A level on the play screen over the one-cell pieces of the grid fixture:
// level index 0 is one grid whose figure is the first eight cells of row 0 at
// (100, 300). The event script counts every event it receives in the global
// table "raised" (by name).
class LevelFixture : public GridFixture {
protected:
    static constexpr int32_t kGridX = 100;
    static constexpr int32_t kGridY = 300;

    static void SetUpTestSuite()
    {
        GridFixture::SetUpTestSuite();
        kelvo::CEventLua::AddRegistration(&kelvo::CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CGridContainer::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CPipeline::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CCursor::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CLevel::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::RegisterLevelScriptFunctions);
    }

    LevelFixture()
    {
        std::filesystem::create_directory(m_Root / "scripts");
        std::ofstream(m_Root / "scripts" / "events.lua") << R"(raised = {}
local names = { "on_level_start", "level_update", "on_end_level", "on_combo", "on_pearl_count_changed",
    "on_pickup_element", "on_insert_element", "tutorial_init", "tutorial_end" }
for _, name in ipairs(names) do
    _G[name] = function() raised[name] = (raised[name] or 0) + 1 end
end
function main() end
)";
        AddImage("IMAGE_SHELL_CLOSE", 40, 30, [](int, int) { return 0xFF808080u; });
        AddImage("IMAGE_SHELL_OPEN", 40, 40, [](int, int) { return 0xFFA0A0A0u; });
        AddConstant("scores", "get_element_in_air", "7");
        AddConstant("scores", "for_combo", "10");
        AddConstant("player", "combo_for_pearl", "3");
        AddConstant("pearl_shell", "max_pearls_count", "2");
        AddConstant("bonus_spatter", "cell_count", "3");
        kelvo::CProfileManager::Instance().m_CurrentProfile = &m_Profile;
        // The play screen's dialogs (the trophy room over a level) close at once.
        kelvo::CPlay::s_RunModal = [](Engine::Dialog* dialog, int) {
            delete dialog;
            return 0;
        };
    }

    ~LevelFixture() override
    {
        kelvo::CPlayerInfo::Instance().ClearRunningLevel();
        kelvo::CProfileManager::Instance().m_CurrentProfile = nullptr;
        kelvo::CPlay::s_RunModal = m_RunModal;
    }

    // Loads the pictures and constants, gives index 0 the layer and prepares
    // the level for it; the events counted so far are forgotten.
    void Prepare(Layer const& layer = MakeLayer(kGridX, kGridY, RowCells(0, 0, 7)))
    {
        Load();
        kelvo::CCampaign::CLevelInfo level;
        level.m_Number = 1;
        level.m_Layers = { layer };
        kelvo::CCampaign::m_Levels = { level };
        m_Profile.StartNewGame();
        ASSERT_TRUE(m_Level.Init(0));
        RunScript("raised = {}");
    }

    // Prepares and starts the level, as its start effect does.
    void PrepareRunning()
    {
        Prepare();
        m_Level.Start(false);
        RunScript("raised = {}");
    }

    static void RunScript(std::string const& text)
    {
        lua_State* state = kelvo::CEventLua::Instance().GetState();
        ASSERT_EQ(luaL_dostring(state, text.c_str()), 0);
    }

    // The global's value as Lua's tostring gives it.
    static std::string Global(std::string const& name)
    {
        lua_State* state = kelvo::CEventLua::Instance().GetState();
        lua_getglobal(state, "tostring");
        lua_getglobal(state, name.c_str());
        lua_call(state, 1, 1);
        std::string const text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    static int Raised(std::string const& name)
    {
        lua_State* state = kelvo::CEventLua::Instance().GetState();
        lua_getglobal(state, "raised");
        lua_getfield(state, -1, name.c_str());
        int const count = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 2);
        return count;
    }

    Cell const& LevelCell(int32_t column, int32_t row = 0)
    {
        return m_Level.m_GridContainer.grids.at(0)->GetCell(column, row);
    }

    // A click of the left button on the point, with the play screen's cursor.
    bool Click(Engine::Vector2 const& point)
    {
        return m_Level.OnMouseDown(static_cast<int32_t>(point.m_X), static_cast<int32_t>(point.m_Y), 1, &Cursor());
    }

    // Carries a piece of the type and kind over the cell and clicks there.
    bool PlaceOn(Cell const& cell, int32_t type = 1, int32_t kind = kelvo::CElement::PLAIN, int32_t bonus = 0)
    {
        kelvo::CElement piece(type, bonus, kind);
        piece.SetPos(cell.center);
        if (!cell.up)
            piece.RotateStep();
        Cursor().SetState(kelvo::CCursor::ELEMENT_STATE);
        Cursor().m_Element = piece;
        return Click(cell.center);
    }

    // A new stream piece; in the water or still falling.
    kelvo::CElement& AddStreamPiece(bool inWater, int32_t type = 1, int32_t bonus = 0)
    {
        EXPECT_TRUE(m_Level.m_Pipeline.AddElement(kelvo::CElement(type, bonus, kelvo::CElement::PLAIN), 0, 0, false));
        kelvo::CPipeline::CPipelineElement& record = *m_Level.m_Pipeline.m_Elements.back();
        record.m_InWater = inWater;
        return record.m_Element;
    }

    kelvo::CCursor& Cursor() { return m_Play.m_Cursor; }

    int32_t Score() const { return kelvo::CPlayerInfo::Instance().m_Statistic.m_Score; }

    // The current profile while the level runs; Prepare gives it a record per level.
    kelvo::CProfile m_Profile{ "Anna" };
    decltype(kelvo::CPlay::s_RunModal) const m_RunModal = kelvo::CPlay::s_RunModal;

    // The effects of a list that are of the type.
    template <typename Effect>
    static std::vector<Effect*> EffectsOf(std::vector<kelvo::level_effects::LevelEffectPtr> const& effects)
    {
        std::vector<Effect*> found;
        for (auto const& effect : effects) {
            if (auto* typed = dynamic_cast<Effect*>(effect.get()))
                found.push_back(typed);
        }
        return found;
    }
};
