#include "game/play/features/StartLevel.h"

#include <algorithm>

#include "game/campaign/Campaign.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/play/Level.h"
#include "game/play/features/DropTitle.h"

namespace kelvo::level_effects {

namespace {

    CCampaign::CLevelInfo const* RecordOf(CLevel const& level)
    {
        return CCampaign::GetLevelInfo(level.GetNumber() - 1);
    }

    std::string LevelTitleText(CLevel const& level)
    {
        CCampaign::CLevelInfo const* record = RecordOf(level);
        return record ? record->m_Name.GetResolved() : "Cannot find level title!";
    }

    std::string LocationTitleText(CLevel const& level)
    {
        CCampaign::CLevelInfo const* record = RecordOf(level);
        if (!record || !record->m_Location)
            return "Cannot find location title!";
        return record->m_Location->m_Name.GetResolved();
    }

    // A title resting at drop_coords' y lifted by the given number of font
    // heights.
    std::unique_ptr<CTextDropEffect> MakeTitle(std::string const& text, float heights)
    {
        LevelStartSettings const& s = g_LevelStart;
        return MakeDropTitle(text, s.m_DropCoords.m_X, s.m_DropCoords.m_Y + DropTitleHeight() * heights, s.m_StartVel,
            static_cast<int32_t>(s.m_DropTime), static_cast<int32_t>(s.m_DropPause));
    }

}

CStartLevel::CStartLevel(CLevel& level)
    : m_Level(level)
{
}

CStartLevel::~CStartLevel() = default;

void CStartLevel::Update(float elapsed)
{
    if (m_Finished)
        return;
    if (m_Level.m_Started) {
        m_Finished = true;
        return;
    }
    LevelStartSettings const& s = g_LevelStart;
    m_Time += elapsed;
    // A title that is due only after the drop-away began is not shown at all:
    // it could not leave again before the effect ends.
    if (!m_LevelTitle && !m_DroppedOut && m_Time >= s.m_StartDropLevel)
        m_LevelTitle = MakeTitle(LevelTitleText(m_Level), 0.5f);
    if (!m_LocationTitle && !m_DroppedOut && m_Time >= s.m_StartDropLocation)
        m_LocationTitle = MakeTitle(LocationTitleText(m_Level), -0.5f);
    if (!m_DroppedOut && m_Time >= s.m_StartDropDown)
        DropOut(static_cast<int32_t>(s.m_DropTime));
    if (m_DroppedOut && m_Time >= m_EndTime) {
        m_Finished = true;
        m_Level.Start(false);
    }
    if (m_LevelTitle)
        m_LevelTitle->Update(elapsed);
    if (m_LocationTitle)
        m_LocationTitle->Update(elapsed);
}

bool CStartLevel::OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor)
{
    if (m_Finished)
        return false;
    // The titles must have had their fall time before a click may skip their
    // rest; that fall is counted with the closing text's fall time.
    float const shown = std::max(g_LevelStart.m_StartDropLevel, g_LevelStart.m_StartDropLocation)
        + static_cast<float>(g_LevelComplete.m_DropTime);
    if (m_Time < shown || m_DroppedOut)
        return false;
    DropOut(static_cast<int32_t>(g_LevelStart.m_DropTime) / 2);
    return true;
}

void CStartLevel::DropOut(int32_t dropTime)
{
    LevelStartSettings const& s = g_LevelStart;
    int32_t const stagger = static_cast<int32_t>(s.m_DropPause);
    int32_t slowest = 0;
    for (CTextDropEffect* title : { m_LocationTitle.get(), m_LevelTitle.get() }) {
        if (title)
            slowest = std::max(slowest, title->DropOut(s.m_StartVel, dropTime, stagger));
    }
    m_DroppedOut = true;
    m_EndTime = m_Time + static_cast<float>(slowest);
}

}
