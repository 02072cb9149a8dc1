/*
 * Checks that insertions and pearls on a grid reach the Lua event handlers, and that a script can
 * query the grids. The constructor writes the script and registers both classes before the test
 * calls Load(). The handlers append to one global string, which Seen() reads back, so the order of
 * events is tested too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "game/core/script/EventLua.h"
#include "tests/game/play/grid/GridFixture.h"

using kelvo::CElement;

namespace {

// Each event appends "name arguments;" to the global "seen"; "fits" asks the
// grids through the script class.
char const kEvents[] = R"(seen = ""
function on_insert_element(id, element, inserted) seen = seen .. "insert " .. element:GetTypeElement() .. " " .. tostring(inserted) .. ";" end
function on_pearl_count_changed(a, balance, flag) seen = seen .. "pearls " .. a .. " " .. balance .. " " .. tostring(flag) .. ";" end
function fits(grids, element) return grids:is_element_fit(element) end
function main() end
)";

class GridEvents : public GridFixture {
protected:
    GridEvents()
    {
        std::filesystem::create_directory(m_Root / "scripts");
        std::ofstream(m_Root / "scripts" / "events.lua") << kEvents;
        kelvo::CEventLua::AddRegistration(&CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CGridContainer::RegisterLua);
    }

    static std::string Seen()
    {
        lua_State* state = kelvo::CEventLua::Instance().GetState();
        lua_getglobal(state, "seen");
        // lua_tostring gives null for a value that is neither string nor number. The text is
        // copied before the pop, because the pointer is only good while the value is on the stack.
        std::string text = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        return text;
    }
};

}

TEST_F(GridEvents, InsertionsAndPearlsReachTheScripts)
{
    Load();
    Build({ MakeLayer(0, 0, RowCells(0, 0, 3)) });
    Grid().AddPearl(0.0f);
    // The pearl chooses its own column, so the test asks for it instead of assuming one.
    int32_t const pearlColumn = Grid().pearls[0]->x;

    CElement onPearl = PieceOn(Grid().GetCell(pearlColumn, 0), 1, CElement::CHANGING);
    bool taken = false;
    ASSERT_NE(m_Grids.InsertElement(onPearl, &taken, nullptr), nullptr);
    EXPECT_TRUE(taken);
    // The placed copy stops changing; the same cell refuses the next piece.
    CElement again = onPearl;
    EXPECT_EQ(m_Grids.InsertElement(again, nullptr, nullptr), nullptr);
    // A fire piece that lands is reported as not inserted.
    int32_t const free = pearlColumn == 3 ? 2 : 3;
    CElement fire = PieceOn(Grid().GetCell(free, 0), 19, CElement::FIRE);
    ASSERT_NE(m_Grids.InsertElement(fire, nullptr, nullptr), nullptr);
    // The insert numbers are kinds, not catalogue types: the placed copy has become 0, the refused
    // piece still reports 1 and the fire piece 3. A refused piece raises an event as well, and the
    // pearl event comes before that of the piece taking it.
    EXPECT_EQ(Seen(), "pearls 0 1 true;insert 0 true;insert 1 false;insert 3 false;");

    lua_State* state = kelvo::CEventLua::Instance().GetState();
    // At most two of the four cells are taken, so a one-cell piece still has room.
    CElement one(1, 0, CElement::PLAIN);
    bool const fitsOne = luabind::call_function<bool>(state, "fits", &m_Grids, &one);
    EXPECT_TRUE(fitsOne);
    // The diamond also needs the cell below its origin, and this figure has only one row.
    CElement diamond(kDiamond, 0, CElement::PLAIN);
    bool const fitsDiamond = luabind::call_function<bool>(state, "fits", &m_Grids, &diamond);
    EXPECT_FALSE(fitsDiamond);
}
