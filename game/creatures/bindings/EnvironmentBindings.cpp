/*
 * Registers with luabind the classes and functions through which scripts reach the running game.
 * RegisterLua is the entry point: it lets the stream, the birds and the level register themselves,
 * then hands each Bind function below to BindClassOnce together with the class's type and script
 * name. Scripts start from a "globals_class" object, whose properties lead to the other objects.
 * Those objects belong to the game, and the scripts only get pointers to them.
 */
#include <luabind/luabind.hpp>

#include "game/core/script/ClassBinding.h"
#include "game/creatures/BirdController.h"
#include "game/creatures/Environment.h"
#include "game/play/Level.h"
#include "game/play/stream/Pipeline.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "particles/game/ParticleSystem.h"

// The feedback script's view of the game: "globals_class" hands out the
// running level, its stream, the current profile, the player data and the
// music; "music_interface" fades and plays the songs; "player_class" keeps the
// script's notes in the player data.

namespace kelvo {

namespace {

    // This is the one class here with a script constructor. The object a script makes carries
    // nothing that matters: each getter ignores it and reads the game's statics or singletons at
    // the moment of access, so any two such objects give the same answers. There are getters but
    // no setters, which makes the properties read-only for scripts.
    void BindGlobals(lua_State* state, char const* name)
    {
        using G = CGlobals;
        // The unary plus turns each lambda into a plain function pointer, from which luabind can
        // deduce the argument and result types.
        luabind::module(
            state)[luabind::class_<G>(name)
                       .def(luabind::constructor<>())
                       .property(
                           "pipeline", +[](G const&) { return G::s_Pipeline; })
                       .property(
                           "bird_controller", +[](G const&) { return G::s_BirdController; })
                       .property(
                           "level", +[](G const&) { return G::s_Level; })
                       .property(
                           "profile", +[](G const&) { return CProfileManager::Instance().m_CurrentProfile; })
                       .property(
                           "music", +[](G const&) { return &G::s_Music; })
                       .property(
                           "player", +[](G const&) { return &CPlayerInfo::Instance(); })
                       .property(
                           "fade_time", +[](G const&) { return G::s_FadeTime; })];
    }

    // No constructor is registered, so a script reaches these methods through the "music" property
    // of the globals object.
    void BindMusic(lua_State* state, char const* name)
    {
        using M = CGlobals::CLuaMusicInterface;
        luabind::module(state)[luabind::class_<M>(name)
                                   .def("fade_in_playing", &M::fade_in_playing)
                                   .def("fade_in", &M::fade_in)
                                   .def("fade_out", &M::fade_out)
                                   .def("set_song_volume", &M::set_song_volume)
                                   .def("set_song_max_volume", &M::set_song_max_volume)
                                   .def("play", &M::play)
                                   .def("stop", &M::stop)];
    }

    void BindPlayer(lua_State* state, char const* name)
    {
        using P = CPlayerInfo;
        // "feedback_occur" can only raise its flag; a script has no way here to read or lower it.
        // The two music numbers are stored as given, without a range check.
        luabind::module(
            state)[luabind::class_<P>(name)
                       .def(
                           "feedback_occur", +[](P& player) { player.m_Statistic.m_FeedbackOccurred = true; })
                       .def(
                           "get_last_music", +[](P const& player) { return player.m_LastMusic; })
                       .def(
                           "set_last_music", +[](P& player, int32_t value) { player.m_LastMusic = value; })
                       .def(
                           "get_music_repetitions_count",
                           +[](P const& player) { return player.m_MusicRepetitionsCount; })
                       .def(
                           "set_music_repetitions_count",
                           +[](P& player, int32_t value) { player.m_MusicRepetitionsCount = value; })];
    }

    // The profile is handed to the script only as a token (nil without a
    // current profile); it has no members of its own.
    void BindProfile(lua_State* state, char const* name)
    {
        // The class must be registered even without members, because luabind can only hand out
        // pointers to classes it knows.
        luabind::module(state)[luabind::class_<CProfile>(name)];
    }

    // Gives scripts a form without the group argument, by passing -1 for it.
    void SetColorForEveryGroup(CParticleSystem* system, Engine::Color const& color)
    {
        SetColorForEach(system, color, -1);
    }

}

void CEnvironment::RegisterLua(lua_State* state)
{
    CPipeline::RegisterLua(state);
    CBirdController::RegisterLua(state);
    CLevel::RegisterLua(state);
    BindClassOnce(state, typeid(CGlobals), "globals_class", &BindGlobals);
    BindClassOnce(state, typeid(CGlobals::CLuaMusicInterface), "music_interface", &BindMusic);
    BindClassOnce(state, typeid(CPlayerInfo), "player_class", &BindPlayer);
    BindClassOnce(state, typeid(CProfile), "profile_class", &BindProfile);
    // Both functions share one script name and luabind picks by the arguments: a system and a
    // colour reach SetColorForEveryGroup, a further group number reaches SetColorForEach.
    luabind::module(state)[luabind::def("set_color_for_each", &SetColorForEach),
        luabind::def("set_color_for_each", &SetColorForEveryGroup)];
}

}
