/*
 * Fires the script events of an element and its copies and compares the log that a small Lua
 * script builds up. The script and the registration of CElement are set up before the first event.
 * Each handler adds one entry to a global string, so the test checks order, id, kind and flag in a
 * single comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <lua.hpp>

#include "game/core/script/EventLua.h"
#include "game/play/element/Element.h"
#include "tests/game/play/ElementFixture.h"

using kelvo::CElement;

namespace {

// Each event appends "name id kind flag;" to the global "seen".
char const kEvents[] = R"(seen = ""
local function note(name, id, element, flag)
    seen = seen .. name .. " " .. id .. " " .. element:GetTypeElement() .. " " .. tostring(flag) .. ";"
end
function on_create_element(id, element) note("create", id, element) end
function on_drop_element(id, element) note("drop", id, element) end
function on_pickup_element(id, element, landed) note("pickup", id, element, landed); element.m_Angle = 4 end
function on_insert_element(id, element, inserted) note("insert", id, element, inserted) end
function main() end
)";

std::string Seen()
{
    lua_State* state = kelvo::CEventLua::Instance().GetState();
    lua_getglobal(state, "seen");
    // A missing global gives a null pointer, which std::string must not receive. The text is
    // copied before the pop, since Lua keeps it valid only while the value is on the stack.
    std::string text = lua_tostring(state, -1) ? lua_tostring(state, -1) : "";
    lua_pop(state, 1);
    return text;
}

}

TEST_F(ElementFixture, EventsNameOnePieceByOneIdThroughItsCopies)
{
    Load();
    ReadTypes(Row("11"));
    std::filesystem::create_directory(m_Root / "scripts");
    std::ofstream(m_Root / "scripts" / "events.lua") << kEvents;
    kelvo::CEventLua::AddRegistration(&CElement::RegisterLua);

    CElement created(0, 0, CElement::CHANGING);
    created.FireOnCreate();
    created.FireOnDrop();
    CElement carried(created);
    carried.FireOnPickup(true);
    CElement placed(0, 0, 0);
    // The assignment replaces the id that placed got when it was created.
    placed = carried;
    placed.FireOnInsert(true);
    CElement refused(placed);
    // The copy brought the glow along; clearing its own list leaves the one in placed untouched.
    refused.m_Effects.clear();
    refused.FireOnInsert(false);

    std::string const id = std::to_string(created.GetHintId());
    // Create and drop pass no flag, so Lua shows nil for them.
    EXPECT_EQ(Seen(),
        "create " + id + " 1 nil;drop " + id + " 1 nil;pickup " + id + " 1 true;insert " + id + " 1 true;insert " + id
            + " 1 false;");
    // The script's write of the step went to the caller's element, at once.
    EXPECT_EQ(carried.m_Angle, 4);
    EXPECT_FALSE(carried.m_IsRotating);
    // An accepted insertion leaves the glow on the element; a refused one does not.
    EXPECT_EQ(placed.m_Effects.size(), 1u);
    EXPECT_TRUE(refused.m_Effects.empty());
}
