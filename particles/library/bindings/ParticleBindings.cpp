/*
 * Makes particles and the actions, strategies and emitters that go with them usable from Lua
 * through luabind. RegisterLua is the way in: it registers the colour and vector value classes,
 * then the particle class, then the three families, each base before the classes derived from it.
 * Scripts can then build these objects with the bound constructors, held by a boost::shared_ptr to
 * the family's base class, while PushScriptObject hands over a particle that C++ already has.
 * Nothing is stored here; the registrations belong to the lua_State they were made on.
 */
#include "particles/library/ParticleLua.h"

#include <typeinfo>

#include <luabind/luabind.hpp>
#include <luabind/shared_ptr_converter.hpp>

#include "game/core/script/ClassBinding.h"
#include "game/core/script/Lua.h"
#include "particles/library/Action.h"
#include "particles/library/Emitter.h"
#include "particles/library/Particle.h"
#include "particles/library/Strategy.h"

namespace gk::graphics {

namespace {

    using Engine::Color;
    using Engine::Vector2;
    using ActionPointer = boost::shared_ptr<CAction>;
    using StrategyPointer = boost::shared_ptr<CStrategy>;
    using EmitterPointer = boost::shared_ptr<CEmitter>;
    using ParticlePointer = boost::shared_ptr<CParticle>;

    // luabind hands a returned reference to a script as a reference into the
    // particle, which would outlive the particle in the script; these copy.
    template <Vector2 const& (CParticle::*Getter)() const>
    Vector2 VectorOf(CParticle const& particle)
    {
        // The getter is a template argument, so each use, such as VectorOf<&P::GetPosition>, is a
        // plain function of its own that luabind binds like a method, with the particle as its
        // first argument. A script that changes the vector it got leaves the particle as it was;
        // it has to hand the vector back through SetPosition.
        return (particle.*Getter)();
    }

    // Returns by value, so the script owns its Color whatever GetColor returns. One getter needs
    // this, so it is no template.
    Color ColorOf(CParticle const& particle)
    {
        return particle.GetColor();
    }

