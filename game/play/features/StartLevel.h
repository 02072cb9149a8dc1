#pragma once

#include <memory>

#include "game/play/effects/LevelEffects.h"
#include "game/play/input/EventHandler.h"

namespace kelvo {

class CLevel;
class CTextDropEffect;

namespace level_effects {

    // Opens a level: the level's and the location's names drop in (at
    // "start_drop_level" and "start_drop_location"), rest, and drop away (at
    // "start_drop_down", or sooner after a click), and when they have gone the
    // effect starts the level (CLevel::Start with false). It is an input
    // handler, so a click that the level and the fire do not use can skip the
    // wait. A level that starts by other means ends the effect at its next
    // update, and the titles vanish with it.
    class CStartLevel : public CLevelEffect, public CEventHandler {
    public:
        explicit CStartLevel(CLevel& level);
        ~CStartLevel() override;

        void Update(float elapsed) override;
        // Any button: skips the rest of the titles' rest once they have had
        // their fall time; true when the click was used.
        bool OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor) override;

        std::unique_ptr<CTextDropEffect> m_LevelTitle;
        std::unique_ptr<CTextDropEffect> m_LocationTitle;
        CLevel& m_Level;
        float m_Time = 0.0f;
        bool m_DroppedOut = false;
        float m_EndTime = 0.0f;

    private:
        // Lets the titles that exist fall away with a letter's fall of the
        // given length and sets the end time to when the slower has gone.
        void DropOut(int32_t dropTime);
    };

}

}
