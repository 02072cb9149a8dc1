#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>

#include "engine/support/Vector2.h"
#include "engine/widgets/Widget.h"
#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/Image.h"
#include "game/play/effects/LevelEffects.h"
#include "game/play/grid/Grid.h"
#include "particles/game/ParticleSystem.h"

namespace gk::graphics {
class CParticle;
}

namespace kelvo::level_effects {

// A tiny widget on top of the whole screen that draws an effect over every
// other widget: its rectangle is one pixel and it does not clip.
template <typename Effect>
class CWidgetAdapter : public Engine::Widget {
public:
    explicit CWidgetAdapter(Effect* effect)
        : m_Effect(effect)
    {
    }
    void Draw(Engine::Graphics* g) override { m_Effect->DrawOnTop(*g); }

    Effect* m_Effect;
};

// A pearl won on the field, flying in a straight line from where it was won to
// the pearl counter ("target_pos" of "pearl_effect") over the group's "time";
// 200 ms before it arrives the counter's pearl plays its animation. It fades
// over its last 250 ms. The particles of scripts/effects/pearl.lua follow it
// ("init" with the system, "update" with the system, the time and the pearl's
// position); the effect ends when they are gone. It is drawn by its own widget
// over the whole screen, not with the level's effects.
class CPearlEffect : public CLevelEffect {
public:
    explicit CPearlEffect(Engine::Vector2 const& start);
    ~CPearlEffect() override;

    void Update(float elapsed) override;
    // The pearl, then its particles (the adapter widget's draw).
    void DrawOnTop(Engine::Graphics& g);

    CParticleSystem m_Particles;
    CKelvoLua m_Lua;
    std::shared_ptr<CWidgetAdapter<CPearlEffect>> m_Widget;
    Engine::Vector2 m_Pos;
    Engine::Vector2 m_Start;
    float m_TimeLeft;
    CImage m_Image;
    bool m_AnimStarted = false;
};

// The pearl counter's pearl playing its animation once when a pearl arrives.
class CAnimPearlEffect : public CLevelEffect {
public:
    CAnimPearlEffect();

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    CImage m_Image;
    Engine::Vector2 m_Pos;
};

// The pearl a large combo earns: the particles of
// scripts/effects/give_pearl.lua rise from every piece of the combo to the
// pearl counter ("init_lifetime" with the first piece's position and the
// target, "init" per piece with the root, its position, the target and its
// number as text, "update" per particle). The pearl is credited exactly once:
// when the longest-living particle has 500 ms or less left, or at the
// effect's destruction if that comes first (the play screen empties its list
// before the game is saved).
class CPearlForComboEffect : public CLevelEffect {
public:
    explicit CPearlForComboEffect(CGrid::ElementSet const& combo);
    ~CPearlForComboEffect() override;

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

    CKelvoLua m_Lua;
    boost::shared_ptr<gk::graphics::CParticle> m_Particles;
    bool m_Credited = false;

private:
    void Credit();
};

}
