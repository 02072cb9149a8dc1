/*
 * Small lookups that turn campaign and player records into plain numbers for the element creator,
 * with 0 standing in wherever the creation record, the location or the cursor is absent.
 */
#include "game/play/creator/CreatorRecords.h"

#include "game/play/cursor/Cursor.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

CreationPercents CreationPercentsOf(int32_t levelIndex)
{
    CreationPercents percents;
    if (CCampaign::CCreationConfig const* config = CCampaign::GetCreationConfig(levelIndex)) {
        percents.m_Changing = config->m_ChangingPercent;
        percents.m_Rainbow = config->m_RainbowPercent;
        percents.m_Water = config->m_WaterWeight;
        percents.m_Fire = config->m_FireWeight;
    }
    return percents;
}

int32_t LocationNumberOf(CCampaign::CLevelInfo const& level)
{
    // The added 1 keeps 0 free for a level without a location: index 0 gives 1.
    return level.m_Location ? level.m_Location->m_Index + 1 : 0;
}

int32_t CarriedElementKind()
{
    CCursor const* cursor = CPlayerInfo::Instance().GetCursor();
    return cursor ? cursor->m_Element.GetTypeElement() : 0;
}

}
