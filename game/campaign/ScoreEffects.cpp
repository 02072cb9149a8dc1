/*
 * Sets up a floating score from the "floating_score" constants and leaves movement and drawing to
 * CFloatingEffect. Amplitude and font are fetched once, at construction; speed, time and period
 * are read again at each update or draw.
 */
#include "game/campaign/ScoreEffects.h"

#include "engine/app/AppBase.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/data/Constants.h"

namespace kelvo::level_effects {

namespace {

    char const kGroup[] = "floating_score";

    float Setting(char const* name)
    {
        return CConstants::Instance().GetFloatValue(kGroup, name);
    }

    Engine::Font* FontSetting()
    {
        std::string font;
        CConstants::Instance().GetString(kGroup, "font", font);
        // Null stands for no font named or no resource manager to ask.
        if (font.empty() || !Engine::gAppBase || !Engine::gAppBase->m_ResourceManager)
            return nullptr;
        return Engine::gAppBase->m_ResourceManager->GetFont(font);
    }

}

// Only a gain needs its sign added: 50 gives "+50", 0 gives "0", and -20 brings its own minus.
CFloatingScoreEffect::CFloatingScoreEffect(int32_t score, Engine::Vector2 const& position)
    : CFloatingEffect(
        score > 0 ? "+" + std::to_string(score) : std::to_string(score), position, Setting("amplitude"), FontSetting())
{
}

void CFloatingScoreEffect::Update(float elapsed)
{
    Move(elapsed, Setting("vertical_vel"), Setting("time"));
}

void CFloatingScoreEffect::Draw(Engine::Graphics& g)
{
    DrawFading(g, Engine::Color(255, 255, 255, 255), Setting("time"), static_cast<int32_t>(Setting("period")), nullptr);
}

}
