#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "game/play/effects/FloatingEffect.h"

namespace Engine {
class Font;
}

namespace kelvo::level_effects {

// A combo's text that rises (or sinks) from a rectangle it is centred in, sways
// sideways and fades out, with the motion of "floating_text_combo". In
// "FONT_TEXT_COMBO" it is drawn a second time in white with "FONT_TEXT_COMBO_"
// over the first.
class CFloatingTextEffect : public CFloatingEffect {
public:
    CFloatingTextEffect(
        std::string const& text, Engine::Rect const& rect, Engine::Color const& color, std::string const& fontId);

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    Engine::Rect m_Rect;
    Engine::Font* m_OverlayFont = nullptr;
    bool m_HasOverlay = false;
    Engine::Color m_Color;
};

}
