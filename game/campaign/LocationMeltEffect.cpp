#include "game/campaign/LocationMeltEffect.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "game/core/data/Constants.h"

namespace kelvo {

CLocationMeltEffect::CLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CLayerRenderable(true, layer)
    , m_ImageId(imageId)
    , m_Pos(pos)
{
}

CLocationMeltEffect::~CLocationMeltEffect() = default;

CFadeLocationMeltEffect::CFadeLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CLocationMeltEffect(imageId, pos, layer)
    , m_Sprite(imageId, 0, 0)
{
    CConstants::Instance().GetInt("fade_melt_effect", "melt_time", m_MeltTime);
}

void CFadeLocationMeltEffect::Update(float elapsed)
{
    // The time divides the opacity: without one the picture is gone at once.
    m_Finished = m_MeltTime <= 0 || m_Time > m_MeltTime;
    if (!m_Finished)
        m_Time += static_cast<int32_t>(elapsed);
}

void CFadeLocationMeltEffect::DrawEffect(Engine::Graphics& g)
{
    if (m_MeltTime <= 0)
        return;
    float const left = 1.0f - static_cast<float>(m_Time) / static_cast<float>(m_MeltTime);
    int32_t const alpha = std::clamp(static_cast<int32_t>(left * 255.0f), 0, 255);
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    m_Sprite.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
    g.PopState();
}

}
