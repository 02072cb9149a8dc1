/*
 * Runs a Lua script against the particle library and reads the outcome back from the script's
 * global variables. CParticleScript chooses the order in which the bindings are registered, Run
 * executes the script, and Number, Text and Bool fetch one global each. Drawing goes through the
 * shared particle host, whose render list has to be emptied before and after use.
 */
#include "particles/library/ParticleLua.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "game/core/script/KelvoLua.h"
#include "particles/ParticleHost.h"

namespace {

// A game script state that also knows the particle library, registered before
// or after the game's own classes, and then once more.
class CParticleScript : public kelvo::CKelvoLua {
public:
    explicit CParticleScript(bool libraryFirst)
        : CKelvoLua(std::string(FLOEWARD_TEST_DATA) + "/particles/tree.lua", "build")
        , m_LibraryFirst(libraryFirst)
    {
    }

protected:
    // Reads m_LibraryFirst, which is set only after the base constructor has finished. During that
    // constructor a virtual call would reach the base version and leave out the library.
    void RegisterBindings(lua_State* state) override
    {
        if (m_LibraryFirst)
            gk::graphics::RegisterLua(state);
        CKelvoLua::RegisterBindings(state);
        gk::graphics::RegisterLua(state);
    }

private:
    bool m_LibraryFirst = false;
};

double Number(CLua& lua, char const* name)
{
    // A global that is missing or not a number reads as 0, so expecting any other number also
    // shows that the script set it. The pop keeps the Lua stack level between calls.
    lua_getglobal(lua.GetState(), name);
    double const value = lua_tonumber(lua.GetState(), -1);
    lua_pop(lua.GetState(), 1);
    return value;
}

std::string Text(CLua& lua, char const* name)
{
    lua_getglobal(lua.GetState(), name);
    char const* text = lua_tostring(lua.GetState(), -1);
    // Copied before the pop, since Lua may free the characters once the value has left the stack.
    std::string value = text ? text : "<not a text>";
    lua_pop(lua.GetState(), 1);
    return value;
}

bool Bool(CLua& lua, char const* name)
{
    lua_getglobal(lua.GetState(), name);
    // A missing global reads as false, because nil counts as false in Lua.
    bool const value = lua_toboolean(lua.GetState(), -1);
    lua_pop(lua.GetState(), 1);
    return value;
}

TEST(ParticleLuaTest, ScriptBuildsATreeWhicheverRegistrationComesFirst)
{
    for (bool libraryFirst : { true, false }) {
        SCOPED_TRACE(libraryFirst ? "library first" : "game first");
        CParticleScript lua(libraryFirst);
        // Anything printed during the run is caught here, and the test expects nothing.
        testing::internal::CaptureStdout();
        lua.Run();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

        EXPECT_EQ(Text(lua, "by_index"), "first");
        EXPECT_EQ(Text(lua, "by_name"), "0");
        EXPECT_TRUE(Bool(lua, "out_of_range"));
        EXPECT_TRUE(Bool(lua, "no_such_name"));
        EXPECT_TRUE(Bool(lua, "same_color_class"));
        EXPECT_TRUE(Bool(lua, "same_vector_class"));
        EXPECT_EQ(Number(lua, "truncated_red"), 255);
        EXPECT_EQ(Number(lua, "first_alpha"), 4);
        EXPECT_EQ(Number(lua, "position_kept"), 3);
        EXPECT_EQ(Number(lua, "angle_speed"), 30);
        EXPECT_EQ(Number(lua, "angle_accel"), 5);
        EXPECT_FALSE(Bool(lua, "eternal_dead"));
        EXPECT_TRUE(Bool(lua, "unknown_dead"));
        EXPECT_EQ(Number(lua, "actions"), 2);
        EXPECT_TRUE(Bool(lua, "idle_found"));
        EXPECT_TRUE(Bool(lua, "move_kept"));
        EXPECT_EQ(Number(lua, "plain_parameter"), -1);
        EXPECT_EQ(Number(lua, "time_parameter"), -1);
        EXPECT_EQ(Number(lua, "period_parameter"), 1);
        EXPECT_EQ(Text(lua, "emitter_id"), "sparks");
        EXPECT_EQ(Number(lua, "destroyed_counter"), -1);

        gk::graphics::CParticleHost& host = gk::graphics::CParticleHost::Instance();
        // Empties the render list of quads left by earlier drawing, so that the images below come
        // from this draw call alone.
        host.Render();
        lua.CallFunction("draw");
        std::vector<std::string> images;
        for (auto const& quad : host.m_RenderList)
            images.push_back(quad.m_Image);
        // Clears the shared list for the next pass of the loop, after the names have been copied
        // out.
        host.Render();
        EXPECT_EQ(images, (std::vector<std::string>{ "root", "first", "named" }));
    }
}

TEST(ParticleLuaTest, UnmatchedCallIsAScriptError)
{
    CParticleScript lua(false);
    testing::internal::CaptureStdout();
    lua.Run();
    EXPECT_FALSE(lua.TryCallFunction("bad_call"));
    EXPECT_NE(lua.PopErrorMessage(), "");
    // The text does not matter here, but the capture must be ended: GoogleTest allows only one
    // capture of the output at a time.
    testing::internal::GetCapturedStdout();
}

}
