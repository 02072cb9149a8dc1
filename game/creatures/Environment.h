#pragma once

#include <cstdint>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/Location.h"
#include "game/core/save/SaveObject.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/Sun.h"
#include "particles/game/LayerParticleSystemController.h"

struct lua_State;

namespace Engine {
class MusicInterface;
}

namespace kelvo {

class CAnimal;
class CBirdController;
class CLevel;
class CParticleSystem;
class CPipeline;

// What the feedback script reaches through "globals_class": the running
// level's pipeline, bird controller and level, the music and its fade time.
// Every environment sets them when it is made and clears the level's three
// when it goes, so a script never sees a level that is gone.
class CGlobals {
public:
    // The music player as the feedback script drives it; every call goes to
    // the application's player, none while there is none.
    class CLuaMusicInterface {
    public:
        void fade_in_playing(int32_t id, double speed);
        void fade_in(int32_t id, double speed, int32_t offset, bool noLoop);
        void fade_out(int32_t id, bool stop, double speed);
        void set_song_volume(int32_t id, double volume);
        void set_song_max_volume(int32_t id, double volume);
        void play(int32_t id, int32_t offset, bool noLoop);
        void stop(int32_t id);

        Engine::MusicInterface* m_Music = nullptr;
    };

    static CPipeline* s_Pipeline;
    static CBirdController* s_BirdController;
    static CLevel* s_Level;
    static CLuaMusicInterface s_Music;
    // The music's fade step: 10 over the constant "fade_time" of the group "music".
    static double s_FadeTime;
};

// The surroundings of one level: its location, the aquarium of animals, the
// sun on its arc, the wind, and the feedback script "scripts/feedback.lua"
// with its particle systems and its hold on the music. The level makes,
// drives and saves it (element "environment").
class CEnvironment : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 116;
    // A fade time the data leaves out, or one of 0 or less, in milliseconds.
    static constexpr int32_t kDefaultFadeTime = 2000;

    // Draws the wind, registers the script's classes and the sun; the aquarium
    // becomes the current one.
    CEnvironment(CLevel& level, CPipeline& pipeline, CBirdController& birds);
    CEnvironment(CEnvironment const&) = delete;
    CEnvironment& operator=(CEnvironment const&) = delete;
    ~CEnvironment() override;

    // Empties the aquarium, sets up the factory and the scenery for the level,
    // puts the sun on its arc and brings back the animals of the earlier level
    // (a bonus level's own animals instead), trimmed per kind.
    void StartLevel(CCampaign::CLevelInfo const& level);
    // Runs the feedback script's "controller_init" on the first call only.
    void Activate();
    // The scenery, the animals, the sun (in 3D mode only, when it is also
    // drawn) and the feedback script.
    void Update(float elapsed);
    // The level's scenery melts; won tells whether the level was won.
    void StartLocationMelt(bool won) { m_Location.StartMelt(won); }
    // The aquarium's animal under the point, or none.
    CAnimal* GetAnimalAt(int32_t x, int32_t y) const { return m_Aquarium.GetAnimalAt(x, y); }
    void MouseMove(float x, float y) { m_Aquarium.MouseMove(x, y); }

    // The sun's place for the level numbered so among the campaign's levels:
    // from the left near (125, 125) over the top (410, 85) to the right.
    static Engine::Vector2 SunArc(int32_t number, int32_t levelCount);
    // The index of the profile's level record whose animals come back in the
    // level numbered so: its predecessor, or the one before that for numbers
    // ending in 6 or 0; -1 for numbers ending in 1, which start a location.
    static int32_t EarlierLevelIndex(int32_t number);

    // One "environment" row; the location's and the aquarium's rows (with the
    // animals') are written first. 0, writing nothing, while the writer is closed.
    int32_t Save() override;
    // Reads the level number, the location, the aquarium, the sun's place and
    // the wind; a value that is no number keeps the one drawn at construction.
    // The sun goes to its place whether or not the row was there.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    // The feedback script's classes "globals_class", "music_interface",
    // "player_class" and "profile_class", the classes the globals hand out,
    // and "set_color_for_each" (EnvironmentBindings.cpp).
    static void RegisterLua(lua_State* state);

    CLevel& m_Level;
    CLocation m_Location;
    CAquarium m_Aquarium;
    CSun m_Sun;
    CLayerParticleSystemController m_ParticleController;
    CLayerAdapter<CSun> m_SunAdapter;
    int32_t m_LevelNumber = -1;
    Engine::Vector2 m_SunPos{ 127.0f, 127.0f };
    bool m_Activated = false;
    // The level's wind, 30 to 59 either way; negative blows to the left.
    float m_Wind = 0.0f;
};

// Gives every particle of the system's group the colour; group -1 means every
// group, and a group the system does not hold changes nothing.
void SetColorForEach(CParticleSystem* system, Engine::Color const& color, int32_t group);

}
