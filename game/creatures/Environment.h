#pragma once

#include <cstdint>

#include "game/campaign/Campaign.h"
#include "game/campaign/Location.h"

namespace kelvo {

class CAnimal;
class CBirdController;
class CLevel;
class CPipeline;

// The surroundings of one level: its location, the aquarium of animals, the sun
// and the wind.
//
// FIXME: the animals, the sun, the feedback script and the saved record come
// with the creatures issues; until then the environment holds no creature,
// finds no animal and blows no wind.
class CEnvironment {
public:
    CEnvironment(CLevel& level, CPipeline& pipeline, CBirdController& birds)
        : m_Level(level)
        , m_Pipeline(pipeline)
        , m_Birds(birds)
    {
    }

    void StartLevel(CCampaign::CLevelInfo const& level)
    {
        m_LevelNumber = level.m_Number;
        m_Location.StartLevel(level);
    }
    void Update(float elapsed) { m_Location.Update(elapsed); }
    // Acts on its first call only.
    void Activate() { m_Activated = true; }
    // The aquarium's animal under the point, or none.
    CAnimal* GetAnimalAt(int32_t x, int32_t y) { return nullptr; }
    void MouseMove(int32_t x, int32_t y) { }
    // The level's scenery melts; won tells whether the level was won.
    void StartLocationMelt(bool won) { m_Location.StartMelt(won); }

    CLevel& m_Level;
    CPipeline& m_Pipeline;
    CBirdController& m_Birds;
    CLocation m_Location;
    int32_t m_LevelNumber = -1;
    bool m_Activated = false;
    // The level's wind; negative blows to the left.
    float m_Wind = 0.0f;
};

}
