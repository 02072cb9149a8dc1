#pragma once

#include <string>

#include "game/core/sprites/AnimatedImage.h"
#include "game/core/sprites/LayerRenderable.h"

namespace kelvo {

// An animated scenery piece on a drawing layer; its owner updates it.
class CLayerImage : public CLayerRenderable {
public:
    CLayerImage(std::string const& id, Engine::Vector2 const& anchor, int32_t layer, std::string const& animationGroup,
        std::string const& scrollGroup);

    void Draw(Engine::Graphics& g) override;
    void Update(float elapsed);

    CAnimatedImage m_Image;
};

// A layer image that can sway like a plant in the water, row by row: the top row
// moves sideways by the amplitude, the bottom row stays. It starts still, drawn
// as a plain layer image; its owner releases it by clearing m_Still, and it then
// sways from the middle of its period.
class CWaverImage : public CLayerImage {
public:
    CWaverImage(float period, float amplitude, int32_t tag, std::string const& id, Engine::Vector2 const& anchor,
        int32_t layer);

    void Draw(Engine::Graphics& g) override;
    void Update(float elapsed);

    float m_Amplitude = 0.0f;
    // Kept for the owner (the location's start value, -1 when the data has none).
    int32_t m_Tag = -1;
    float m_Period = 0.0f;
    float m_Phase = 0.0f;
    bool m_Still = true;
};

}