    // Has the shape of a binder for BindClassOnce, a state and a script name, so RegisterLua can
    // pass its address.
    void BindParticle(lua_State* state, char const* name)
    {
        using P = CParticle;
        // The enum values become constants of the Lua class, for instance CParticle.life_eternal.
        // GetChild, GetAction and GetEmitter are overloaded, so a cast has to pick each version;
        // at the call luabind chooses by the argument, a number for the uint32_t one and a string
        // for the other. Overloading another method bound here would make its plain address
        // ambiguous, and it would need the same casts.
        luabind::module(
            state)[luabind::class_<P, ParticlePointer>(name)
                       .def(luabind::constructor<P::LifeStrategyT, std::string const&>())
                       .enum_(
                           "LifeStrategyT")[luabind::value("die_after_lifetime_expires", P::die_after_lifetime_expires),
                           luabind::value("life_eternal", P::life_eternal),
                           luabind::value("die_after_child_dies", P::die_after_child_dies)]
                       .def("GetParticleID", &P::GetParticleID)
                       .def("SetPosition", &P::SetPosition)
                       .def("GetPosition", &VectorOf<&P::GetPosition>)
                       .def("SetAngle", &P::SetAngle)
                       .def("GetAngle", &P::GetAngle)
                       .def("SetAngleSpeed", &P::SetAngleSpeed)
                       .def("GetAngleSpeed", &P::GetAngleSpeed)
                       .def("SetAngleAccel", &P::SetAngleAccel)
                       .def("GetAngleAccel", &P::GetAngleAccel)
                       .def("SetImage", &P::SetImage)
                       .def("GetImage", &P::GetImage)
                       .def("SetSpeed", &P::SetSpeed)
                       .def("GetSpeed", &VectorOf<&P::GetSpeed>)
                       .def("SetAccel", &P::SetAccel)
                       .def("GetAccel", &VectorOf<&P::GetAccel>)
                       .def("SetSize", &P::SetSize)
                       .def("GetSize", &VectorOf<&P::GetSize>)
                       .def("SetScale", &P::SetScale)
                       .def("GetScale", &P::GetScale)
                       .def("SetColor", &P::SetColor)
                       .def("GetColor", &ColorOf)
                       .def("SetLifeTime", &P::SetLifeTime)
                       .def("GetLifeTime", &P::GetLifeTime)
                       .def("IsRelative", &P::IsRelative)
                       .def("SetRelative", &P::SetRelative)
                       .def("GetOwnerPos", &VectorOf<&P::GetOwnerPos>)
                       .def("SetOwnerPos", &P::SetOwnerPos)
                       .def("GetLifeCounter", &P::GetLifeCounter)
                       .def("IsDead", &P::IsDead)
                       .def("Destroy", &P::Destroy)
                       .def("Draw", &P::Draw)
                       .def("AddToRenderList", &P::AddToRenderList)
                       .def("AddChild", &P::AddChild)
                       .def("EnumChilds", &P::EnumChilds)
                       .def("GetChild", static_cast<ParticlePointer (P::*)(uint32_t) const>(&P::GetChild))
                       .def("GetChild", static_cast<ParticlePointer (P::*)(std::string const&) const>(&P::GetChild))
                       .def("RemoveChild", &P::RemoveChild)
                       .def("AddAction", &P::AddAction)
                       .def("EnumActions", &P::EnumActions)
                       .def("GetAction", static_cast<ActionPointer (P::*)(uint32_t) const>(&P::GetAction))
                       .def("GetAction", static_cast<ActionPointer (P::*)(std::string const&) const>(&P::GetAction))
                       .def("RemoveAction", &P::RemoveAction)
                       .def("AddEmitter", &P::AddEmitter)
                       .def("EnumEmitters", &P::EnumEmitters)
                       .def("GetEmitter", static_cast<EmitterPointer (P::*)(uint32_t) const>(&P::GetEmitter))
                       .def("GetEmitter", static_cast<EmitterPointer (P::*)(std::string const&) const>(&P::GetEmitter))
                       .def("RemoveEmitter", &P::RemoveEmitter)
                       .def("SetAdditiveDrawing", &P::SetAdditiveDrawing)
                       .def("IsAdditiveDrawing", &P::IsAdditiveDrawing)];
    }

    // Every kind of action takes the strategy and the delay first, the
    // for-children flag and the name last, and its own values between them.
    template <typename Kind, typename... Values>
    void BindAction(lua_State* state, char const* name)
    {
        // The pack expands in place: BindAction<CScaleAction, float, float> binds a constructor
        // taking strategy, delay, float, float, bool, name. Each kind is held as an ActionPointer,
        // the pointer type that the base uses and GetAction returns. Kind must have a constructor
        // that accepts this list, or the binding does not compile.
        luabind::module(state)[luabind::class_<Kind, luabind::bases<CAction>, ActionPointer>(name).def(
            luabind::constructor<StrategyPointer const&, float, Values..., bool, std::string const&>())];
    }

