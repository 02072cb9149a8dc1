#pragma once

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "game/core/script/KelvoLua.h"
#include "game/play/effects/ElementEffect.h"

namespace gk::graphics {
class CParticle;
}

namespace kelvo::element_effects {

// The script state of an element's particle effect: the particle library and
// "element_class" on top of the game's classes. Every water or fire piece runs
// its own state on the same file, so a missing or failing file is reported
// once a run for the file, whichever piece meets it first.
class CEffectScript : public CKelvoLua {
public:
    explicit CEffectScript(std::string const& scriptFile);

protected:
    void ReportError(lua_State* state) override;
};

// The scripted particles of water and fire pieces. Each effect belongs to one
// kind and finishes as soon as its piece is of another kind. Its script tells
// every frame what to emit into the particle trees, given how long ago each
// tree last changed its number of children.
class CKindEffect : public CElementEffect {
public:
    ~CKindEffect() override;
    void Update(float elapsed, CElement& element) override;
    // Hands the trees to the particle host and lets it draw them at once.
    void DrawOver(Engine::Graphics& g, CElement& element) override;

    using ParticlePointer = boost::shared_ptr<gk::graphics::CParticle>;
    // How long ago (ms) the tree last changed its number of children.
    float GetTime(int32_t tree) const { return m_Times[tree]; }
    ParticlePointer const& GetTree(int32_t tree) const { return m_Trees[tree]; }

protected:
    CKindEffect(int32_t kind, std::string const& scriptFile, int32_t trees);
    // Calls the script's update function for the frame.
    virtual void CallScript(CElement& element) = 0;

    CEffectScript m_Script;
    float m_Times[2] = { 0.0f, 0.0f };
    ParticlePointer m_Trees[2];

private:
    int32_t m_Kind = 0;
    int32_t m_TreeCount = 0;
};

class CWaterElementEffect : public CKindEffect {
public:
    explicit CWaterElementEffect(CElement& element);

private:
    void CallScript(CElement& element) override;
};

class CFireElementEffect : public CKindEffect {
public:
    explicit CFireElementEffect(CElement& element);

private:
    void CallScript(CElement& element) override;
};

}
