/*
 * Shows pearls on their way to the counter and credits those earned by combos. CPearlEffect is
 * display only, while CPearlForComboEffect draws nothing but adds the point. Both count their time
 * down from g_PearlEffect.m_Time and, near the end, have AnimatePearlCounter put a
 * CAnimPearlEffect on the play screen.
 */
#include "game/campaign/PearlEffects.h"

#include <algorithm>
#include <cmath>

#include "game/campaign/LevelEffectSettings.h"
#include "game/core/data/Constants.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/Play.h"

namespace kelvo::level_effects {

namespace {

    // The pearl counter's animation runs on the play screen's list, which
    // outlives the level's lists.
    void AnimatePearlCounter()
    {
        // Without a current level or its play screen the animation is simply left out.
        CLevel* level = CPlayerInfo::Instance().m_Level;
        if (level && level->m_Play)
            level->m_Play->AddEffect(std::make_shared<CAnimPearlEffect>());
    }

}

CPearlEffect::CPearlEffect(Engine::Vector2 const& start)
    : m_Pos(start)
    , m_Start(start)
    , m_TimeLeft(static_cast<float>(g_PearlEffect.m_Time))
    , m_Image(g_PearlEffect.m_Image)
{
    m_Image.AddFlags(CImage::STOP_ANIMATION | CImage::CENTER_POS);
    m_Image.SetScale(g_PearlEffect.m_Scale);
}

void CPearlEffect::Update(float elapsed)
{
    Engine::Vector2 const target = g_PearlEffect.m_TargetPos;
    m_TimeLeft -= elapsed;
    // Tested before the arrival below, so a long step that skips the last 200 ms still starts the
    // animation, and the flag keeps it to one.
    if (m_TimeLeft < 200.0f && !m_AnimStarted) {
        AnimatePearlCounter();
        m_AnimStarted = true;
    }
    if (m_TimeLeft > 0.0f) {
        // f runs from 1 at the start to 0 at the target: with a time of 1000 and 250 left, the
        // pearl has covered three quarters of the way.
        float const f = m_TimeLeft / static_cast<float>(g_PearlEffect.m_Time);
        m_Pos
            = Engine::Vector2(target.m_X + (m_Start.m_X - target.m_X) * f, target.m_Y + (m_Start.m_Y - target.m_Y) * f);
        if (m_TimeLeft < 250.0f)
            m_Image.SetAlpha(std::clamp(static_cast<int32_t>(std::floor(m_TimeLeft * 255.0f / 250.0f)), 0, 255));
    } else {
        m_Pos = target;
        m_Image.SetAlpha(0);
        m_Finished = true;
    }
    m_Image.Update(elapsed);
}

void CPearlEffect::Draw(Engine::Graphics& g)
{
    m_Image.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
}

CAnimPearlEffect::CAnimPearlEffect()
    : m_Image("IMAGE_INFOPANEL_PEARL", 0, 0)
    , m_Pos(CConstants::Instance().GetPointValue("pearl_effect", "target_pos"))
{
    m_Image.AddFlags(CImage::CENTER_POS);
    m_Image.SetScale(1.4375f);
    // Starts the single run whose end Update takes as the end of the effect.
    m_Image.PlayAnimationOnce();
}

void CAnimPearlEffect::Update(float elapsed)
{
    m_Image.Update(elapsed);
    m_Finished = !m_Image.IsAnimatingOnce();
}

void CAnimPearlEffect::Draw(Engine::Graphics& g)
{
    m_Image.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
}

CPearlForComboEffect::CPearlForComboEffect(CGrid::ElementSet const& combo)
    : m_TimeLeft(static_cast<float>(g_PearlEffect.m_Time))
{
}

CPearlForComboEffect::~CPearlForComboEffect()
{
    // Keeps the point when the effect is dropped in mid-flight; m_Credited prevents a second one.
    if (!m_Credited)
        Credit();
}

void CPearlForComboEffect::Update(float elapsed)
{
    m_TimeLeft -= elapsed;
    // Credited when the flight has 500 ms or less left, as the pearl nears
    // the counter.
    if (!m_Credited && m_TimeLeft <= 500.0f)
        Credit();
    // Set after the credit, so a step that passes both limits at once still credits first.
    m_Finished = m_TimeLeft <= 0.0f;
}

void CPearlForComboEffect::Credit()
{
    CPlayerInfo::Instance().AddPoints(1);
    AnimatePearlCounter();
    m_Credited = true;
}

}
