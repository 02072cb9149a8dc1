#pragma once

#include <memory>

#include "game/play/element/Element.h"
#include "particles/game/ParticleSystem.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

// An effect of the fireplace's own list: updated with the fire's unslowed
// frame time and drawn after the fireplace. The fire drops an effect after the
// update pass in which it finished.
class CFireEffect {
public:
    virtual ~CFireEffect() = default;
    virtual void Update(float elapsed) { }
    virtual void Draw(Engine::Graphics& g) { }

    bool m_Finished = false;
};

using FireEffectPtr = std::shared_ptr<CFireEffect>;

// A burnt piece: its copy fades out over 300 ms where it was while 8 to 25
// haze puffs drift up from it, turn and fade; it ends with the last puff, two
// to three seconds later. No script runs for its particles.
class CMeltEffect : public CFireEffect {
public:
    explicit CMeltEffect(CElement const& element);
    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    // The number of puffs for a piece of that many cells: 2.5 per cell, 8
    // below ten, at most 25.
    static int32_t PuffCount(int32_t cells);

    CParticleSystem m_Particles;
    CElement m_Element;
};

}
