#include "game/core/script/Lua.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <luabind/exception_handler.hpp>
#include <luabind/luabind.hpp>

#include "engine/support/pak/PakInterface.h"
#include "game/core/data/DataError.h"

namespace {

// The registry field where a fatal error thrown inside a bound call waits until
// the call that entered the script can throw it again.
char const kFatalErrorKey[] = "floeward_fatal_error";

// luabind turns every exception out of a bound function into a script error, which
// would report a fatal error of the game as one line and go on. The handler keeps
// its message aside as well, so that the game still ends with it.
void KeepFatalError(lua_State* state, kelvo::CDataError const& error)
{
    lua_pushstring(state, error.what());
    lua_setfield(state, LUA_REGISTRYINDEX, kFatalErrorKey);
    lua_pushstring(state, error.what());
}

// Reads the script through the pak file layer and compiles it; on failure the
// message is on top of the stack.
bool LoadScript(lua_State* state, std::string const& name)
{
    errno = 0;
    std::string text;
    if (!PakReadWholeFile(name, text)) {
        char const* reason = errno != 0 ? std::strerror(errno) : "No such file or directory";
        lua_pushfstring(state, "cannot read %s: %s", name.c_str(), reason);
        return false;
    }
    std::string const chunkName = "@" + name;
    return luaL_loadbuffer(state, text.data(), text.size(), chunkName.c_str()) == LUA_OK;
}

// How many different messages a state remembers as reported; past that, new
// ones are written every time (a script whose message changes on every call
// would otherwise grow the list without end).
size_t const kMostRememberedErrors = 256;

// One report line: the time of day, two blanks and the message.
void PrintReport(std::string const& message)
{
    std::time_t const now = std::time(nullptr);
    std::tm const* local = std::localtime(&now);
    std::printf("%02d:%02d:%02d:  %s\n", local->tm_hour, local->tm_min, local->tm_sec, message.c_str());
    std::fflush(stdout);
}

std::string PopMessage(lua_State* state)
{
    // A string or a number is the message; any other value prints as a
    // missing text would.
    std::string message = "(null)";
    if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER) {
        size_t length = 0;
        char const* text = lua_tolstring(state, -1, &length);
        message.assign(text, length);
    }
    lua_pop(state, 1);
    return message;
}

}

// What a state may still use, and whether it has been stopped for using too much.
struct CLua::Budget {
    std::string m_ScriptName;
    size_t m_Bytes = 0;
    uint64_t m_Instructions = 0;
    // While a script runs it gets no byte past the limit; outside, the game's
    // own calls into the state (its error message, closing it) get a little more.
    bool m_Running = false;
    // The message the state was stopped with; empty while it runs.
    std::string m_Stopped;
};

namespace {

// The hook runs once every so many instructions.
int const kHookInterval = 1000;

size_t const kMemoryOutsideScripts = size_t(1) << 20;

// Lua's allocator, refusing to grow the state past its limit (Lua then raises
// its out-of-memory error). Shrinking never fails, as Lua requires.
void* LimitedAllocate(void* userData, void* block, size_t oldSize, size_t newSize)
{
    auto* budget = static_cast<CLua::Budget*>(userData);
    size_t& bytes = budget->m_Bytes;
    size_t const held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        bytes -= held;
        return nullptr;
    }
    size_t const limit = CLua::kMostMemory + (budget->m_Running ? 0 : kMemoryOutsideScripts);
    if (newSize > held && bytes - held + newSize > limit)
        return nullptr;
    void* const grown = std::realloc(block, newSize);
    if (grown)
        bytes = bytes - held + newSize;
    return grown;
}

