#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "game/core/sprites/Image.h"
#include "game/play/effects/ElementEffect.h"

namespace kelvo {

// The star settings of the constants group "bonus_effect".
struct BonusEffectSettings {
    int32_t m_MinDelay = 0;
    int32_t m_MaxDelay = 0;
    float m_SizeK = 0.0f;
    float m_MinScale = 0.0f;
    float m_MaxScale = 0.0f;
    float m_MinFlashPause = 0.0f;
    float m_MaxFlashPause = 0.0f;
    float m_FlashTime = 0.0f;
    Engine::Color m_MinColor;
    Engine::Color m_MaxColor;
};
extern BonusEffectSettings g_BonusEffectSettings;

// The group reader of "bonus_effect": takes the group's values into the settings.
void ReadBonusEffectConstants(std::map<std::string, std::string> const& values);

}

namespace kelvo::element_effects {

class CLightenEffect;

// The sparkle of an element that carries a bonus: stars flash one after
// another on random points of its cells, and now and then the element glows
// in a random colour. Once the bonus is taken the running flashes and glow
// end and the effect finishes.
class CBonusEffect : public CElementEffect {
public:
    struct Star {
        float m_Delay = 0.0f;
        float m_Angle = 0.0f;
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_MinPause = 0.0f;
        float m_MaxPause = 0.0f;
        CImage m_Sprite{ "IMAGE_EFFECTS_STARS" };
        bool m_Flashing = false;
        Engine::Color m_Color;
    };

    explicit CBonusEffect(CElement& element);
    void Update(float elapsed, CElement& element) override;
    void DrawOver(Engine::Graphics& g, CElement& element) override;

    std::vector<Star> const& GetStars() const { return m_Stars; }

private:
    void PlaceStar(Star& star, CElement& element);
    void UpdateStar(Star& star, float elapsed);

    std::vector<Star> m_Stars;
    int32_t m_CellCount = 0;
    float m_GlowPause = 0.0f;
    std::shared_ptr<CLightenEffect> m_Glow;
};

// A random point of the lattice triangle (column, row) of a shape frame: a
// point of the 40-by-60-degree rhombus, folded into the triangle and turned
// the way the triangle points.
Engine::Vector2 RandomPointInCell(int32_t column, int32_t row);

}
