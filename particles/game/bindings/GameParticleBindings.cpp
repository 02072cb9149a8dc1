// The script classes of the game's particles: "particle_class",
// "particle_system_class" with the action functions, and
// "layer_particle_system_controller_class" with "play_sound".
#include <typeinfo>

#include <boost/shared_ptr.hpp>
#include <luabind/luabind.hpp>

#include "engine/app/AppBase.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/script/ClassBinding.h"
#include "particles/game/LayerParticleSystemController.h"
#include "particles/game/Particle.h"
#include "particles/game/ParticleSystem.h"

namespace kelvo {

namespace {

    using Engine::Color;
    using Engine::Vector2;

    // The action functions: the action goes to the system, or with a group
    // (the last argument) to that group's actions.
    void AddColor(CParticleSystem& system, Color const& from, Color const& to, float time)
    {
        // The time is in milliseconds. While the action runs it sets the colour of every particle
        // in the system each frame, replacing what the script gave them; at time 0 the target
        // colour is set in the next update and the action ends.
        system.AddAction(std::make_shared<CColorParticleAction>(from, to, time));
    }

    void AddGroupColor(CParticleSystem& system, Color const& from, Color const& to, float time, int32_t group)
    {
        // Without that group in the system the action is dropped silently, so a script has to emit
        // into the group first.
        system.AddGroupAction(group, std::make_shared<CColorParticleAction>(from, to, time));
    }

    void AddDelayedColor(CParticleSystem& system, Color const& color, float delay)
    {
        // Reaches only the particles alive in the update where the delay runs out.
        system.AddAction(std::make_shared<CDealyedColorParticleAction>(color, delay));
    }

    void AddGroupDelayedColor(CParticleSystem& system, Color const& color, float delay, int32_t group)
    {
        // The delay counts from this call, not from the birth of the group's particles.
        system.AddGroupAction(group, std::make_shared<CDealyedColorParticleAction>(color, delay));
    }

    void AddColorDecay(CParticleSystem& system, Color const& from, Color const& to, int32_t time)
    {
        // Follows each particle's own age, so particles emitted later fade as well. It never
        // finishes and stays until the script calls clear or clear_actions.
        system.AddAction(std::make_shared<CColorDecayParticleAction>(from, to, time));
    }

    void AddGroupColorDecay(CParticleSystem& system, Color const& from, Color const& to, int32_t time, int32_t group)
    {
        // Lives as long as the group does: clear_actions leaves it in place, while clear and
        // clear_particles remove it with the group.
        system.AddGroupAction(group, std::make_shared<CColorDecayParticleAction>(from, to, time));
    }

    void AddRotateNearPoint(CParticleSystem& system, Vector2 const& point)
    {
        // There is no group form of this one. Each added action turns the velocities once more per
        // frame, so adding it twice doubles the turn.
        system.AddAction(std::make_shared<CRotateNearPointParticleAction>(point));
    }

    void BindParticle(lua_State* state, char const* name)
    {
        using P = CParticle;
        // Particles made by a script are held by shared pointer, but emit stores a copy, so
        // changing the script's particle afterwards does not affect the one already emitted. The
        // getters for color, vel and acc return copies too: a script has to assign a whole new
        // vector to vel, as changing a component of the returned one leaves the particle as it
        // was. The plus signs turn the lambdas into plain function pointers, whose signatures
        // luabind can read.
        luabind::module(state)[luabind::class_<P, boost::shared_ptr<P>>(name)
                                   .def(luabind::constructor<std::string const&, Vector2 const&, float, int32_t>())
                                   .def(luabind::constructor<CImage const&, Vector2 const&, float, int32_t>())
                                   .def("set_image", &P::set_image)
                                   .def("get_lifetime", &P::get_lifetime)
                                   .def("move_in_time", &P::move_in_time)
                                   .def("set_scaling", &P::set_scaling)
                                   .def("set_tremble", &P::set_tremble)
                                   .property("scale", &P::GetParticleScale, &P::SetParticleScale)
                                   .property(
                                       "color", +[](P const& p) { return p.m_Color; },
                                       +[](P& p, Color const& color) { p.m_Color = color; })
                                   .property(
                                       "vel", +[](P const& p) { return p.m_Velocity; },
                                       +[](P& p, Vector2 const& velocity) { p.m_Velocity = velocity; })
                                   .property(
                                       "acc", +[](P const& p) { return p.m_Acceleration; },
                                       +[](P& p, Vector2 const& acceleration) { p.m_Acceleration = acceleration; })
                                   .property(
                                       "angular_vel", +[](P const& p) { return p.m_AngularSpeed; },
                                       +[](P& p, float speed) { p.m_AngularSpeed = speed; })
                                   .property(
                                       "angular_acc", +[](P const& p) { return p.m_AngularAcceleration; },
                                       +[](P& p, float acceleration) { p.m_AngularAcceleration = acceleration; })];
    }

