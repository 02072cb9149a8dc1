#pragma once

#include <memory>

#include "game/core/text/LocalizedText.h"
#include "game/play/effects/LevelEffects.h"
#include "game/play/input/EventHandler.h"

namespace kelvo {

class CLevel;
class CPipeline;
class CGridContainer;
class CTextDropEffect;

namespace level_effects {

    // Closes a won level (or any ended bonus level): at their times from
    // "level_complete_effect" the stream's pieces fade, the placed pieces
    // flash, the grids fade (not on a bonus level); the effect ends at
    // "complete_time" or at a click after "break_time", which (outside a bonus
    // level) also empties the stream and the grids. The level takes its final
    // state once this effect is gone. At "start_drop" the closing text drops
    // in; it vanishes with the effect.
    class CLevelComplete : public CLevelEffect, public CEventHandler {
    public:
        CLevelComplete(CLevel& level, CPipeline& pipeline, CGridContainer& gridContainer);
        ~CLevelComplete() override;

        void Update(float elapsed) override;
        bool OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor) override;

        float m_Time = 0.0f;
        bool m_FadeStarted = false;
        bool m_FlashStarted = false;
        bool m_GridFadeStarted = false;
        std::unique_ptr<CTextDropEffect> m_Text;
        CPipeline& m_Pipeline;
        CGridContainer& m_GridContainer;
        // The closing text: "drop_win_text" after the campaign's last level,
        // "drop_time_up_text" when a bonus level's time ran out with a grid
        // unfilled, else "drop_text" (keys of "level_complete_effect").
        CLocalizedText m_DropText;
    };

}

}
