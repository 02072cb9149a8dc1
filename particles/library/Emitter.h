#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

class CLua;

namespace gk::graphics {

class CParticle;

// Something a particle carries and updates with itself at every update; the
// plain emitter does nothing.
class CEmitter {
public:
    using ParticlePointer = boost::shared_ptr<CParticle>;

    explicit CEmitter(std::string const& id);
    virtual ~CEmitter();

    virtual void Update(ParticlePointer const& particle, float elapsed);
    std::string const& GetEmitterID() const { return m_ID; }

private:
    std::string m_ID;
};

// Counts a period over and over; it creates no particles and calls no script.
// The script state is borrowed and never read.
class CLuaEmitter : public CEmitter {
public:
    CLuaEmitter(CLua* lua, std::string const& function, float period, std::string const& id);

    void Update(ParticlePointer const& particle, float elapsed) override;
    CLua* GetLua() const { return m_Lua; }
    std::string const& GetFunction() const { return m_Function; }
    float GetCounter() const { return m_Counter; }

private:
    CLua* m_Lua = nullptr;
    std::string m_Function;
    float m_Period = 0.0f;
    float m_Counter = 0.0f;
};

}