    void BindSystem(lua_State* state, char const* name)
    {
        using S = CParticleSystem;
        // No constructor is bound, so scripts work only on systems handed to them. The second
        // enum_particles is needed because luabind does not see C++ default arguments; it supplies
        // the group -1, which counts all particles.
        luabind::module(state)[luabind::class_<S>(name)
                                   .def("emit", &S::emit)
                                   .def("clear", &S::clear)
                                   .def("clear_particles", &S::clear_particles)
                                   .def("clear_actions", &S::clear_actions)
                                   .def("enum_particles", &S::enum_particles)
                                   .def(
                                       "enum_particles", +[](S const& system) { return system.enum_particles(); })];
    }

    void BindController(lua_State* state, char const* name)
    {
        using C = CLayerParticleSystemController;
        // The casts pick out the three overloads, which share one script name and are told apart
        // by their arguments. Two function names and a layer add a system and return its key, a
        // number removes the system under that key and returns whether there was one, and a system
        // object removes that system and returns nothing.
        luabind::module(
            state)[luabind::class_<C>(name)
                       .def("add_system",
                           static_cast<int32_t (C::*)(std::string const&, std::string const&, int32_t)>(&C::add_system))
                       .def("add_system", static_cast<bool (C::*)(int32_t)>(&C::add_system))
                       .def("add_system", static_cast<void (C::*)(CParticleSystem*)>(&C::add_system))
                       .def("get_system", &C::get_system)
                       .def("clear", &C::clear)];
    }

    // Plays the sound of the resource id; an unknown id hands the resource
    // manager's answer for it (-1) on to the application.
    void PlaySound(std::string const& id)
    {
        // Without an application or its resource manager the call does nothing, so a script can
        // run where there is no sound.
        Engine::AppBase* application = Engine::gAppBase;
        if (application && application->m_ResourceManager)
            application->PlaySample(application->m_ResourceManager->GetSound(id));
    }

}

void PushScriptObject(lua_State* state, CParticleSystem* system)
{
    // Pushes a plain pointer, so the script gets a reference and does not own the system. A script
    // must not use a stored reference once the system is destroyed. The class has to be registered
    // in this state before the push.
    luabind::push(state, system);
}

void PushScriptObject(lua_State* state, CLayerParticleSystemController* controller)
{
    // The controller stays owned by the C++ side here too, and its class must be registered first.
    luabind::push(state, controller);
}

void CParticle::RegisterLua(lua_State* state)
{
    // Bound through BindClassOnce because CParticleSystem::RegisterLua calls this as well, so one
    // state may be asked for the class more than once.
    BindClassOnce(state, typeid(CParticle), "particle_class", &BindParticle);
}

void CParticleSystem::RegisterLua(lua_State* state)
{
    // These are free functions, so a script passes the system as the first argument instead of
    // calling a method on it. Pairs under one name differ by the trailing group number, which is
    // how luabind chooses between them.
    luabind::module(state)[luabind::def("add_color_action", &AddColor),
        luabind::def("add_color_action", &AddGroupColor), luabind::def("add_delayed_color_action", &AddDelayedColor),
        luabind::def("add_delayed_color_action", &AddGroupDelayedColor),
        luabind::def("add_color_decay_action", &AddColorDecay),
        luabind::def("add_color_decay_action", &AddGroupColorDecay),
        luabind::def("add_rotate_near_point_action", &AddRotateNearPoint)];
    BindClassOnce(state, typeid(CParticleSystem), "particle_system_class", &BindSystem);
    // Scripts need the particle class to build what they pass to emit.
    CParticle::RegisterLua(state);
}

void CLayerParticleSystemController::RegisterLua(lua_State* state)
{
    // Binds the controller alone. The systems that get_system returns are usable in a script only
    // if CParticleSystem::RegisterLua has run on the same state.
    BindClassOnce(
        state, typeid(CLayerParticleSystemController), "layer_particle_system_controller_class", &BindController);
    luabind::module(state)[luabind::def("play_sound", &PlaySound)];
}

}
