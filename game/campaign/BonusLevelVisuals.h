#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/sprites/Image.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

// The underwater light of a bonus level, in place of the water surface, the
// fireplace, the birds and the clouds. Times are the milliseconds the owner's
// update passes on. A visual without a positive period, or a ray whose half
// swing or half pulse is under 1 ms, has no motion to show: it is not drawn,
// and this is reported once.

// Where a scrolling strip goes: the first piece shows the image from source x
// on at the origin, and whole copies follow at the listed x offsets from the
// origin until the 1024-pixel width is covered.
struct StripLayout {
    int32_t m_SourceX = 0;
    std::vector<int32_t> m_CopyOffsets;
};
StripLayout LayOutStrip(int32_t width, float time, float period);

// A strip that moves left by one image width per period, repeated across the
// width of the screen.
class CScrollingStrip : public CImage {
public:
    CScrollingStrip(std::string const& imageId, float period);

    // The clock restarts at 0 (not at the overshoot) once it reaches the period.
    void Update(float elapsed);

    float m_Period = 0.0f;
    float m_Time = 0.0f;

protected:
    // False when there is no picture or no period to scroll by.
    bool CanDraw(char const* what) const;
    // Draws the strip from the origin with the drawing state as it is.
    void DrawStrip(Engine::Graphics& g, float originX, float originY);
};

// The strip of waves across the whole width ("IMAGE_BONUS_WAVES"); group
// "bonus_level".
class CBonusLevelWaves : public CScrollingStrip {
public:
    CBonusLevelWaves();

    void Draw(Engine::Graphics& g);
};

// A light stream behind or in front of the stream of pieces; its image id also
// names the constants group of its settings.
class CBonusLevelStreams : public CScrollingStrip {
public:
    explicit CBonusLevelStreams(std::string const& imageId);

    void Draw(Engine::Graphics& g);

    int32_t m_Alpha = 0;
    bool m_Additive = false;
    Engine::Vector2 m_Pos;
};

// The light beams from above: each swings between two angles, drifts sideways
// and pulses between two alphas ("bonus_level").
class CRayBonusLevel {
public:
    class CRay : public CImage {
    public:
        CRay(float period, float phase, int32_t alphaFrom, int32_t alphaTo);

        void Update(float elapsed);
        void Draw(Engine::Graphics& g);

        float m_Time = 0.0f;
        float m_AlphaTime = 0.0f;
        float m_Period = 0.0f;
        bool m_Forward = true;
        int32_t m_AlphaFrom = 0;
        int32_t m_AlphaTo = 0;
    };

    CRayBonusLevel();

    void Update(float elapsed);
    void Draw(Engine::Graphics& g);

    std::vector<std::shared_ptr<CRay>> m_Rays;
};

// The swing angle (radians) of a ray at the time: within each half swing it turns
// from the second limit to the first (even half swings) or back (odd).
float RaySwingAngle(float time, float halfSwing, float fromDegrees, float toDegrees);

}
