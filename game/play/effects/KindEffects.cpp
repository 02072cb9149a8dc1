/*
 * Runs a Lua script per water or fire piece that fills particle trees, and draws those trees over
 * the piece. The constructor creates the trees, prepares the script state and runs the file once.
 * After that, each Update ages the trees, lets the derived class call its script function through
 * CallScript, and restarts the clock of a tree whose child count the call changed.
 */
#include "game/play/effects/KindEffects.h"

#include <set>

#include "game/play/element/Element.h"
#include "particles/ParticleHost.h"
#include "particles/library/Particle.h"
#include "particles/library/ParticleLua.h"

namespace kelvo::element_effects {

CEffectScript::CEffectScript(std::string const& scriptFile)
    : CKelvoLua(scriptFile, "")
{
}

void CEffectScript::ReportError(lua_State* state)
{
    static std::set<std::string> reportedFiles;
    // The set is shared by all script states and keyed by script name; a repeated error still has
    // its message popped.
    if (reportedFiles.insert(GetScriptName()).second)
        CKelvoLua::ReportError(state);
    else
        PopErrorMessage();
}

CKindEffect::CKindEffect(int32_t kind, std::string const& scriptFile, int32_t trees)
    : m_Script(scriptFile)
    , m_Kind(kind)
    , m_TreeCount(trees)
{
    for (int32_t i = 0; i < m_TreeCount; ++i)
        m_Trees[i] = boost::shared_ptr<gk::graphics::CParticle>(
            new gk::graphics::CParticle(gk::graphics::CParticle::life_eternal, ""));
    // The classes are registered before Run, so that code at the top level of the file can already
    // use them.
    lua_State* state = m_Script.GetState();
    gk::graphics::RegisterLua(state);
    CElement::RegisterLua(state);
    m_Script.Run();
}

// The trees go before the script state that may still refer to them.
CKindEffect::~CKindEffect()
{
    for (ParticlePointer& tree : m_Trees)
        tree.reset();
}

void CKindEffect::Update(float elapsed, CElement& element)
{
    // Counted after the trees' own update and before the script, so children lost in that update
    // do not reset the time. Only a net change during the script call does: one child added and
    // one removed leaves it running.
    uint32_t counts[2] = { 0, 0 };
    for (int32_t i = 0; i < m_TreeCount; ++i) {
        m_Times[i] += elapsed;
        m_Trees[i]->Update(ParticlePointer(), elapsed);
        counts[i] = m_Trees[i]->EnumChilds();
    }
    CallScript(element);
    for (int32_t i = 0; i < m_TreeCount; ++i)
        if (m_Trees[i]->EnumChilds() != counts[i])
            m_Times[i] = 0.0f;
    if (element.m_TypeElement != m_Kind)
        m_Finished = true;
}

void CKindEffect::DrawOver(Engine::Graphics&, CElement&)
{
    for (int32_t i = 0; i < m_TreeCount; ++i)
        m_Trees[i]->Draw();
    gk::graphics::CParticleHost::Instance().Render();
}

CWaterElementEffect::CWaterElementEffect(CElement&)
    : CKindEffect(CElement::WATER, "scripts/effects/water_elements.lua", 2)
{
}

void CWaterElementEffect::CallScript(CElement& element)
{
    // The script gets plain pointers to the trees; m_Trees keeps the ownership.
    m_Script.CallFunction(
        "water_element_update", { m_Times[0], m_Times[1], m_Trees[0].get(), m_Trees[1].get(), element.m_Pos });
}

CFireElementEffect::CFireElementEffect(CElement&)
    : CKindEffect(CElement::FIRE, "scripts/effects/fire_elements.lua", 1)
{
}

void CFireElementEffect::CallScript(CElement& element)
{
    m_Script.CallFunction("fire_element_update", { m_Times[0], m_Trees[0].get(), &element });
}

}