// Stops a script that has run its entry's instructions, and any code of a
// stopped state that a script's own pcall tries to go on with.
void CountInstructions(lua_State* state, lua_Debug*)
{
    void* userData = nullptr;
    lua_getallocf(state, &userData);
    auto* budget = static_cast<CLua::Budget*>(userData);
    budget->m_Instructions += kHookInterval;
    if (budget->m_Stopped.empty() && budget->m_Instructions <= CLua::kMostInstructions)
        return;
    if (budget->m_Stopped.empty()) {
        budget->m_Stopped = "the script " + budget->m_ScriptName + " is stopped: it ran more than "
            + std::to_string(CLua::kMostInstructions) + " instructions without returning";
    }
    lua_pushstring(state, budget->m_Stopped.c_str());
    lua_error(state);
}

}

CScriptValue::CScriptValue(lua_State* state, int index)
    : m_State(state)
{
    lua_pushvalue(state, index);
    m_Reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

CScriptValue::~CScriptValue()
{
    luaL_unref(m_State, LUA_REGISTRYINDEX, m_Reference);
}

void CScriptValue::Push(lua_State* state) const
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, m_Reference);
}

void PushScriptObject(lua_State* state, CScriptValue* value)
{
    value->Push(state);
}

CScriptArg::CScriptArg(int32_t value)
    : m_Kind(Kind::Integer)
    , m_Integer(value)
{
}

CScriptArg::CScriptArg(float value)
    : m_Kind(Kind::Float)
    , m_Float(value)
{
}

CScriptArg::CScriptArg(bool value)
    : m_Kind(Kind::Boolean)
    , m_Boolean(value)
{
}

CScriptArg::CScriptArg(char const* value)
    : m_Kind(Kind::Text)
    , m_Text(value ? value : "")
{
}

CScriptArg::CScriptArg(std::string const& value)
    : m_Kind(Kind::Text)
    , m_Text(value)
{
}

CScriptArg::CScriptArg(Engine::Vector2 const& value)
    : m_Kind(Kind::Vector)
    , m_Vector(value)
{
}

void CScriptArg::Push(lua_State* state) const
{
    switch (m_Kind) {
    case Kind::Integer: lua_pushnumber(state, m_Integer); break;
    case Kind::Float: lua_pushnumber(state, m_Float); break;
    case Kind::Boolean: lua_pushboolean(state, m_Boolean); break;
    case Kind::Text: lua_pushlstring(state, m_Text.data(), m_Text.size()); break;
    case Kind::Vector: luabind::push(state, m_Vector); break;
    case Kind::Object:
        if (m_Object)
            m_Pusher(state, m_Object);
        else
            lua_pushnil(state);
        break;
    }
}

