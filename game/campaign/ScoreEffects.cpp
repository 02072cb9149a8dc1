#include "game/campaign/ScoreEffects.h"

#include <cmath>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"

namespace kelvo::level_effects {

namespace {

    char const kGroup[] = "floating_score";

    float Setting(char const* name)
    {
        return CConstants::Instance().GetFloatValue(kGroup, name);
    }

}

CFloatingScoreEffect::CFloatingScoreEffect(int32_t score, Engine::Vector2 const& position)
    : m_Text(score > 0 ? "+" + std::to_string(score) : std::to_string(score))
    , m_Pos(position)
{
    m_Amplitude = Setting("amplitude") * (Rand() % 2 != 0 ? -1.0f : 1.0f);
    std::string font;
    CConstants::Instance().GetString(kGroup, "font", font);
    if (!font.empty() && Engine::gAppBase && Engine::gAppBase->m_ResourceManager)
        m_Font = Engine::gAppBase->m_ResourceManager->GetFont(font);
}

void CFloatingScoreEffect::Update(float elapsed)
{
    m_Pos.m_Y += Setting("vertical_vel") * elapsed / 1000.0f;
    m_Time += elapsed;
    float const time = Setting("time");
    if (m_Time >= time) {
        m_Finished = true;
        m_Time = time;
    }
}

void CFloatingScoreEffect::Draw(Engine::Graphics& g)
{
    if (!m_Font)
        return;
    float const time = Setting("time");
    int32_t const period = static_cast<int32_t>(Setting("period"));
    float const t = time > 0.0f ? std::clamp(m_Time / time, 0.0f, 1.0f) : 1.0f;
    float const phase
        = period > 0 ? static_cast<float>(static_cast<int32_t>(m_Time) % period) / static_cast<float>(period) : 0.0f;
    float const x = m_Pos.m_X + m_Amplitude * std::sin(phase * 6.283f);
    g.PushState();
    g.SetColor(Engine::Color(255, 255, 255, static_cast<int32_t>(std::floor((1.0f - t) * 255.0f))));
    g.SetFont(m_Font);
    g.DrawString(m_Text, static_cast<int32_t>(x), static_cast<int32_t>(m_Pos.m_Y));
    g.PopState();
}

}
