/*
 * Shows the time left in a bonus level as a shaded dial with a glow behind it. The level owns that
 * time: RemainingShare reads it afresh and turns it into the fraction that sets the dial's angle
 * and decides on the warning sound and the pulse. The effect keeps only its own tick, which limits
 * dial and sound to one step a second.
 */
#include "game/play/features/BonusClockEffect.h"

#include <cmath>

#include "engine/graphics/Graphics.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/Level.h"

namespace kelvo::level_effects {

CBonusClockEffect::CBonusClockEffect(CLevel& level, int32_t total)
    : m_Level(level)
    , m_Clock("IMAGE_EFFECTS_CLOCK", 0, 0)
    , m_Glow("IMAGE_EFFECTS_CLOCK_GLOW", 0, 0)
    , m_Shadow(
          FindImageResource("IMAGE_EFFECTS_CLOCK_SHADOW"), CConstants::Instance().GetPointValue("bonus_clock", "pos"))
    , m_TotalTime(static_cast<float>(total))
{
    m_Clock.AddFlags(CImage::CENTER_POS);
    m_Glow.AddFlags(CImage::CENTER_POS);
    CConstants& constants = CConstants::Instance();
    constants.GetFloat("bonus_clock", "red_zone", m_RedZone);
    constants.GetInt("bonus_clock", "shadow_alpha", m_ShadowAlpha);
    Engine::Vector2 const position = CConstants::Instance().GetPointValue("bonus_clock", "pos");
    m_Clock.SetPos(static_cast<int32_t>(position.m_X), static_cast<int32_t>(position.m_Y));
    m_Glow.SetPos(static_cast<int32_t>(position.m_X), static_cast<int32_t>(position.m_Y));
    // A level without time has no clock to show: the effect ends at its
    // first update and draws nothing meanwhile.
    if (m_TotalTime <= 0.0f) {
        m_Finished = true;
        return;
    }
    SetDial();
}

float CBonusClockEffect::RemainingShare() const
{
    // 15000 ms left of 60000 gives 0.25.
    return m_TotalTime > 0.0f ? m_Level.m_TimeLeft / m_TotalTime : 0.0f;
}

void CBonusClockEffect::SetDial()
{
    // The shadow covers the time used up: a share of 0.25 gives 270 degrees, a full one 0.
    m_Shadow.SetAngles(0, static_cast<int>((1.0f - RemainingShare()) * 360.0f));
}

void CBonusClockEffect::Update(float elapsed)
{
    if (m_TotalTime <= 0.0f)
        return;
    int32_t const state = m_Level.m_State;
    if (state == CLevel::WIN || state == CLevel::LOSE || state == CLevel::ENDING)
        m_Finished = true;
    m_Tick += elapsed;
    // The dial and the warning change once per whole second of play.
    if (static_cast<int32_t>(m_Tick) >= 1000) {
        // Keeps what goes beyond the second: 1016 leaves 16. A long frame of 2500 ms still makes
        // one step and leaves 500.
        m_Tick = static_cast<float>(static_cast<int32_t>(m_Tick) % 1000);
        SetDial();
        if (RemainingShare() <= m_RedZone)
            PlaySoundResource("SOUND_DANGER");
    }
    m_Clock.Update(elapsed);
    m_Glow.Update(elapsed);
}

void CBonusClockEffect::Draw(Engine::Graphics& g)
{
    if (m_TotalTime <= 0.0f)
        return;
    g.PushState();
    // The inner state holds the glow's tint, so the clock drawn after its PopState is not tinted;
    // the outer one holds the shadow's alpha.
    g.PushState();
    if (RemainingShare() <= m_RedZone) {
        // The glow pulses between nearly white and light red once a second.
        float const phase = static_cast<float>(static_cast<int32_t>(m_Level.m_TimeLeft) % 1000) / 1000.0f * 6.283f;
        // At 12250 ms left v is about 254, at 12750 about 146. The level's time drives the pulse,
        // so it stands still when that time does.
        int const v = static_cast<int>(std::sin(phase) * 54.0f + 200.0f);
        g.SetColor(Engine::Color(255, v, v, 255));
        g.SetTintImages(true);
    }
    m_Glow.DrawAtPos(g);
    g.PopState();
    m_Clock.DrawAtPos(g);
    g.SetColor(Engine::Color(255, 255, 255, m_ShadowAlpha));
    g.SetTintImages(true);
    m_Shadow.Draw(g);
    g.PopState();
}

}
