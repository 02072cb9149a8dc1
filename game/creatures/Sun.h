#pragma once

#include <cstdint>

#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"
#include "game/play/effects/LightSource.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CApplication;
class CXmlDataReader;

// The level's sun: the one registered light of a level, drawn as two pictures
// (the sun and the glow behind it), each turning at its own speed and pulsing
// in size and opacity. The animation settings are the first row of the
// property table "sun", shared by every sun.
class CSun : public CLightSource {
public:
    // The settings of the "sun" row; the two turning speeds in radians per
    // second once loaded. Periods are milliseconds; a pair is (low, high).
    struct Settings {
        float m_Intensity = 0.0f;
        float m_Acc = 0.0f;
        float m_BackAcc = 0.0f;
        Engine::Vector2 m_Scaling;
        Engine::Vector2 m_BackScaling;
        int32_t m_ScalingTime = 0;
        int32_t m_BackScalingTime = 0;
        Engine::Vector2 m_Alpha;
        Engine::Vector2 m_BackAlpha;
        int32_t m_AlphaTime = 0;
        int32_t m_BackAlphaTime = 0;
    };

    // A white light whose strength is the loaded intensity, with the pictures
    // IMAGE_SUN and IMAGE_SUN_BACK centred on the position.
    explicit CSun(Engine::Vector2 const& position);

    // Advances the four pulse phases, the pictures' animations and the turns.
    void Update(float elapsed);
    // The glow, then the sun, each turned by its angle about the position.
    void Draw(Engine::Graphics& g);

    // The triangle wave of a pulse: low at phase 0, high at half the period,
    // low again at the full period. A period of 0 or less holds the low value.
    static float Pulse(float phase, int32_t period, Engine::Vector2 const& range);

    // The table "sun" with its eleven columns.
    static void DeclareProperties(CXmlDataReader& reader);
    // Reads the first "sun" row into s_Settings; without a row nothing changes.
    static void LoadProperties(CXmlDataReader& reader, CApplication* application);

    static Settings s_Settings;

    CImage m_Image;
    CImage m_BackImage;
    float m_Angle = 0.0f;
    float m_BackAngle = 0.0f;
    float m_ScaleTime = 0.0f;
    float m_BackScaleTime = 0.0f;
    float m_AlphaTime = 0.0f;
    float m_BackAlphaTime = 0.0f;
};

}
