#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/creatures/Bird.h"

struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

class CApplication;
class CXmlDataReader;

// The birds of one level: launched at random by the level's bird settings
// (a chance per mille for every whole second of play and one speed for each
// of the two kinds), moved, drawn, removed once dead, and found under the
// mouse. The kinds of bird are the rows of the property table "bird".
class CBirdController {
public:
    // One row of "bird". The sound is its numeric id, -1 when none has that name.
    struct BirdInfoT {
        std::string image;
        int32_t miny = 0;
        int32_t maxy = 0;
        int32_t deltay = 0;
        int32_t score = 0;
        int32_t soundId = -1;
    };

    // The kinds, in row order; filled once at start-up.
    static std::vector<BirdInfoT> s_BirdInfos;

    // Takes the launch chance and the two kinds' speeds of the level's record.
    void StartLevel(CCampaign::CLevelInfo const& level);
    // dt in milliseconds. New birds come only while play runs (not paused, and
    // the level neither won, lost nor ending); flying birds carry on.
    void Update(float dt, bool paused);
    void Draw(Engine::Graphics& g);
    // The first bird under the point, or none.
    CBird* GetBirdAt(int32_t x, int32_t y);
    // Launches a bird of the kind. Nothing comes while disabled, nor for a
    // kind that has no row or no speed (a third row, a bonus level or a level
    // not started).
    void SpawnBird(int32_t kind);
    void Disable(bool disabled) { m_Disabled = disabled; }
    bool IsDisabled() const { return m_Disabled; }

    // The table "bird" and its reader, which appends every row to s_BirdInfos
    // and reports rows the controller cannot fly as they stand.
    static void DeclareProperties(CXmlDataReader& reader);
    static void LoadProperties(CXmlDataReader& reader, CApplication* application);
    // Registers "bird_controller_class" with "disable" and "is_disabled"
    // (bindings/BirdControllerBindings.cpp).
    static void RegisterLua(lua_State* state);

    // A list, so that a bird keeps its address while others come and go.
    std::list<CBird> m_Birds;
    std::vector<int32_t> m_Speeds;
    float m_Timer = 0.0f;
    bool m_Disabled = false;
    int32_t m_Chance = 0;
};

}
