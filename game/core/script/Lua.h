#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/support/Vector2.h"

struct lua_State;

// A script value the game keeps alive (as a reference in the interpreter's
// registry) and can hand back to a script. It refers into its interpreter: it
// must be released before the interpreter is closed.
class CScriptValue {
public:
    // Takes the value at the stack index (the stack stays as it is).
    CScriptValue(lua_State* state, int index);
    ~CScriptValue();
    CScriptValue(CScriptValue const&) = delete;
    CScriptValue& operator=(CScriptValue const&) = delete;

    void Push(lua_State* state) const;

private:
    lua_State* m_State = nullptr;
    int m_Reference = 0;
};

// Passes a kept value to a script.
void PushScriptObject(lua_State* state, CScriptValue* value);

// One argument of a script call: a number, a boolean, a text, a vector2 (copied
// into a new script value) or a pointer to a bound game object (passed as a
// reference to that object, nil for null). A text argument refers to the
// caller's text, which outlives it: an argument lives only as long as the
// call it is written in. An object's class makes itself
// passable by declaring, beside the class, a function
//     void PushScriptObject(lua_State* state, Class* object);
// defined in its bindings file; the state must have the class registered.
class CScriptArg {
public:
    CScriptArg(int32_t value);
    CScriptArg(float value);
    CScriptArg(bool value);
    CScriptArg(char const* value);
    CScriptArg(std::string const& value);
    CScriptArg(Engine::Vector2 const& value);
    template <typename T>
    CScriptArg(T* object)
        : m_Kind(Kind::Object)
        , m_Object(object)
        , m_Pusher([](lua_State* state, void* pointer) { PushScriptObject(state, static_cast<T*>(pointer)); })
    {
    }

    // Pushes the value onto the interpreter's stack.
    void Push(lua_State* state) const;

private:
    enum class Kind { Integer, Float, Boolean, Text, Vector, Object };
    using Pusher = void (*)(lua_State* state, void* object);

    Kind m_Kind = Kind::Integer;
    int32_t m_Integer = 0;
    float m_Float = 0.0f;
    bool m_Boolean = false;
    std::string_view m_Text;
    Engine::Vector2 m_Vector;
    void* m_Object = nullptr;
    Pusher m_Pusher = nullptr;
};

// A script state: one Lua interpreter, one script file and the name of the
// global function called after the file ran. The bindings are registered into
// the interpreter once, on the first run. A script error is reported as one line
// on standard output and the game goes on; the same message again is only
// counted, and the counts are reported when the state closes, so that a handler
// failing on every frame writes its error once instead of a hundred lines a
// second. A fatal error of the game thrown inside a bound call still ends the
// program as a fatal error.
//
// A script must not freeze the game: each entry into it (the file's run, a
// function call) may run at most kMostInstructions instructions, and the whole
// state may hold at most kMostMemory bytes. A script over either is stopped and
// reported like a script error, naming the script; from then on the state runs
// nothing more (each later call fails with the same message, counted as a
// repeat) and the game goes on.
class CLua {
public:
    static constexpr uint64_t kMostInstructions = 20'000'000;
    static constexpr size_t kMostMemory = size_t(64) << 20;
    // What a state has used and whether it was stopped (kept in the .cpp).
    struct Budget;

    // Whether the state's scripts get the io library, and with it every file the
    // player may write.
    enum class FileAccess { Allowed, Denied };

    // Creates the interpreter with luabind and the libraries base (with
    // coroutines), string, table, math and (unless denied) io; runs nothing yet.
    // An empty function name means that no function is called after the file.
    CLua(std::string const& scriptName, std::string const& functionName, FileAccess files = FileAccess::Allowed);
    virtual ~CLua();
    CLua(CLua const&) = delete;
    CLua& operator=(CLua const&) = delete;

    // Registers the bindings (the first time), loads the script file through
    // the pak file layer and runs it, then calls the entry function. A file that
    // is missing or fails is reported and the entry function is not called.
    void Run();

    // Calls the global function of that name with the arguments and discards
    // its results; a missing function or a script error is reported.
    void CallFunction(std::string_view name, std::initializer_list<CScriptArg> arguments = {});

    // The same without the report: false on a script error, with the error
    // message left on top of the stack for the caller (PopErrorMessage).
    bool TryCallFunction(std::string_view name, std::initializer_list<CScriptArg> arguments = {});

    // The value on top of the stack as text, removed from the stack: strings and
    // numbers as they are, any other value as Lua prints it (its type and address,
    // or what its __tostring gives).
    std::string PopErrorMessage();

    lua_State* GetState() const { return m_State; }
    std::string const& GetScriptName() const { return m_ScriptName; }
    std::string const& GetFunctionName() const { return m_FunctionName; }

protected:
    // Registers this state's bindings into the interpreter; nothing here.
    virtual void RegisterBindings(lua_State* state);
    // Writes "<hh:mm:ss>:  <message>" for the message on top of the stack,
    // removes it and flushes standard output; a message already written is
    // removed and counted instead.
    virtual void ReportError(lua_State* state);

private:
    // Runs the function under the stack's arguments in protected mode with a
    // fresh instruction budget; false with the message on top of the stack.
    bool ProtectedCall(int argumentCount);
    // After a failed protected call: throws the game's fatal error when one was
    // thrown inside a bound call of this state.
    void RethrowFatalError();

    std::unique_ptr<Budget> m_Budget;
    bool m_Registered = false;
    lua_State* m_State = nullptr;
    // The messages reported so far, each with the number of times it came again.
    std::map<std::string, int32_t> m_ErrorRepeats;
    std::string m_FunctionName;
    std::string m_ScriptName;
};
