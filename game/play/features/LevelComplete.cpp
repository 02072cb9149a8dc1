/*
 * Runs the closing sequence of a level off one clock: Update adds up the elapsed time and starts
 * each step once, when the clock reaches that step's setting. The steps do not wait for one
 * another, so a long frame can start several in one call. The end time or a late enough click only
 * sets the finished flag.
 */
#include "game/play/features/LevelComplete.h"

#include "game/campaign/Campaign.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/play/Level.h"
#include "game/play/features/DropTitle.h"
#include "game/play/grid/GridContainer.h"
#include "game/play/stream/Pipeline.h"
#include "game/player/PlayerInfo.h"

namespace kelvo::level_effects {

namespace {

    std::string const& ChooseDropText(CLevel& level, CGridContainer& grids)
    {
        LevelCompleteSettings const& s = g_LevelComplete;
        // Tested first, so the campaign's last level shows the win text even if it is a bonus
        // level whose time ran out.
        if (level.GetNumber() == CCampaign::GetLevelCount())
            return s.m_DropWinText;
        if (level.IsBonus() && level.m_TimeLeft <= 0.0f && !grids.IsFull())
            return s.m_DropTimeUpText;
        return s.m_DropText;
    }

}

CLevelComplete::CLevelComplete(CLevel& level, CPipeline& pipeline, CGridContainer& gridContainer)
    : m_Pipeline(pipeline)
    , m_GridContainer(gridContainer)
    , m_DropText(ChooseDropText(level, gridContainer))
{
}

// Defined here because the header only forward-declares CTextDropEffect, and the unique_ptr needs
// the complete type to delete it.
CLevelComplete::~CLevelComplete() = default;

void CLevelComplete::Update(float elapsed)
{
    LevelCompleteSettings const& s = g_LevelComplete;
    m_Time += elapsed;
    if (m_Time >= static_cast<float>(s.m_CompleteTime))
        m_Finished = true;
    if (!m_FadeStarted && m_Time >= static_cast<float>(s.m_StartFade)) {
        m_FadeStarted = true;
        m_Pipeline.FadeAllElements(s.m_FadeTime);
    }
    if (!m_FlashStarted && m_Time >= static_cast<float>(s.m_StartFlash)) {
        m_FlashStarted = true;
        m_GridContainer.AddInsertEffects(s.m_MinFlashDelay, s.m_MaxFlashDelay);
    }
    if (!CPlayerInfo::Instance().m_IsBonusLevel && !m_GridFadeStarted
        && m_Time >= static_cast<float>(s.m_GridFadeStart)) {
        m_GridFadeStarted = true;
        m_GridContainer.FadeOut(s.m_GridFadeTime);
    }
    // The text pointer doubles as the started flag, and a new title already receives this frame's
    // elapsed time below.
    if (!m_Text && m_Time >= static_cast<float>(s.m_StartDrop))
        m_Text = MakeDropTitle(m_DropText.GetResolved(), s.m_DropCoords.m_X, s.m_DropCoords.m_Y, s.m_StartVel,
            s.m_DropTime, s.m_DropPause);
    if (m_Text)
        m_Text->Update(elapsed);
}

bool CLevelComplete::OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor)
{
    // An early click is not consumed, so it stays available to other handlers.
    if (m_Time < static_cast<float>(g_LevelComplete.m_BreakTime))
        return false;
    if (!CPlayerInfo::Instance().m_IsBonusLevel) {
        m_Pipeline.Clear();
        m_GridContainer.Clear();
    }
    m_Finished = true;
    return true;
}

}
