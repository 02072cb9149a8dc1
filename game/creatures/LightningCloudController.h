#pragma once

#include <cstdint>

#include "game/campaign/Campaign.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CGridContainer;
class CLightningCloud;

// The lightning clouds over a level's grids, which strike placed pieces unless
// clicked away.
//
// FIXME: the clouds and the controller's saved record come with the creatures
// issues; until then the controller makes no cloud and finds none.
class CLightningCloudController {
public:
    explicit CLightningCloudController(CGridContainer& grids)
        : m_GridContainer(grids)
    {
    }

    void StartLevel(CCampaign::CLevelInfo const& level) { }
    void Update(float elapsed, bool paused) { }
    void Draw(Engine::Graphics& g) { }
    // The cloud under the point, or none.
    CLightningCloud* GetCloudAt(int32_t x, int32_t y) { return nullptr; }
    void CreateCloud(int32_t kind) { }

    CGridContainer& m_GridContainer;
};

}
