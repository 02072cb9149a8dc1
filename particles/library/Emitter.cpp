/*
 * Holds the do-nothing base emitter and one that only runs a repeating time counter.
 */
#include "particles/library/Emitter.h"

namespace gk::graphics {

CEmitter::CEmitter(std::string const& id)
    : m_ID(id)
{
}

CEmitter::~CEmitter() = default;

void CEmitter::Update(ParticlePointer const&, float)
{
}

CLuaEmitter::CLuaEmitter(CLua* lua, std::string const& function, float period, std::string const& id)
    : CEmitter(id)
    , m_Lua(lua)
    , m_Function(function)
    , m_Period(period)
{
}

void CLuaEmitter::Update(ParticlePointer const&, float elapsed)
{
    m_Counter = elapsed + m_Counter;
    // The excess is dropped, not carried over: with a period of 100, a counter of 90 and a step of
    // 30, it restarts at 0, not 20.
    if (m_Period <= m_Counter)
        m_Counter = 0.0f;
}

}
