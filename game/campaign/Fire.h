#pragma once

#include <cstdint>

#include "game/campaign/Campaign.h"
#include "game/play/input/EventHandler.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

// The fireplace of an ordinary level, an input handler registered after the
// level.
//
// FIXME: the fireplace itself (flame, wood, burning the carried piece, its save
// record) comes with the level-features issue; until then it takes nothing: no
// point is over the flame and no click is used.
class CFire : public CEventHandler {
public:
    CFire() = default;

    void StartLevel(CCampaign::CLevelInfo const& level) { }
    void Update(float elapsed, bool paused) { }
    void Draw(Engine::Graphics& g) { }
    // Whether the point is over the flame.
    bool Contains(int32_t x, int32_t y) const { return false; }
    void SetManualDropFire(bool manual) { m_ManualDropFire = manual; }
    void StartScale() { }

    bool m_ManualDropFire = false;
};

}
