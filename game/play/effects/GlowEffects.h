#pragma once

#include <cstdint>

#include "engine/support/Color.h"
#include "game/play/effects/ElementEffect.h"

namespace kelvo::element_effects {

// The light alpha of a glow of total time T and fade time F with t left:
// fading in over the first F, out over the last F, at most peak.
int32_t GlowAlpha(float total, float fade, float left, int32_t peak);

// The glow of an element just placed in a grid: eight lights around it for
// 400 ms, fading in and out over 200 ms.
class COnInsertEffect : public CElementEffect {
public:
    explicit COnInsertEffect(CElement& element);
    void Update(float elapsed, CElement& element) override;
    void DrawOver(Engine::Graphics& g, CElement& element) override;
    int32_t GetLightAlpha() const;

protected:
    COnInsertEffect(CElement& element, int32_t time, int32_t fadeTime);

private:
    int32_t m_Time = 0;
    int32_t m_FadeTime = 0;
    float m_TimeLeft = 0.0f;
    float m_Phase = 0.0f;
};

// The same glow for every element of a combo, timed by "combo_effect".
class COnComboEffect : public COnInsertEffect {
public:
    explicit COnComboEffect(CElement& element);
};

// One light circling the element once, fading in and out over 150 ms.
class CBlinkEffect : public CElementEffect {
public:
    CBlinkEffect(CElement& element, int32_t time);
    void Update(float elapsed, CElement& element) override;
    void DrawOver(Engine::Graphics& g, CElement& element) override;
    int32_t GetLightAlpha() const;
    // The light's angle around the element now.
    float GetLightAngle() const;

private:
    float m_Time = 0.0f;
    float m_TimeLeft = 0.0f;
    float m_Phase = 0.0f;
    int32_t m_Sign = 1;
};

// Eight lights in one colour, rising over the first half and falling over
// the second; the glow of the bonus stars.
class CLightenEffect : public CElementEffect {
public:
    CLightenEffect(CElement& element, Engine::Color const& color, int32_t time);
    void Update(float elapsed, CElement& element) override;
    void DrawOver(Engine::Graphics& g, CElement& element) override;

private:
    float m_Time = 0.0f;
    float m_TimeLeft = 0.0f;
    Engine::Color m_Color;
};

// Starts another effect after a delay by appending it to the element.
class CDelayedEffect : public CElementEffect {
public:
    CDelayedEffect(float delay, ElementEffectPtr inner);
    void Update(float elapsed, CElement& element) override;

private:
    float m_DelayLeft = 0.0f;
    ElementEffectPtr m_Inner;
};

// A timer the scripts attach: it keeps its place for a + b ms and shows nothing.
class COnInsertWaterElementEffect : public CElementEffect {
public:
    COnInsertWaterElementEffect(CElement& element, int32_t a, int32_t b);
    void Update(float elapsed, CElement& element) override;

private:
    float m_TimeLeft = 0.0f;
};

// Counts the time down; true (and 0 left) once it has run out.
bool CountDown(float& left, float elapsed);

}
