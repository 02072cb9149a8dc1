/*
 * Checks the Lua states that run the game's scripts: running a file and its entry function,
 * handing values and game objects to script functions, and reporting errors. A test creates a
 * state for a script, runs it, calls functions in it and reads the script's globals back, since
 * these hold what the script received. Script errors are judged by the standard output, while a
 * fatal error has to arrive as a C++ exception. Several tests end by checking that the Lua stack
 * is empty, because values left behind by calls would pile up during a game.
 */
#include "game/core/script/KelvoLua.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "game/core/data/DataError.h"
#include "game/core/script/EventLua.h"

namespace {

std::string Script(char const* name)
{
    return std::string(FLOEWARD_TEST_DATA) + "/coregame/scripts/" + name;
}

// A global that was never set is nil and reads as 0, so a 0 does not prove that the script
// assigned it. The pop restores the stack, which the stack checks below count on.
double GlobalNumber(CLua& lua, char const* name)
{
    lua_getglobal(lua.GetState(), name);
    double const value = lua_tonumber(lua.GetState(), -1);
    lua_pop(lua.GetState(), 1);
    return value;
}

std::string GlobalText(CLua& lua, char const* name)
{
    lua_getglobal(lua.GetState(), name);
    char const* text = lua_tostring(lua.GetState(), -1);
    // Lua gives null for a value that is neither text nor number. The text is copied before the
    // pop, because Lua may free it once it is off the stack.
    std::string value = text ? text : "<not a text>";
    lua_pop(lua.GetState(), 1);
    return value;
}

bool GlobalBool(CLua& lua, char const* name)
{
    lua_getglobal(lua.GetState(), name);
    // In Lua only nil and false are false, so a global holding 0 reads as true here.
    bool const value = lua_toboolean(lua.GetState(), -1);
    lua_pop(lua.GetState(), 1);
    return value;
}

// Runs the action and returns what it printed on standard output.
template <typename Action>
std::string Printed(Action action)
{
    // Only one capture of the standard output can be active at a time, so calls of Printed must
    // not be nested.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// A report is a time, two blanks, the message and a line break. The message part also accepts line
// breaks, which a dot would not, so two reports in a row would match as one; ReportedMessages
// therefore splits the lines first.
std::regex const kReportLine("^\\d\\d:\\d\\d:\\d\\d:  ([\\s\\S]*)\n$");

// The message of one report; fails the test when the output is no report.
std::string ReportedMessage(std::string const& output)
{
    std::smatch match;
    EXPECT_TRUE(std::regex_match(output, match, kReportLine)) << output;
    // After a failed match there are no groups, and the test goes on with an empty message once
    // the failure is noted.
    return match.size() > 1 ? match[1].str() : std::string();
}

}

namespace probe {

// A bound game object, passed to scripts by reference.
struct CProbe {
    int m_Value = 0;
};

// Lies in the namespace of CProbe, so that it can be found through its argument. The script gets
// the pointer and not a copy, so changes it makes reach the game's object.
void PushScriptObject(lua_State* state, CProbe* object)
{
    luabind::object(state, object).push(state);
}

// A state with the probe class and a bound function that ends the program with a
// fatal error.
class CProbeLua : public kelvo::CKelvoLua {
public:
    explicit CProbeLua(std::string const& script)
        : CKelvoLua(script, "")
    {
    }

protected:
    void RegisterBindings(lua_State* state) override
    {
        // The base class registers the value classes. Without this call a script of this state
        // could not be handed a vector.
        CKelvoLua::RegisterBindings(state);
        // The plus sign in front of the lambda turns it into a plain function pointer, from which
        // luabind can read the signature.
        luabind::module(state)[luabind::class_<CProbe>("probe_class").def_readwrite("value", &CProbe::m_Value),
            luabind::def(
                "fail_fatally", +[] { throw kelvo::CDataError("config.xml is missing"); })];
    }
};

}

TEST(Lua, RunRegistersOnceAndRunsFileAndEntryEachTime)
{
    kelvo::CKelvoLua lua(Script("counting.lua"), "main");
    // No output means that no error was reported.
    EXPECT_EQ(Printed([&] { lua.Run(); }), "");
    EXPECT_EQ(GlobalNumber(lua, "runs"), 1);
    EXPECT_EQ(GlobalNumber(lua, "mains"), 1);
    // The second run would abort on registering the value classes twice.
    lua.Run();
    EXPECT_EQ(GlobalNumber(lua, "runs"), 2);
    EXPECT_EQ(GlobalNumber(lua, "mains"), 2);
}

TEST(Lua, EmptyFunctionNameRunsOnlyTheFile)
{
    kelvo::CKelvoLua lua(Script("counting.lua"), "");
    lua.Run();
    EXPECT_EQ(GlobalNumber(lua, "runs"), 1);
    EXPECT_EQ(GlobalNumber(lua, "mains"), 0);
}

TEST(Lua, ScriptWithoutEntryReportsOneLineAndEventsStillWork)
{
    kelvo::CKelvoLua lua(Script("no_main.lua"), "main");
    std::string const message = ReportedMessage(Printed([&] { lua.Run(); }));
    // Calling a missing main is calling nil, hence the word looked for. The file itself has run by
    // then, so its other functions exist and the event below reaches them.
    EXPECT_NE(message.find("nil"), std::string::npos) << message;
    EXPECT_EQ(Printed([&] { lua.CallFunction("on_test_event", { int32_t(7) }); }), "");
    EXPECT_EQ(GlobalNumber(lua, "received"), 7);
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST(Lua, FailingFilesReportOneLineAndSkipTheEntry)
{
    struct Case {
        char const* script;
        char const* expected;
    };
    // Lua puts the script name and line before a syntax error, so the second case also checks that
    // the file's name was passed on to Lua.
    for (Case const& c : { Case{ "missing.lua", "cannot read " }, Case{ "broken.lua", "broken.lua:3:" } }) {
        kelvo::CKelvoLua lua(Script(c.script), "main");
        std::string const message = ReportedMessage(Printed([&] { lua.Run(); }));
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.script << ": " << message;
        EXPECT_EQ(lua_gettop(lua.GetState()), 0);
    }
}

TEST(Lua, ValueClassesBuildFromNumbers)
{
    kelvo::CKelvoLua lua(Script("values.lua"), "main");
    EXPECT_EQ(Printed([&] { lua.Run(); }), "");
    luabind::object const globals = luabind::globals(lua.GetState());
    auto const r = luabind::object_cast<Engine::TRect<int>>(globals["r"]);
    EXPECT_EQ(r.m_X, 1);
    EXPECT_EQ(r.m_Y, 2);
    // A negative width comes through as it is; the rectangle is not normalised.
    EXPECT_EQ(r.m_Width, -3);
    EXPECT_EQ(r.m_Height, 4);
    EXPECT_EQ(luabind::object_cast<Engine::Color>(globals["c"]), Engine::Color(0, 0, 0, 255));
    EXPECT_EQ(luabind::object_cast<Engine::Vector2>(globals["v"]), Engine::Vector2(3, 4.5f));
    EXPECT_EQ(luabind::object_cast<Engine::TRect<int>>(globals["empty_rect"]).m_Width, 0);

    // There is no constructor that takes a single number, so luabind refuses the call and the
    // refusal is reported like other script errors.
    std::string const message = ReportedMessage(Printed([&] { lua.CallFunction("one_number_vector"); }));
    EXPECT_NE(message.find("No matching overload"), std::string::npos) << message;
}

TEST(Lua, CallFunctionConvertsEachArgument)
{
    probe::CProbeLua lua(Script("values.lua"));
    lua.Run();
    // A null with a type: it is passed as an object pointer, and the script receives nil for it.
    probe::CProbe* noObject = nullptr;
    EXPECT_EQ(Printed([&] {
        // One argument of each kind, in the order of the globals checked below. The fractions 0.25
        // and 1.5 are exact in binary, so they can be compared for equality.
        lua.CallFunction("record", { int32_t(-5), 0.25f, true, "text", Engine::Vector2(1.5f, -2), noObject });
    }),
        "");
    EXPECT_EQ(GlobalNumber(lua, "got_number"), -5);
    EXPECT_EQ(GlobalNumber(lua, "got_fraction"), 0.25);
    EXPECT_TRUE(GlobalBool(lua, "got_flag"));
    EXPECT_EQ(GlobalText(lua, "got_text"), "text");
    EXPECT_EQ(GlobalNumber(lua, "got_point_x"), 1.5);
    EXPECT_EQ(GlobalNumber(lua, "got_point_y"), -2);
    EXPECT_TRUE(GlobalBool(lua, "got_object_is_nil"));

    // An object goes by reference: the script changes the game's object. The
    // function's name is as long as its view, not up to a zero.
    probe::CProbe probe;
    // The view covers 5 of the 8 characters, so the function called is "touch". Taking the name up
    // to its closing zero would look for "touching" instead.
    lua.CallFunction(std::string_view("touching", 5), { &probe });
    EXPECT_EQ(probe.m_Value, 42);
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST(Lua, ErrorMessagesThatAreNeitherTextNorNumberPrintAsNull)
{
    kelvo::CKelvoLua lua(Script("values.lua"), "");
    lua.Run();
    EXPECT_EQ(ReportedMessage(Printed([&] { lua.CallFunction("fail_with_text"); })), "plain failure");
    // Lua converts a number to text on request, so 404 is reported like a text. A table has no
    // such conversion and leaves "(null)".
    EXPECT_EQ(ReportedMessage(Printed([&] { lua.CallFunction("fail_with_number"); })), "404");
    EXPECT_EQ(ReportedMessage(Printed([&] { lua.CallFunction("fail_with_table"); })), "(null)");
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

namespace {

// The report lines of an output, without their times.
std::vector<std::string> ReportedMessages(std::string const& output)
{
    std::vector<std::string> messages;
    std::istringstream lines(output);
    // Reading a line strips its line break, but the report pattern demands one, so it is put back.
    for (std::string line; std::getline(lines, line);)
        messages.push_back(ReportedMessage(line + "\n"));
    return messages;
}

}

TEST(Lua, ARepeatedErrorIsPrintedOnceAndCountedUntilTheStateCloses)
{
    // Held by a pointer so that the test can close the state inside a capture: the counts of
    // repeated errors are printed when it is destroyed.
    auto lua = std::make_unique<kelvo::CKelvoLua>(Script("values.lua"), "");
    lua->Run();
    // Two handlers that fail on every frame for a hundred frames.
    std::string const running = Printed([&] {
        for (int frame = 0; frame < 100; ++frame) {
            lua->CallFunction("fail_with_text");
            lua->CallFunction("on_missing_event");
        }
    });
    EXPECT_EQ(lua_gettop(lua->GetState()), 0);
    std::vector<std::string> const first = ReportedMessages(running);
    // A hundred frames with two failing calls make 200 errors, of which only the first of each
    // message is printed.
    ASSERT_EQ(first.size(), 2u) << running;
    EXPECT_EQ(first[0], "plain failure");
    EXPECT_NE(first[1].find("on_missing_event"), std::string::npos) << first[1];

    std::vector<std::string> const closing = ReportedMessages(Printed([&] { lua.reset(); }));
    ASSERT_EQ(closing.size(), 2u);
    // The first occurrence was printed while running, so 100 errors leave 99 repetitions.
    // Searching the list accepts the two closing lines in either order.
    EXPECT_NE(std::find(closing.begin(), closing.end(), "plain failure (repeated 99 times)"), closing.end());
    EXPECT_NE(std::find(closing.begin(), closing.end(), first[1] + " (repeated 99 times)"), closing.end());
}

TEST(Lua, ErrorsThatDifferAreEachPrinted)
{
    kelvo::CKelvoLua lua(Script("values.lua"), "");
    lua.Run();
    // The level 0 keeps Lua from putting a place in the script before the message, so the texts
    // are exactly "failure 0" to "failure 299".
    luaL_dostring(lua.GetState(), "function fail_numbered(n) error('failure ' .. n, 0) end");
    // More different messages than a state remembers: none is left out.
    int const count = 300;
    std::string const output = Printed([&] {
        for (int32_t n = 0; n < count; ++n)
            lua.CallFunction("fail_numbered", { n });
    });
    std::vector<std::string> const messages = ReportedMessages(output);
    ASSERT_EQ(messages.size(), static_cast<size_t>(count));
    // The number of messages and the last of them together show that printing did not stop
    // somewhere on the way.
    EXPECT_EQ(messages.back(), "failure 299");
}

TEST(Lua, TryCallFunctionLeavesTheMessageToTheCaller)
{
    kelvo::CKelvoLua lua(Script("values.lua"), "");
    lua.Run();
    std::string output = Printed([&] { EXPECT_FALSE(lua.TryCallFunction("fail_with_text")); });
    EXPECT_EQ(output, "");
    // After a false result the caller fetches the message itself, and the stack is empty once that
    // is done.
    EXPECT_EQ(lua.PopErrorMessage(), "plain failure");
    EXPECT_EQ(lua_gettop(lua.GetState()), 0);
}

TEST(Lua, FatalErrorInsideABoundCallEndsAsFatalError)
{
    probe::CProbeLua lua(Script("counting.lua"));
    lua.Run();
    // Even a script that catches the error does not keep the game going.
    luaL_dostring(lua.GetState(), "function guarded() pcall(fail_fatally) end function direct() fail_fatally() end");
    for (char const* function : { "direct", "guarded" }) {
        // In "guarded" the pcall swallows the error and the script function ends normally, yet
        // CallFunction still has to throw the same CDataError as in "direct".
        try {
            lua.CallFunction(function);
            ADD_FAILURE() << function << " went on";
        } catch (kelvo::CDataError const& error) {
            EXPECT_STREQ(error.what(), "config.xml is missing");
        }
    }
    // The state is usable again afterwards.
    EXPECT_EQ(Printed([&] { lua.Run(); }), "");
}

TEST(EventLua, WithoutMainReportsOneLineAndTheGameGoesOn)
{
    // The folder is set first because the event script is found from the working directory. The
    // report about main is printed when the first call of Instance creates the state, so nothing
    // in the same process may have asked for it before.
    std::filesystem::current_path(std::string(FLOEWARD_TEST_DATA) + "/coregame/events_without_main");
    std::string output;
    kelvo::CEventLua* events = nullptr;
    output = Printed([&] { events = &kelvo::CEventLua::Instance(); });
    EXPECT_NE(ReportedMessage(output).find("main"), std::string::npos) << output;
    // Later calls give the same object, so the script is not run again and its globals last.
    EXPECT_EQ(&kelvo::CEventLua::Instance(), events);
    EXPECT_EQ(Printed([&] { events->CallFunction("on_level_start"); }), "");
    EXPECT_EQ(GlobalNumber(*events, "level_started"), 1);
    // An event the script does not handle is one more line.
    ReportedMessage(Printed([&] { events->CallFunction("on_combo", { int32_t(3) }); }));
}