    // CAction has to come first: luabind looks up the class named in bases<> while it registers a
    // derived one.
    void BindActions(lua_State* state)
    {
        // The base has no values of its own, so its constructor is the common list alone. Its Lua
        // name is Action, without the C that the derived kinds keep.
        kelvo::BindClassOnce(state, typeid(CAction), "Action", [](lua_State* bound, char const* name) {
            luabind::module(bound)[luabind::class_<CAction, ActionPointer>(name).def(
                luabind::constructor<StrategyPointer const&, float, bool, std::string const&>())];
        });
        kelvo::BindClassOnce(
            state, typeid(CMoveAction), "CMoveAction", &BindAction<CMoveAction, Vector2 const&, Vector2 const&>);
        // Takes four vectors where CMoveAction takes two. A script must pass all of them, as bound
        // constructors have no default arguments.
        kelvo::BindClassOnce(state, typeid(CBezierMoveAction), "CBezierMoveAction",
            &BindAction<CBezierMoveAction, Vector2 const&, Vector2 const&, Vector2 const&, Vector2 const&>);
        kelvo::BindClassOnce(
            state, typeid(CRotateAction), "CRotateAction", &BindAction<CRotateAction, Vector2 const&, float, float>);
        kelvo::BindClassOnce(
            state, typeid(CSizeAction), "CSizeAction", &BindAction<CSizeAction, Vector2 const&, Vector2 const&>);
        kelvo::BindClassOnce(state, typeid(CScaleAction), "CScaleAction", &BindAction<CScaleAction, float, float>);
        kelvo::BindClassOnce(
            state, typeid(CColorAction), "CColorAction", &BindAction<CColorAction, Color const&, Color const&>);
        // The CLua goes in as a raw pointer, which by itself holds no share in its lifetime,
        // unlike the strategy's shared_ptr.
        kelvo::BindClassOnce(
            state, typeid(CExecLuaAction), "CExecLuaAction", &BindAction<CExecLuaAction, CLua*, std::string const&>);
    }

    // CStrategy goes first for the same reason as CAction. GetParameter is bound on it alone, and
    // the two derived classes inherit it in Lua.
    void BindStrategies(lua_State* state)
    {
        kelvo::BindClassOnce(state, typeid(CStrategy), "CStrategy", [](lua_State* bound, char const* name) {
            luabind::module(bound)[luabind::class_<CStrategy, StrategyPointer>(name)
                                       .def(luabind::constructor<>())
                                       .def("GetParameter", &CStrategy::GetParameter)];
        });
        kelvo::BindClassOnce(state, typeid(CTimeStrategy), "CTimeStrategy", [](lua_State* bound, char const* name) {
            luabind::module(bound)[luabind::class_<CTimeStrategy, luabind::bases<CStrategy>, StrategyPointer>(name).def(
                luabind::constructor<float, float>())];
        });
        // The second argument is a bool where CTimeStrategy takes a float. luabind does not turn a
        // Lua number into a bool, so a script passing 1 instead of true finds no matching
        // constructor.
        kelvo::BindClassOnce(state, typeid(CPeriodStrategy), "CPeriodStrategy", [](lua_State* bound, char const* name) {
            luabind::module(
                bound)[luabind::class_<CPeriodStrategy, luabind::bases<CStrategy>, StrategyPointer>(name).def(
                luabind::constructor<float, bool>())];
        });
    }

    void BindEmitters(lua_State* state)
    {
        kelvo::BindClassOnce(state, typeid(CEmitter), "CEmitter", [](lua_State* bound, char const* name) {
            luabind::module(bound)[luabind::class_<CEmitter, EmitterPointer>(name)
                                       .def(luabind::constructor<std::string const&>())
                                       .def("GetEmitterID", &CEmitter::GetEmitterID)];
        });
        // The two strings have the same type, so a script that swaps them still matches this
        // constructor and gets no error from luabind.
        kelvo::BindClassOnce(state, typeid(CLuaEmitter), "CLuaEmitter", [](lua_State* bound, char const* name) {
            luabind::module(bound)[luabind::class_<CLuaEmitter, luabind::bases<CEmitter>, EmitterPointer>(name).def(
                luabind::constructor<CLua*, std::string const&, float, std::string const&>())];
        });
    }

}

void PushScriptObject(lua_State* state, CParticle* particle)
{
    // A raw pointer is pushed, so the Lua value does not keep the particle alive: its C++ owner
    // must hold it for as long as a script may use it. CParticle must already be registered on
    // this state.
    luabind::push(state, particle);
}

void RegisterLua(lua_State* state)
{
    // The vector and colour getters return these types by value, and luabind can convert them only
    // once their classes are registered on the state.
    kelvo::RegisterValueClasses(state, "CColor", "CVector2");
    kelvo::BindClassOnce(state, typeid(CParticle), "CParticle", &BindParticle);
    BindActions(state);
    BindStrategies(state);
    BindEmitters(state);
}

}
