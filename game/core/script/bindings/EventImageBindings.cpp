/*
 * Lets scripts read, change and animate event images without holding a pointer to one.
 * PushScriptObject copies an image's id and serial into a handle, and the accessors and action
 * functions look the image up from that handle again. A trailing script object goes through
 * KeepObject into the Lua registry and is then shared with the new action. RegisterLua has to run
 * on a state before a handle can be pushed into it.
 */
#include "game/core/sprites/EventImage.h"

#include <memory>

#include <luabind/luabind.hpp>

#include "game/core/script/ScriptHandle.h"
#include "game/core/sprites/Action.h"

// The script interface of the help window's event images: the class
// "event_image_class", a handle that finds its image by id on every use (a
// handle whose image is gone reads defaults and ignores writes), and
// the functions that attach timed actions to an image, each with and without a
// trailing object that the action hands back to the function it calls.

namespace kelvo {

namespace {

    // Stores the value in the Lua registry, so that the garbage collector leaves it alone after
    // the bound call returns. The last owner of the result releases the reference through the same
    // state, so it has to let go before that state is closed.
    std::shared_ptr<CScriptValue> KeepObject(luabind::object const& object)
    {
        lua_State* state = object.interpreter();
        object.push(state);
        // CScriptValue references a copy of the value at index -1, which leaves the pushed
        // original on the stack for the pop below. A nil argument also gives a non-null result,
        // one that pushes nil later.
        auto value = std::make_shared<CScriptValue>(state, -1);
        lua_pop(state, 1);
        return value;
    }

    // The caller names Action, and Target is deduced from the value. A null object means that the
    // script passed none. If the image is gone, no action is made and the kept object is released
    // on return.
    template <typename Action, typename Target>
    void AddAction(CEventImageHandle const& handle, Target const& to, int duration, std::string const& function,
        int callDelay, std::shared_ptr<CScriptValue> object)
    {
        if (CEventImage* image = handle.Find())
            image->AddAction(std::make_shared<Action>(image, to, duration, function, callDelay, std::move(object)));
    }

    void AddDelayedCall(
        CEventImageHandle const& handle, std::string const& function, int delay, std::shared_ptr<CScriptValue> object)
    {
        if (CEventImage* image = handle.Find())
            image->AddAction(std::make_shared<actions::CTimedLuaCallAction>(image, function, delay, std::move(object)));
    }

    // Registers a property action's function under both argument lists.
    template <typename Action, typename Target>
    luabind::scope PropertyActionFunctions(char const* name)
    {
        // The comma is luabind's operator that joins both definitions into one scope. Scripts see
        // one name, and luabind picks the overload by argument count: five with the handle
        // included, or six with an object.
        return luabind::def(
                   name,
                   +[](CEventImageHandle const& handle, Target to, int duration, std::string const& function,
                        int callDelay) { AddAction<Action>(handle, to, duration, function, callDelay, nullptr); }),
               luabind::def(
                   name,
                   +[](CEventImageHandle const& handle, Target to, int duration, std::string const& function,
                        int callDelay, luabind::object const& object) {
                       AddAction<Action>(handle, to, duration, function, callDelay, KeepObject(object));
                   });
    }

}

// Reads the image's fields, so the image must not be null; CScriptArg::Push already turns a null
// object into nil before it calls a pusher.
void PushScriptObject(lua_State* state, CEventImage* image)
{
    CEventImageHandle const handle{ image->m_ScriptId, image->m_ScriptSerial };
    luabind::push(state, handle);
}

void CEventImage::RegisterLua(lua_State* state)
{
    using namespace actions;
    using Handle = CEventImageHandle;
    // The getters return copies, so a script moves an image by assigning a whole vector to pos;
    // changing pos.x alters just the copy. get_image casts to CImage so that the result is an
    // image_class object, which needs that class registered too, and gives nil when the image is
    // gone.
    luabind::module(
        state)[luabind::class_<CEventImageHandle>("event_image_class")
                   .property("pos", &HandleGet<Handle, &CEventImage::GetPos>, &HandleSet<Handle, &CEventImage::SetPos>)
                   .property(
                       "angle", &HandleGet<Handle, &CEventImage::GetAngle>, &HandleSet<Handle, &CEventImage::SetAngle>)
                   .property(
                       "alpha", &HandleGet<Handle, &CEventImage::GetAlpha>, &HandleSet<Handle, &CEventImage::SetAlpha>)
                   .def("get_layer", &HandleGet<Handle, &CEventImage::GetLayer>)
                   .def("set_image", &HandleSet<Handle, &CEventImage::SetImage>)
                   .def(
                       "get_image",
                       +[](CEventImageHandle const& handle) { return static_cast<CImage*>(handle.Find()); }),
        PropertyActionFunctions<CMoveAction, Engine::Vector2>("add_move_action"),
        PropertyActionFunctions<CScaleAction, float>("add_scale_action"),
        PropertyActionFunctions<CRotateAction, float>("add_rotate_action"),
        PropertyActionFunctions<CAlphaAction, int>("add_alpha_action"),
        luabind::def(
            "add_delayed_call_action",
            +[](CEventImageHandle const& handle, std::string const& function, int delay) {
                AddDelayedCall(handle, function, delay, nullptr);
            }),
        luabind::def(
            "add_delayed_call_action",
            +[](CEventImageHandle const& handle, std::string const& function, int delay,
                 luabind::object const& object) { AddDelayedCall(handle, function, delay, KeepObject(object)); })];
}

}
