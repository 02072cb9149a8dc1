/*
 * Steps timed actions on a CEventImage through its Update and checks both the property they drive
 * and whether they have left m_Actions. The tests with scripts first build a CHelpLua, which runs
 * a script file and sets itself as script host, and then use Keep to make the image reachable by
 * id. CallFunction lets the script act on the image, Update makes the callback happen, and
 * CallCount and LastCall read what the script recorded in its global calls table.
 */
#include "game/core/sprites/Action.h"

#include <gtest/gtest.h>

#include <functional>

extern "C" {
#include <lua.h>
}

#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/EventImage.h"

using namespace kelvo;
using namespace kelvo::actions;

namespace {

// The help window's script state as far as the actions need it.
class CHelpLua : public CKelvoLua {
public:
    CHelpLua()
        : CKelvoLua(std::string(FLOEWARD_TEST_DATA) + "/coregame/scripts/actions.lua", "")
    {
        // Run is called from this class's own constructor body, where virtual calls already reach
        // the RegisterBindings below; from the base constructor they would not.
        Run();
        SetScriptHost(this, CScriptArg("help window"));
    }
    ~CHelpLua() override
    {
        ClearScriptHost();
        // The lookup is static and refers to a test's image, so it is taken down here and does not
        // carry over into the next test.
        CEventImage::SetScriptLookup(nullptr);
    }

    // Scripts reach the image by the id 0, as the window's first image.
    void Keep(CEventImage& image)
    {
        image.m_ScriptId = 0;
        // The image is captured by reference, so it has to live for as long as scripts may ask for
        // it.
        CEventImage::SetScriptLookup([&image](int32_t id) { return id == 0 ? &image : nullptr; });
    }

    int CallCount()
    {
        lua_getglobal(GetState(), "calls");
        int const count = static_cast<int>(lua_rawlen(GetState(), -1));
        lua_pop(GetState(), 1);
        return count;
    }

