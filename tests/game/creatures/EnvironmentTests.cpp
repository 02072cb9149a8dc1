/*
 * Checks the surroundings of a level: the sun, the wind, the feedback script with the music it
 * asks for, the saved record and the class-wide pointers to the current level. Most tests make an
 * environment of their own over the fixture's level. Where a test brings its own script, it writes
 * the file before making the environment; Activate then runs controller_init and Update runs
 * controller_update. What the script did is read back from its Lua globals, from the player's
 * record and from the notes of a music player that plays nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/MusicInterface.h"
#include "game/core/app/Random.h"
#include "game/core/data/XmlDataReader.h"
#include "game/creatures/Environment.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/play/level/LevelFixture.h"

using kelvo::CEnvironment;
using kelvo::CGlobals;

namespace {

// A music player that notes every call the feedback script makes.
class NotingMusic : public Engine::MusicInterface {
public:
    void PlayMusic(int id, int offset, bool noLoop) override { Note("play", id, offset, noLoop); }
    void StopMusic(int id) override { Note("stop", id); }
    void FadeIn(int id, int offset, double speed, bool noLoop) override { Note("fade_in", id, offset, speed, noLoop); }
    void FadeOut(int id, bool stop, double speed) override { Note("fade_out", id, stop, speed); }
    void SetSongVolume(int id, double volume) override { Note("volume", id, volume); }
    void SetSongMaxVolume(int id, double volume) override { Note("max_volume", id, volume); }
    void SetFadeSpeed(int id, double speed) override { Note("fade_speed", id, speed); }

    std::vector<std::string> m_Calls;

private:
    // Joins the name and the values with blanks, so a fade-in of song 2 becomes "fade_in 2 100
    // 0.25 true". The values keep their own types, which pick the Text overload: a bool is written
    // as a word and not as 1.
    template <typename... Values>
    void Note(char const* name, Values... values)
    {
        std::string call = name;
        ((call += " " + Text(values)), ...);
        m_Calls.push_back(call);
    }
    static std::string Text(int value) { return std::to_string(value); }
    static std::string Text(bool value) { return value ? "true" : "false"; }
    static std::string Text(double value)
    {
        char text[32];
        // The %g form drops trailing zeros, so 0.5 stays "0.5" where std::to_string would give
        // "0.500000".
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
};

// A display whose 3D mode the test switches.
class SwitchableDisplay : public Engine::AppBase {
public:
    bool Is3DAccelerated() override { return m_3D; }
    bool m_3D = false;
};

// The level fixture's level with a feedback script of the test's own.
class Environment : public LevelFixture {
protected:
    // This static function hides the base's one of the same name, so the base's set-up has to be
    // called here. The record test needs the types registered before it saves or loads a row.
    static void SetUpTestSuite()
    {
        LevelFixture::SetUpTestSuite();
        kelvo::CLocation::RegisterSaveType();
        kelvo::CAquarium::RegisterSaveType();
        CEnvironment::RegisterSaveType();
    }

    // The stream is a temporary: it closes at the end of the statement, so the file is complete
    // before an environment reads it. An earlier script is overwritten.
    void WriteFeedback(std::string const& text) { std::ofstream(m_Root / "scripts" / "feedback.lua") << text; }

    static lua_State* State(CEnvironment& environment)
    {
        return environment.m_ParticleController.GetScript().GetState();
    }

    // The global's value as Lua's tostring gives it, in the environment's script.
    static std::string Global(CEnvironment& environment, char const* name)
    {
        lua_State* state = State(environment);
        // The function goes on the stack first and its argument above it; the call replaces both
        // with one string. Lua's own tostring also gives text for booleans and nil, for which
        // lua_tostring returns null.
        lua_getglobal(state, "tostring");
        lua_getglobal(state, name);
        lua_call(state, 1, 1);
        // The text is copied before the pop, since Lua may free a string that is no longer on its
        // stack.
        std::string const text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    CEnvironment& Surroundings() { return m_Level.m_Environment; }
};

}

TEST_F(Environment, TheSunClimbsAnArcOverTheCampaign)
{
    // The sun goes from x = 125 to 695. Level 30 of 60 stands midway, at 410, and 40 pixels above
    // both ends, as y grows downwards. With a count of 0 or -3 taken as 1, level 1 is already the
    // last and its sun is at the right end.
    struct Case {
        int32_t m_Number;
        int32_t m_Count;
        float m_X;
        float m_Y;
    };
    // A campaign without levels counts as one level.
    Case const cases[] = { { 0, 60, 125.0f, 125.0f }, { 30, 60, 410.0f, 85.0f }, { 60, 60, 695.0f, 125.0f },
        { 1, 0, 695.0f, 125.0f }, { 1, -3, 695.0f, 125.0f } };
    for (Case const& c : cases) {
        Engine::Vector2 const sun = CEnvironment::SunArc(c.m_Number, c.m_Count);
        // Within what the arc's pi of 3.1415 leaves.
        EXPECT_NEAR(sun.m_X, c.m_X, 0.02f) << c.m_Number << " of " << c.m_Count;
        EXPECT_NEAR(sun.m_Y, c.m_Y, 0.02f) << c.m_Number << " of " << c.m_Count;
    }
}

TEST_F(Environment, AnimalsComeBackFromTheLevelBefore)
{
    // The result counts from 0, so the plain case is the number less 2: level 2 looks back to
    // level 1, index 0. Level 6 gives 3, which is level 4, so level 5 is passed over; level 10
    // likewise gives 7, which is level 8. The value -1 means that there is no level to look back
    // to.
    struct Case {
        int32_t m_Number;
        int32_t m_Index;
    };
    // Levels ending in 1 start a location; those ending in 6 and 0 skip one.
    Case const cases[]
        = { { 1, -1 }, { 2, 0 }, { 6, 3 }, { 7, 5 }, { 10, 7 }, { 11, -1 }, { 16, 13 }, { 20, 17 }, { 1001, -1 } };
    for (Case const& c : cases)
        EXPECT_EQ(CEnvironment::EarlierLevelIndex(c.m_Number), c.m_Index) << c.m_Number;
}

TEST_F(Environment, TheWindBlowsThirtyToFiftyNineEitherWay)
{
    // Two draws: the strength, then the direction.
    kelvo::SeedRandom(42);
    // The lambda repeats the game's generator beside it, from the same seed. Unsigned arithmetic
    // wraps at 32 bits, as the sequence needs, and bits 16 to 30 of the state make a number from 0
    // to 32767.
    uint32_t state = 42;
    auto const draw = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 32767u);
    };
    // The two draws stand in separate statements to fix their order. Seed 42 gives 175 and then
    // 400: 175 % 30 + 30 is 55, and the even 400 leaves it positive.
    int32_t const strength = draw() % 30 + 30;
    float const expected = draw() % 2 == 1 ? -static_cast<float>(strength) : static_cast<float>(strength);
    EXPECT_EQ(CEnvironment(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController).m_Wind, expected);

    bool left = false;
    bool right = false;
    // No new seed here: the forty environments go on along one sequence, long enough to show both
    // directions.
    for (int count = 0; count < 40; ++count) {
        float const wind = CEnvironment(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController).m_Wind;
        EXPECT_GE(std::fabs(wind), 30.0f);
        EXPECT_LE(std::fabs(wind), 59.0f);
        EXPECT_EQ(wind, std::trunc(wind));
        (wind < 0 ? left : right) = true;
    }
    EXPECT_TRUE(left && right);
}

TEST_F(Environment, ActivationRunsTheInitScriptOnceAndUpdatesRunTheUpdateScript)
{
    WriteFeedback("inits = 0\nupdates = 0\nfunction controller_init(c) inits = inits + 1 end\n"
                  "function controller_update(c, dt) updates = updates + dt end\n");
    CEnvironment environment(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController);
    environment.Activate();
    environment.Activate();
    EXPECT_TRUE(environment.m_Activated);
    // The second Activate must not run controller_init again, or the count would be 2.
    EXPECT_EQ(Global(environment, "inits"), "1");
    environment.Update(16);
    environment.Update(4);
    EXPECT_EQ(Global(environment, "updates"), "20");
}

TEST_F(Environment, TheSunIsDrawnAndTurnsOnlyIn3D)
{
    // The sun's settings are static and shared by all suns, so the test starts from the defaults
    // and puts them back at its end.
    kelvo::CSun::s_Settings = kelvo::CSun::Settings();
    kelvo::CSun::s_Settings.m_Acc = 1.0f;
    {
        SwitchableDisplay display;
        CEnvironment environment(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController);
        EXPECT_FALSE(environment.m_SunAdapter.m_Active);
        environment.Update(500);
        EXPECT_EQ(environment.m_Sun.m_Angle, 0.0f);
        display.m_3D = true;
        // The switch takes effect in the Update after the display changes, and the sun turns in
        // that same call: 500 ms with m_Acc at 1 give an angle of 0.5.
        environment.Update(500);
        EXPECT_TRUE(environment.m_SunAdapter.m_Active);
        EXPECT_FLOAT_EQ(environment.m_Sun.m_Angle, 0.5f);
        display.m_3D = false;
        environment.Update(500);
        EXPECT_FALSE(environment.m_SunAdapter.m_Active);
        // Leaving 3D mode stops the sun where it is; the angle is not set back to 0.
        EXPECT_FLOAT_EQ(environment.m_Sun.m_Angle, 0.5f);
        // The sun lights the pieces whether it is drawn or not.
        EXPECT_NE(std::find(kelvo::CLightSource::m_Registry.begin(), kelvo::CLightSource::m_Registry.end(),
                      &environment.m_Sun),
            kelvo::CLightSource::m_Registry.end());
        // Made in 3D mode, the sun is drawn at once.
        display.m_3D = true;
        EXPECT_TRUE(CEnvironment(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController).m_SunAdapter.m_Active);
    }
    // The display lived only in the block above, so the global has to name the fixture's app again
    // before anything else asks it.
    Engine::gAppBase = &m_App;
    kelvo::CSun::s_Settings = kelvo::CSun::Settings();
}

TEST_F(Environment, TheGlobalsNameTheLatestLevelAndNoLevelThatIsGone)
{
    EXPECT_EQ(CGlobals::s_Level, &m_Level);
    EXPECT_EQ(kelvo::CAquarium::s_Current, &Surroundings().m_Aquarium);
    {
        // Making a level is enough to make it the current one; it is neither loaded nor started.
        auto other = std::make_unique<kelvo::CLevel>(&m_Play);
        EXPECT_EQ(CGlobals::s_Level, other.get());
        EXPECT_EQ(CGlobals::s_Pipeline, &other->m_Pipeline);
        EXPECT_EQ(CGlobals::s_BirdController, &other->m_BirdController);
        EXPECT_EQ(kelvo::CAquarium::s_Current, &other->m_Environment.m_Aquarium);
        // A later level takes the globals over; the earlier one's going leaves them.
        kelvo::CLevel third(&m_Play);
        // A level that goes may clear only globals that still name itself. Clearing them
        // regardless would take them from the third level, which is still in use.
        other.reset();
        EXPECT_EQ(CGlobals::s_Level, &third);
        EXPECT_EQ(CGlobals::s_Pipeline, &third.m_Pipeline);
        EXPECT_EQ(kelvo::CAquarium::s_Current, &third.m_Environment.m_Aquarium);
    }
    // Nothing names a level that is gone.
    EXPECT_EQ(CGlobals::s_Level, nullptr);
    // The fixture's level is alive all the while, but the globals do not fall back to it: once the
    // latest level is gone they are null.
    EXPECT_EQ(CGlobals::s_Pipeline, nullptr);
    EXPECT_EQ(CGlobals::s_BirdController, nullptr);
    EXPECT_EQ(kelvo::CAquarium::s_Current, nullptr);
}

TEST_F(Environment, TheFeedbackScriptReachesTheGameThroughItsClasses)
{
    // The script sees a speed, not a time: 500 ms become 10 / 500 = 0.02.
    AddConstant("music", "fade_time", "500");
    Load();
    WriteFeedback(R"(function controller_init(c)
    local g = globals_class()
    has_profile = g.profile ~= nil
    fade = g.fade_time
    number = g.level:get_number()
    full = g.pipeline:get_full_percents()
    local music = g.music
    music:fade_in_playing(1, 0.5)
    music:fade_in(2, 0.25, 100, true)
    music:fade_out(3, true, 0.125)
    music:set_song_volume(4, 0.75)
    music:set_song_max_volume(4, 0.5)
    music:play(5, 7, false)
    music:stop(0)
    local player = g.player
    player:feedback_occur()
    player:set_last_music(player:get_last_music() + 3)
    player:set_music_repetitions_count(player:get_music_repetitions_count() + 2)
    system = c:get_system(c:add_system("s_init", "s_update", 5))
    set_color_for_each(system, color(1, 2, 3, 4), 1)
    set_color_for_each(system, color(9, 8, 7, 6), 7)
end
function controller_update(c, dt)
    set_color_for_each(system, color(5, 5, 5, 5))
end
function s_init(s)
    s:emit(0, particle_class("NONE", vector2(0, 0), 0, 1000))
    s:emit(1, particle_class("NONE", vector2(0, 0), 0, 1000))
end
function s_update(s, dt) end
)");
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    player.m_LastMusic = 1;
    player.m_MusicRepetitionsCount = 1;
    NotingMusic music;
    auto const run = [&](bool withProfile) {
        // The notes start afresh in each run, so the list compared below holds the calls of the
        // second run only.
        music.m_Calls.clear();
        kelvo::CProfileManager::Instance().m_CurrentProfile = withProfile ? &m_Profile : nullptr;
        auto environment = std::make_unique<CEnvironment>(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController);
        // The noting player has to be in place before Activate, because controller_init already
        // asks for music.
        CGlobals::s_Music.m_Music = &music;
        environment->Activate();
        return environment;
    };
    std::unique_ptr<CEnvironment> environment = run(false);
    EXPECT_EQ(Global(*environment, "has_profile"), "false");
    // The new environment is made and activated before the assignment destroys the old one, so for
    // a moment both exist.
    environment = run(true);
    EXPECT_EQ(Global(*environment, "has_profile"), "true");
    EXPECT_EQ(Global(*environment, "fade"), "0.02");
    EXPECT_EQ(Global(*environment, "number"), "-1");
    EXPECT_EQ(Global(*environment, "full"), "0");
    // The script's fade_in takes the speed before the offset, while the player takes the offset
    // first, so 0.25 and 100 change places. A fade_in_playing arrives as a mere change of fade
    // speed.
    std::vector<std::string> const calls = { "fade_speed 1 0.5", "fade_in 2 100 0.25 true", "fade_out 3 true 0.125",
        "volume 4 0.75", "max_volume 4 0.5", "play 5 7 false", "stop 0" };
    EXPECT_EQ(music.m_Calls, calls);
    EXPECT_TRUE(player.m_Statistic.m_FeedbackOccurred);
    // The player's record outlives the environments, so both runs add to it: 1 + 3 + 3 is 7, and
    // the repetitions come to 1 + 2 + 2 = 5.
    EXPECT_EQ(player.m_LastMusic, 7);
    EXPECT_EQ(player.m_MusicRepetitionsCount, 5);

    auto const colors = [&] {
        std::vector<Engine::Color> found;
        auto* system = environment->m_ParticleController.get_system(0);
        for (auto const& [id, group] : system->GetGroups())
            for (auto const& particle : group.m_Particles)
                found.push_back(particle.m_Color);
        return found;
    };
    // Group 1 took the colour; group 7 does not exist.
    EXPECT_EQ(colors(), (std::vector<Engine::Color>{ Engine::Color(255, 255, 255, 255), Engine::Color(1, 2, 3, 4) }));
    // Here controller_update sets the colour without naming a group, which reaches the particles
    // of both groups.
    environment->Update(10);
    EXPECT_EQ(colors(), (std::vector<Engine::Color>{ Engine::Color(5, 5, 5, 5), Engine::Color(5, 5, 5, 5) }));

    // Without a fade time, or with one of no length, the music fades in 2 s.
    m_Scratch.Write("music.xml", "<data><constant group=\"music\" name=\"fade_time\" value=\"-4\"/></data>");
    ASSERT_TRUE(kelvo::CConstants::Instance().Load("music.xml"));
    environment = run(true);
    // A time of -4 taken as it stands would give a speed of -2.5.
    EXPECT_EQ(CGlobals::s_FadeTime, 10.0 / CEnvironment::kDefaultFadeTime);
}

TEST_F(Environment, TheRecordKeepsTheLevelTheSunAndTheWind)
{
    Prepare();
    CEnvironment& saved = Surroundings();
    // These numbers have an exact binary form, so the comparisons after reading them back can be
    // exact too.
    saved.m_SunPos = Engine::Vector2(200.5f, 90.25f);
    saved.m_Wind = -42.0f;
    int32_t row = -1;
    std::string const text = SaveToText(
        m_Root / "game.sav", [&] { return saved.Save(); }, row);
    EXPECT_EQ(row, 0);
    EXPECT_NE(text.find("<aquarium animals=\" \"/>"), std::string::npos) << text;
    EXPECT_NE(
        text.find("<environment level=\"1\" location=\"0\" aquarium=\"0\" sun_pos=\"200.5 90.25 \" wind=\"-42.\"/>"),
        std::string::npos)
        << text;

    kelvo::save::g_Reader->LoadText(text, "game.sav");
    CEnvironment loaded(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController);
    loaded.Load(row);
    EXPECT_EQ(loaded.m_LevelNumber, 1);
    EXPECT_EQ(loaded.m_SunPos, Engine::Vector2(200.5f, 90.25f));
    // Loading has to move the sun itself and not only the stored position, which are two separate
    // values.
    EXPECT_EQ(loaded.m_Sun.GetPosition(), loaded.m_SunPos);
    EXPECT_EQ(loaded.m_Wind, -42.0f);

    // Values that are no number keep those the environment had; a row that
    // is not there still puts the sun in its place.
    kelvo::save::g_Reader->LoadText(ReplaceOnce(ReplaceOnce(text, "wind=\"-42.\"", "wind=\"nan\""),
                                        "sun_pos=\"200.5 90.25 \"", "sun_pos=\"inf 3\""),
        "game.sav");
    CEnvironment hostile(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController);
    // The wind is drawn at random when the environment is made, so it is noted here to show that
    // "nan" left it alone.
    float const drawn = hostile.m_Wind;
    hostile.Load(row);
    EXPECT_EQ(hostile.m_Wind, drawn);
    // One bad part spoils the whole position: the 3 after "inf" is not taken over as y.
    EXPECT_EQ(hostile.m_SunPos, Engine::Vector2(127.0f, 127.0f));
    // Setting m_SunPos does not go through the sun; it is the Load below that carries the position
    // over.
    hostile.m_SunPos = Engine::Vector2(5, 6);
    hostile.Load(row + 1);
    EXPECT_EQ(hostile.m_Sun.GetPosition(), Engine::Vector2(5, 6));
}

TEST_F(Environment, TheShippedFeedbackScriptChoosesTheMusicAndLetsSnowFall)
{
    // The folder changes before the environment is made, so that the game's own script is used and
    // not one in the fixture's folder.
    Engine::Testing::WorkingFolder data(std::string(FLOEWARD_TEST_DATA) + "/../../data");
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    NotingMusic music;
    CEnvironment environment(m_Level, m_Level.m_Pipeline, m_Level.m_BirdController);
    CGlobals::s_Music.m_Music = &music;
    // Whatever is printed while the script runs, such as a message about an error, makes the test
    // fail.
    testing::internal::CaptureStdout();
    environment.Activate();
    // A hundred updates of 50 ms make five seconds, time enough for the snow to gather.
    for (int frame = 0; frame < 100; ++frame)
        environment.Update(50);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The first song of the first kind of location, faded in; the others fade out.
    ASSERT_FALSE(music.m_Calls.empty());
    EXPECT_EQ(music.m_Calls.front(), "stop 0");
    EXPECT_NE(std::find(music.m_Calls.begin(), music.m_Calls.end(), "fade_out 2 true 0.005"), music.m_Calls.end());
    // The speed 0.005 is 10 / 2000, a fade of two seconds.
    EXPECT_EQ(music.m_Calls.back(), "fade_in 1 0 0.005 false");
    EXPECT_EQ(player.m_LastMusic, 1);
    EXPECT_EQ(player.m_MusicRepetitionsCount, 1);
    kelvo::CParticleSystem* snow = environment.m_ParticleController.get_system(0);
    ASSERT_NE(snow, nullptr);
    EXPECT_GT(snow->enum_particles(), 5);
}
