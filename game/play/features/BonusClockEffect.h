#pragma once

#include <cstdint>

#include "game/core/sprites/Image.h"
#include "game/core/sprites/RadialReveal.h"
#include "game/play/effects/LevelEffects.h"

namespace kelvo {

class CLevel;

namespace level_effects {

    // The clock of a bonus level: a dial whose shadow sweeps round once over the
    // level's whole time, moving once per second of play; while the remaining
    // share is at or below "red_zone" the glow pulses red and "SOUND_DANGER"
    // plays once a second. It ends when the level leaves play.
    class CBonusClockEffect : public CLevelEffect {
    public:
        // total: the bonus level's whole time in ms; a clock of no time (0 or
        // less) ends at once without a sound or a picture.
        CBonusClockEffect(CLevel& level, int32_t total);

        void Update(float elapsed) override;
        void Draw(Engine::Graphics& g) override;

        CLevel& m_Level;
        CImage m_Clock;
        CImage m_Glow;
        CRadialReveal m_Shadow;
        float m_TotalTime;
        float m_RedZone = 0.0f;
        float m_Tick = 0.0f;
        int32_t m_ShadowAlpha = 0;

    private:
        float RemainingShare() const;
        void SetDial();
    };

}

}