CLua::CLua(std::string const& scriptName, std::string const& functionName, FileAccess files)
    : m_FunctionName(functionName)
    , m_ScriptName(scriptName)
{
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, [] { luabind::register_exception_handler<kelvo::CDataError>(&KeepFatalError); });

    m_Budget = std::make_unique<Budget>();
    m_Budget->m_ScriptName = scriptName;
    m_State = lua_newstate(&LimitedAllocate, m_Budget.get());
    if (!m_State)
        throw std::bad_alloc();
    lua_sethook(m_State, &CountInstructions, LUA_MASKCOUNT, kHookInterval);
    luabind::open(m_State);
    // Only what the scripts need: no debug library, no loading of native code.
    luaL_requiref(m_State, "_G", luaopen_base, 1);
    luaL_requiref(m_State, LUA_COLIBNAME, luaopen_coroutine, 1);
    luaL_requiref(m_State, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(m_State, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(m_State, LUA_MATHLIBNAME, luaopen_math, 1);
    if (files == FileAccess::Allowed)
        luaL_requiref(m_State, LUA_IOLIBNAME, luaopen_io, 1);
    lua_settop(m_State, 0);
}

CLua::~CLua()
{
    for (auto const& [message, repeats] : m_ErrorRepeats) {
        if (repeats > 0)
            PrintReport(message + " (repeated " + std::to_string(repeats) + (repeats == 1 ? " time)" : " times)"));
    }
    lua_close(m_State);
}

void CLua::Run()
{
    if (!m_Registered) {
        RegisterBindings(m_State);
        m_Registered = true;
    }
    int const top = lua_gettop(m_State);
    bool const ran = LoadScript(m_State, m_ScriptName) && ProtectedCall(0);
    RethrowFatalError();
    if (!ran) {
        ReportError(m_State);
        lua_settop(m_State, top);
        return;
    }
    if (!m_FunctionName.empty())
        CallFunction(m_FunctionName);
}

void CLua::CallFunction(std::string_view name, std::initializer_list<CScriptArg> arguments)
{
    if (!TryCallFunction(name, arguments))
        ReportError(m_State);
}

bool CLua::TryCallFunction(std::string_view name, std::initializer_list<CScriptArg> arguments)
{
    if (!m_Budget->m_Stopped.empty()) {
        lua_pushstring(m_State, m_Budget->m_Stopped.c_str());
        return false;
    }
    int const top = lua_gettop(m_State);
    // What lua_getglobal does, without a copy of the name to end it with a zero.
    lua_rawgeti(m_State, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(m_State, name.data(), name.size());
    lua_gettable(m_State, -2);
    lua_remove(m_State, -2);
    // Lua's own message for this case does not say which function is missing.
    if (lua_isnil(m_State, -1)) {
        lua_pop(m_State, 1);
        lua_pushfstring(m_State, "attempt to call a nil value (global '%s')", std::string(name).c_str());
        return false;
    }
    try {
        for (CScriptArg const& argument : arguments)
            argument.Push(m_State);
    } catch (std::exception const& error) {
        lua_settop(m_State, top);
        lua_pushstring(m_State, error.what());
        return false;
    }
    bool const called = ProtectedCall(static_cast<int>(arguments.size()));
    RethrowFatalError();
    if (called)
        lua_settop(m_State, top);
    return called;
}

std::string CLua::PopErrorMessage()
{
    return PopMessage(m_State);
}

void CLua::RegisterBindings(lua_State* state)
{
}

void CLua::ReportError(lua_State* state)
{
    std::string const message = PopMessage(state);
    auto const reported = m_ErrorRepeats.find(message);
    if (reported != m_ErrorRepeats.end()) {
        ++reported->second;
        return;
    }
    if (m_ErrorRepeats.size() < kMostRememberedErrors)
        m_ErrorRepeats.emplace(message, 0);
    PrintReport(message);
}

bool CLua::ProtectedCall(int argumentCount)
{
    if (!m_Budget->m_Stopped.empty()) {
        lua_pop(m_State, argumentCount + 1);
        lua_pushstring(m_State, m_Budget->m_Stopped.c_str());
        return false;
    }
    m_Budget->m_Instructions = 0;
    // A script called from inside a script's bound call keeps the outer one's
    // limit on memory.
    bool const outer = !m_Budget->m_Running;
    m_Budget->m_Running = true;
    int const result = lua_pcall(m_State, argumentCount, 0, 0);
    if (outer)
        m_Budget->m_Running = false;
    if (result == LUA_ERRMEM && m_Budget->m_Stopped.empty()) {
        m_Budget->m_Stopped = "the script " + m_ScriptName + " is stopped: it needed more than "
            + std::to_string(kMostMemory >> 20) + " MB of memory";
        lua_pop(m_State, 1);
        lua_pushstring(m_State, m_Budget->m_Stopped.c_str());
    }
    return result == LUA_OK;
}

void CLua::RethrowFatalError()
{
    lua_getfield(m_State, LUA_REGISTRYINDEX, kFatalErrorKey);
    if (lua_isnil(m_State, -1)) {
        lua_pop(m_State, 1);
        return;
    }
    std::string const message = lua_tostring(m_State, -1);
    lua_pop(m_State, 1);
    lua_pushnil(m_State);
    lua_setfield(m_State, LUA_REGISTRYINDEX, kFatalErrorKey);
    throw kelvo::CDataError(message);
}
