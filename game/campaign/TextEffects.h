#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/campaign/LevelEffects.h"

namespace Engine {
class Font;
}

namespace kelvo::level_effects {

// A combo's text that rises (or sinks) from a rectangle it is centred in, sways
// sideways and fades out, with the motion of "floating_text_combo". In
// "FONT_TEXT_COMBO" it is drawn a second time in white with "FONT_TEXT_COMBO_"
// over the first.
class CFloatingTextEffect : public CLevelEffect {
public:
    CFloatingTextEffect(
        std::string const& text, Engine::Rect const& rect, Engine::Color const& color, std::string const& fontId);

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    float m_Time = 0.0f;
    std::string m_Text;
    Engine::Vector2 m_Pos;
    float m_Amplitude = 0.0f;
    Engine::Font* m_Font = nullptr;
    Engine::Rect m_Rect;
    Engine::Font* m_OverlayFont = nullptr;
    bool m_HasOverlay = false;
    Engine::Color m_Color;
};

}
