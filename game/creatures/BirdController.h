#pragma once

#include <cstdint>

#include "game/campaign/Campaign.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CBird;

// The birds that fly over a level and can be clicked for a score.
//
// FIXME: the birds themselves come with the creatures issues; until then the
// controller launches none and finds none.
class CBirdController {
public:
    void StartLevel(CCampaign::CLevelInfo const& level) { }
    void Update(float elapsed, bool paused) { }
    void Draw(Engine::Graphics& g) { }
    // The bird under the point, or none.
    CBird* GetBirdAt(int32_t x, int32_t y) { return nullptr; }
    void SpawnBird(int32_t kind) { }
};

}
