#include "game/campaign/StartLevel.h"

#include <algorithm>

#include "game/campaign/LevelEffectSettings.h"
#include "game/play/Level.h"

namespace kelvo::level_effects {

CStartLevel::CStartLevel(CLevel& level)
    : m_Level(level)
{
}

void CStartLevel::Update(float elapsed)
{
    if (m_Finished)
        return;
    if (m_Level.m_Started) {
        m_Finished = true;
        return;
    }
    m_Time += elapsed;
    if (!m_DroppedOut && m_Time >= g_LevelStart.m_StartDropDown)
        DropOut(static_cast<int32_t>(g_LevelStart.m_DropTime));
    if (m_DroppedOut && m_Time >= m_EndTime) {
        m_Finished = true;
        m_Level.Start(false);
    }
}

bool CStartLevel::OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor)
{
    if (m_Finished)
        return false;
    // The titles must have had their fall time before a click may skip their
    // rest; that fall is the closing text's, as the original timing has it.
    float const shown = std::max(g_LevelStart.m_StartDropLevel, g_LevelStart.m_StartDropLocation)
        + static_cast<float>(g_LevelComplete.m_DropTime);
    if (m_Time < shown || m_DroppedOut)
        return false;
    DropOut(static_cast<int32_t>(g_LevelStart.m_DropTime) / 2);
    return true;
}

void CStartLevel::DropOut(int32_t dropTime)
{
    m_DroppedOut = true;
    m_EndTime = m_Time + static_cast<float>(dropTime);
}

}
