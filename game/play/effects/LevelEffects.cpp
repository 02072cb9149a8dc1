#include "game/play/effects/LevelEffects.h"

#include <utility>

#include "game/play/effects/FieldHost.h"

namespace kelvo {

CFieldHost* CFieldHost::s_Current = nullptr;

}

namespace kelvo::level_effects {

namespace {

    // Drops the finished effects; the others keep their order.
    void Prune(LevelEffectList& effects)
    {
        LevelEffectList running;
        LevelEffectList finished;
        for (LevelEffectPtr& effect : effects)
            (effect->IsFinished() ? finished : running).push_back(std::move(effect));
        effects.swap(running);
        // The finished ones go only now: a destructor may add an effect to the
        // list it leaves (a combo pearl credited at its end animates the counter).
        finished.clear();
    }

}

void UpdateAll(LevelEffectList& effects, float elapsed)
{
    // An effect may add effects while it runs: walk by index. The pointer is
    // held for the call, so an effect that empties the list survives its own
    // update.
    for (size_t i = 0; i < effects.size(); ++i) {
        LevelEffectPtr const effect = effects[i];
        effect->Update(elapsed);
    }
    Prune(effects);
}

void Clear(LevelEffectList& effects)
{
    LevelEffectList gone;
    gone.swap(effects);
}

void DrawAll(LevelEffectList const& effects, Engine::Graphics& g)
{
    for (LevelEffectPtr const& effect : effects)
        effect->Draw(g);
}

CFadeElementEffect::CFadeElementEffect(CElement const& element, int32_t time, Engine::Vector2 const* target)
    : m_Element(element)
    , m_TimeLeft(static_cast<float>(time))
{
    m_Element.fade(time);
    if (target)
        m_Element.MoveTo(*target);
}

void CFadeElementEffect::Update(float elapsed)
{
    if (m_Finished)
        return;
    m_TimeLeft -= elapsed;
    if (m_TimeLeft <= 0.0f)
        m_Finished = true;
    else
        m_Element.Update(elapsed, elapsed);
}

void CFadeElementEffect::Draw(Engine::Graphics& g)
{
    if (!m_Finished)
        m_Element.Draw(g);
}

}
