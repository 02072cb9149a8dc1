#include "game/core/sprites/EventImage.h"

#include <memory>

#include <luabind/luabind.hpp>

#include "game/core/sprites/Action.h"

// The script interface of the help window's event images: the class
// "event_image_class" and the functions that attach timed actions to an image,
// each with and without a trailing object that the action hands back to the
// function it calls.

namespace kelvo {

namespace {

    std::shared_ptr<CScriptValue> KeepObject(luabind::object const& object)
    {
        lua_State* state = object.interpreter();
        object.push(state);
        auto value = std::make_shared<CScriptValue>(state, -1);
        lua_pop(state, 1);
        return value;
    }

    template <typename Action, typename Target>
    void AddAction(CEventImage* image, Target const& to, int duration, std::string const& function, int callDelay,
        std::shared_ptr<CScriptValue> object)
    {
        image->AddAction(std::make_shared<Action>(image, to, duration, function, callDelay, std::move(object)));
    }

    // Registers a property action's function under both argument lists.
    template <typename Action, typename Target>
    luabind::scope PropertyActionFunctions(char const* name)
    {
        return luabind::def(
                   name,
                   +[](CEventImage* image, Target to, int duration, std::string const& function, int callDelay) {
                       AddAction<Action>(image, to, duration, function, callDelay, nullptr);
                   }),
               luabind::def(
                   name,
                   +[](CEventImage* image, Target to, int duration, std::string const& function, int callDelay,
                        luabind::object const& object) {
                       AddAction<Action>(image, to, duration, function, callDelay, KeepObject(object));
                   });
    }

}

void PushScriptObject(lua_State* state, CEventImage* image)
{
    luabind::object(state, image).push(state);
}

void CEventImage::RegisterLua(lua_State* state)
{
    using namespace actions;
    luabind::module(state)[luabind::class_<CEventImage>("event_image_class")
                               .property("pos", &CEventImage::GetPos, &CEventImage::SetPos)
                               .property("angle", &CEventImage::GetAngle, &CEventImage::SetAngle)
                               .property("alpha", &CEventImage::GetAlpha, &CEventImage::SetAlpha)
                               .def("get_layer", &CEventImage::GetLayer)
                               .def("set_image", &CEventImage::SetImage)
                               .def(
                                   "get_image", +[](CEventImage* image) { return static_cast<CImage*>(image); }),
        PropertyActionFunctions<CMoveAction, Engine::Vector2>("add_move_action"),
        PropertyActionFunctions<CScaleAction, float>("add_scale_action"),
        PropertyActionFunctions<CRotateAction, float>("add_rotate_action"),
        PropertyActionFunctions<CAlphaAction, int>("add_alpha_action"),
        luabind::def(
            "add_delayed_call_action",
            +[](CEventImage* image, std::string const& function, int delay) {
                image->AddAction(std::make_shared<CTimedLuaCallAction>(image, function, delay, nullptr));
            }),
        luabind::def(
            "add_delayed_call_action",
            +[](CEventImage* image, std::string const& function, int delay, luabind::object const& object) {
                image->AddAction(std::make_shared<CTimedLuaCallAction>(image, function, delay, KeepObject(object)));
            })];
}

}
