#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/play/effects/LevelEffects.h"

namespace Engine {
class Font;
}

namespace kelvo::level_effects {

// A text that rises (or sinks) from where it was earned, sways sideways and
// fades out: the motion shared by the floating scores and the combo texts,
// each with the settings of its own constants group.
class CFloatingEffect : public CLevelEffect {
public:
    float m_Time = 0.0f;
    std::string m_Text;
    // Left edge and baseline of the text before the sway.
    Engine::Vector2 m_Pos;
    // The sway's amplitude, with a sign drawn at construction.
    float m_Amplitude = 0.0f;
    Engine::Font* m_Font = nullptr;

    // The text's alpha from the colour's: faded to 0 over the time (ms,
    // greater than 0), rounded down.
    int32_t GetAlpha(int32_t colorAlpha, float time) const;

protected:
    CFloatingEffect(std::string const& text, Engine::Vector2 const& position, float amplitude, Engine::Font* font);

    // Moves by the vertical speed (pixels per second) and ends after the
    // time (ms). A time or a sway period of 0 or less ends it at once, since
    // both divide.
    void Move(float elapsed, float verticalVel, float time, int32_t period);
    // Draws the text in the colour, its alpha faded over the time, swayed
    // with the period (ms); again in white in the overlay font when one is
    // given. Nothing without a font or with a time of 0 or less; no sway with
    // a period of 0 or less.
    void DrawFading(
        Engine::Graphics& g, Engine::Color const& color, float time, int32_t period, Engine::Font* overlay) const;
};

}