    // A field of the last recorded call.
    std::string LastCall(char const* field)
    {
        lua_getglobal(GetState(), "calls");
        // Lua counts from 1, so the length is also the index of the last entry. With no recorded
        // call this pushes nil, which the field access below cannot index, so tests assert the
        // count first.
        lua_rawgeti(GetState(), -1, static_cast<int>(lua_rawlen(GetState(), -1)));
        lua_getfield(GetState(), -1, field);
        char const* text = lua_tostring(GetState(), -1);
        // A number comes back as its text, nil as "nil", and a value without a text form, such as
        // a table, as "?". The text is copied before the pop, since Lua keeps the pointer good
        // only while the value is on the stack.
        std::string value = lua_isnil(GetState(), -1) ? "nil" : text ? text : "?";
        lua_pop(GetState(), 3);
        return value;
    }

protected:
    void RegisterBindings(lua_State* state) override
    {
        CKelvoLua::RegisterBindings(state);
        CImage::RegisterLua(state);
        CEventImage::RegisterLua(state);
    }
};

std::string Printed(std::function<void()> const& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

}

TEST(Action, PropertyActionsFollowTheirTimelines)
{
    CEventImage image("IMAGE_NONE", 0, Engine::Vector2(0, 0), 0.0f);
    image.AddAction(std::make_shared<CMoveAction>(&image, Engine::Vector2(100, 50), 1000, "", 0));
    image.Update(250);
    // 250 of 1000 is a quarter of the way: 100 / 4 = 25 and 50 / 4 = 12.5.
    EXPECT_EQ(image.GetPos(), Engine::Vector2(25, 12.5f));
    image.Update(749);
    // 250 + 749 = 999, one short of the duration, so the action must still be there.
    EXPECT_EQ(image.m_Actions.size(), 1u);
    image.Update(1);
    EXPECT_EQ(image.GetPos(), Engine::Vector2(100, 50));
    EXPECT_TRUE(image.m_Actions.empty());

    image.SetScale(1.0f);
    image.AddAction(std::make_shared<CAlphaAction>(&image, 0, 1000, "", 0));
    image.AddAction(std::make_shared<CScaleAction>(&image, 3.0f, 400, "", 0));
    image.AddAction(std::make_shared<CRotateAction>(&image, 2.0f, 1000, "", 0));
    image.Update(300);
    EXPECT_EQ(image.GetAlpha(), 178); // 255 - 76.5, truncated toward zero
    // Three quarters of the 400 are over: 1 + 0.75 x (3 - 1) = 2.5.
    EXPECT_FLOAT_EQ(image.m_Scale, 2.5f);
    EXPECT_FLOAT_EQ(image.GetAngle(), 0.6f);
    image.Update(100);
    EXPECT_EQ(image.m_Scale, 3.0f);
    // At 400 the scale action is done, while the alpha and rotate actions run on to 1000.
    EXPECT_EQ(image.m_Actions.size(), 2u);
}

TEST(Action, DurationZeroWritesTheTargetAtOnce)
{
    CEventImage image("IMAGE_NONE", 0, Engine::Vector2(5, 5), 0.0f);
    image.AddAction(std::make_shared<CMoveAction>(&image, Engine::Vector2(7, 8), 0, "", 0));
    image.Update(0);
    EXPECT_EQ(image.GetPos(), Engine::Vector2(7, 8));
    EXPECT_TRUE(image.m_Actions.empty());
}

TEST(Action, LaterActionOnTheSamePropertyWins)
{
    CEventImage image("IMAGE_NONE", 0, Engine::Vector2(0, 0), 0.0f);
    image.AddAction(std::make_shared<CMoveAction>(&image, Engine::Vector2(100, 0), 1000, "", 0));
    image.AddAction(std::make_shared<CMoveAction>(&image, Engine::Vector2(0, 200), 1000, "", 0));
    image.Update(500);
    // Halfway, the first action alone would give (50, 0). The second writes both components after
    // it, so x is back at 0 and the two moves do not add up.
    EXPECT_EQ(image.GetPos(), Engine::Vector2(0, 100));
}

TEST(Action, FinishedActionCallsBackInTheSameUpdate)
{
    CHelpLua lua;
    CEventImage image("IMAGE_NONE", 0, Engine::Vector2(0, 0), 0.0f);
    lua.Keep(image);
    lua.CallFunction("move_and_call", { &image });
    image.Update(60);
    EXPECT_EQ(lua.CallCount(), 0);
    image.Update(40);
    // Asserted, not just expected, because LastCall needs an entry to read.
    ASSERT_EQ(lua.CallCount(), 1);
    EXPECT_EQ(lua.LastCall("window"), "help window");
    EXPECT_EQ(lua.LastCall("x"), "10"); // the image had reached its target
    lua_getglobal(lua.GetState(), "last_call_object_tag");
    lua_call(lua.GetState(), 0, 1);
    EXPECT_STREQ(lua_tostring(lua.GetState(), -1), "mine");
    lua_pop(lua.GetState(), 1);
    EXPECT_TRUE(image.m_Actions.empty());
}

TEST(Action, DelayedCallWithoutObjectPassesNil)
{
    CHelpLua lua;
    CEventImage image("IMAGE_NONE", 0, Engine::Vector2(0, 0), 0.0f);
    lua.Keep(image);
    lua.CallFunction("call_later", { &image });
    image.Update(499);
    EXPECT_EQ(lua.CallCount(), 0);
    image.Update(1);
    ASSERT_EQ(lua.CallCount(), 1);
    EXPECT_EQ(lua.LastCall("object"), "nil");
    EXPECT_TRUE(image.m_Actions.empty());
}

TEST(Action, ScriptErrorIsPrintedAndTheActionEnds)
{
    CHelpLua lua;
    CEventImage image("IMAGE_NONE", 0, Engine::Vector2(0, 0), 0.0f);
    lua.Keep(image);
    lua.CallFunction("call_failing", { &image });
    EXPECT_EQ(Printed([&] { image.Update(10); }), "-- the page broke\n");
    EXPECT_TRUE(image.m_Actions.empty());
    // Neither the error message nor a handler may stay behind on the Lua stack.
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST(Action, AlphaIsKeptUnclampedAndActionsStartFromIt)
{
    CHelpLua lua;
    CEventImage image("IMAGE_NONE", 0, Engine::Vector2(0, 0), 0.0f);
    lua.Keep(image);
    lua.CallFunction("fade_from_high", { &image });
    EXPECT_EQ(image.GetAlpha(), 300);
    EXPECT_EQ(image.m_Alpha, 255);
    image.Update(50);
    // 150 is half of the raw 300; half of the held 255 would be 127.
    EXPECT_EQ(image.GetAlpha(), 150);
}
