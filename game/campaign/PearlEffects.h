#pragma once

#include "engine/support/Vector2.h"
#include "game/campaign/LevelEffects.h"
#include "game/core/sprites/Image.h"
#include "game/play/grid/Grid.h"

namespace kelvo::level_effects {

// A pearl won on the field, flying in a straight line from where it was won to
// the pearl counter ("target_pos" of "pearl_effect") over the group's "time";
// 200 ms before it arrives the counter's pearl plays its animation. It fades
// over its last 250 ms.
//
// FIXME: the script's particles (scripts/effects/pearl.lua) and the widget
// that draws the pearl over the whole screen come with the level-features
// issue; until then the level draws the pearl with its effects and the effect
// ends on arrival.
class CPearlEffect : public CLevelEffect {
public:
    explicit CPearlEffect(Engine::Vector2 const& start);

    void Update(float elapsed) override;
    void Draw(Engine::Graphics& g) override;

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

// The pearl a large combo earns. It is credited exactly once: when the flight
// to the counter is nearly over, or at the effect's destruction if that comes
// first (the play screen empties its list before the game is saved).
//
// FIXME: the particles rising from the combo's pieces
// (scripts/effects/give_pearl.lua) come with the level-features issue; until
// then the flight lasts the "time" of "pearl_effect" and draws nothing.
class CPearlForComboEffect : public CLevelEffect {
public:
    explicit CPearlForComboEffect(CGrid::ElementSet const& combo);
    ~CPearlForComboEffect() override;

    void Update(float elapsed) override;

    float m_TimeLeft;
    bool m_Credited = false;

private:
    void Credit();
};

}
