/*
 * Shows pearls travelling to the pearl counter. One effect moves a single image along a straight
 * line, another sends script-made particles out from the pieces of a combo, and near their end
 * both launch the short counter animation through a shared helper. The scripts shape the
 * particles, while the C++ side owns them and decides when an effect is finished. Only the combo
 * effect adds a point to the player; the flying pearl changes nothing but the display.
 */
#include "game/play/features/PearlEffects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/AppBase.h"
#include "engine/widgets/WidgetManager.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/core/data/Constants.h"
#include "game/play/Level.h"
#include "game/play/PlayHost.h"
#include "game/player/PlayerInfo.h"
#include "particles/ParticleHost.h"
#include "particles/library/Particle.h"
#include "particles/library/ParticleLua.h"

namespace kelvo::level_effects {

namespace {

    // The pearl counter's animation runs on the play screen's list, which
    // outlives the level's lists.
    void AnimatePearlCounter()
    {
        // Without a level or a play screen the animation is simply left out, and the calling
        // effect carries on.
        CLevel* level = CPlayerInfo::Instance().m_Level;
        if (level && level->m_Play)
            level->m_Play->AddEffect(std::make_shared<CAnimPearlEffect>());
    }

    Engine::WidgetManager* Widgets()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_WidgetManager.get() : nullptr;
    }

    Engine::Vector2 TargetPos()
    {
        return CConstants::Instance().GetPointValue("pearl_effect", "target_pos");
    }

    Engine::Vector2 PositionOf(CGrid::grid_element const* placed)
    {
        return placed->element.m_Pos;
    }

}

CPearlEffect::CPearlEffect(Engine::Vector2 const& start)
    : m_Particles(std::string(), std::string(), nullptr, false)
    , m_Lua("scripts/effects/pearl.lua", "")
    , m_Pos(start)
    , m_Start(start)
    , m_TimeLeft(static_cast<float>(g_PearlEffect.m_Time))
    , m_Image(g_PearlEffect.m_Image)
{
    m_Image.AddFlags(CImage::STOP_ANIMATION | CImage::CENTER_POS);
    m_Image.SetScale(g_PearlEffect.m_Scale);
    // Both libraries have to be known to the script state before Run executes the file, and "init"
    // can be called only once Run has defined it.
    CParticleSystem::RegisterLua(m_Lua.GetState());
    CImage::RegisterLua(m_Lua.GetState());
    m_Lua.Run();
    m_Lua.CallFunction("init", { &m_Particles });

    // The widget keeps a bare pointer to this effect and the manager is handed a bare pointer to
    // the widget, so the destructor takes it out of the manager before the members go.
    m_Widget = std::make_shared<CWidgetAdapter<CPearlEffect>>(this);
    m_Widget->Resize(0, 0, 1, 1);
    m_Widget->m_Clip = false;
    if (Engine::WidgetManager* widgets = Widgets()) {
        widgets->AddWidget(m_Widget.get());
        widgets->BringToFront(m_Widget.get());
    }
}

CPearlEffect::~CPearlEffect()
{
    if (Engine::WidgetManager* widgets = Widgets())
        widgets->RemoveWidget(m_Widget.get());
}

void CPearlEffect::Update(float elapsed)
{
    Engine::Vector2 const target = g_PearlEffect.m_TargetPos;
    m_TimeLeft -= elapsed;
    // The flag makes this happen once; a flight shorter than 200 ms triggers it at the first
    // update.
    if (m_TimeLeft < 200.0f && !m_AnimStarted) {
        AnimatePearlCounter();
        m_AnimStarted = true;
    }
    // A flight time of 0 or less has no way to go: the pearl is at the
    // counter at once.
    int32_t const time = g_PearlEffect.m_Time;
    if (m_TimeLeft > 0.0f && time > 0) {
        // f falls from 1 to 0. With a time of 1000 and 250 left it is 0.25, so a pearl going from
        // x 100 to 500 stands at 500 - 400 * 0.25 = 400.
        float const f = m_TimeLeft / static_cast<float>(time);
        m_Pos
            = Engine::Vector2(target.m_X + (m_Start.m_X - target.m_X) * f, target.m_Y + (m_Start.m_Y - target.m_Y) * f);
        m_Lua.CallFunction("update", { &m_Particles, elapsed, m_Pos });
        if (m_TimeLeft < 250.0f)
            m_Image.SetAlpha(std::clamp(static_cast<int32_t>(std::floor(m_TimeLeft * 255.0f / 250.0f)), 0, 255));
    } else {
        // From here on the script's "update" is no longer called; the image stays hidden at the
        // counter while the remaining particles run out.
        m_Pos = target;
        m_Image.SetAlpha(0);
    }
    m_Particles.Update(elapsed);
    m_Image.Update(elapsed);
    // The particle count alone decides the end, so the script has to keep at least one particle
    // alive for the whole flight.
    if (m_Particles.enum_particles() == 0)
        m_Finished = true;
}

void CPearlEffect::DrawOnTop(Engine::Graphics& g)
{
    m_Image.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
    m_Particles.Draw(g);
}

CAnimPearlEffect::CAnimPearlEffect()
    : m_Image("IMAGE_INFOPANEL_PEARL", 0, 0)
    , m_Pos(TargetPos())
{
    m_Image.AddFlags(CImage::CENTER_POS);
    m_Image.SetScale(1.4375f);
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
    : m_Lua("scripts/effects/give_pearl.lua", "")
    , m_Particles(new gk::graphics::CParticle(gk::graphics::CParticle::life_eternal, ""))
{
    Engine::Vector2 const target = TargetPos();
    gk::graphics::RegisterLua(m_Lua.GetState());
    m_Lua.Run();
    // An empty combo has no first piece to dereference. Its point is still credited, by the
    // destructor if not before.
    if (!combo.empty())
        m_Lua.CallFunction("init_lifetime", { PositionOf(*combo.begin()), target });
    int32_t index = 0;
    for (CGrid::grid_element const* placed : combo)
        m_Lua.CallFunction("init", { m_Particles.get(), PositionOf(placed), target, std::to_string(index++) });
}

CPearlForComboEffect::~CPearlForComboEffect()
{
    if (!m_Credited)
        Credit();
    // The particles go before the script state that may still refer to them.
    m_Particles.reset();
}

void CPearlForComboEffect::Update(float elapsed)
{
    m_Particles->Update(gk::graphics::CParticle::Pointer(), elapsed);
    // A copy of the list, so the script's "update" may add or drop particles without disturbing
    // the loop.
    std::vector<gk::graphics::CParticle::Pointer> const children = m_Particles->GetChilds();
    // -1 stands for no particle seen yet. With 300 and 700 ms remaining, longest becomes 700 and
    // the credit waits.
    float longest = -1.0f;
    for (gk::graphics::CParticle::Pointer const& child : children) {
        m_Lua.CallFunction("update", { child.get(), elapsed });
        float const remaining = child->GetLifeTime() - child->GetLifeCounter();
        if (longest == -1.0f || remaining > longest)
            longest = remaining;
    }
    if (!children.empty() && longest != -1.0f && longest <= 500.0f && !m_Credited)
        Credit();
    m_Finished = children.empty();
}

void CPearlForComboEffect::Draw(Engine::Graphics&)
{
    m_Particles->Draw();
    gk::graphics::CParticleHost::Instance().Render();
}

void CPearlForComboEffect::Credit()
{
    // Both callers test m_Credited first; setting it here is what keeps the destructor from paying
    // a second time.
    CPlayerInfo::Instance().AddPoints(1);
    AnimatePearlCounter();
    m_Credited = true;
}

}
