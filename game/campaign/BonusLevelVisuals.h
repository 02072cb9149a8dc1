#pragma once

#include <string>

#include "game/core/sprites/Image.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CPipeline;

// The underwater light of a bonus level, in place of the water surface, the
// fireplace, the birds and the clouds.
//
// FIXME: the scrolling, swinging and pulsing of the three visuals (constants
// of "bonus_level" and of the streams' groups) come with the level-features
// issue; until then each draws its image plainly at rest.

// The strip of waves across the whole width ("IMAGE_BONUS_WAVES").
class CBonusLevelWaves : public CImage {
public:
    CBonusLevelWaves()
        : CImage("IMAGE_BONUS_WAVES")
    {
    }

    void Update(float elapsed) { }
    void Draw(Engine::Graphics& g) { DrawAtPos(g); }
};

// A light stream behind or in front of the stream of pieces; its image id also
// names the constants group of its settings.
class CBonusLevelStreams : public CImage {
public:
    explicit CBonusLevelStreams(std::string const& imageId)
        : CImage(imageId)
    {
    }

    void Update(float elapsed) { }
    void Draw(Engine::Graphics& g) { DrawAtPos(g); }
};

// The light beams from above; none yet.
class CRayBonusLevel {
public:
    void Update(float elapsed) { }
    void Draw(Engine::Graphics& g) { }
};

}
