#include "game/campaign/Campaign.h"

namespace kelvo {

std::vector<BonusInfo> CCampaign::m_Bonuses;
std::vector<CCampaign::CLevelInfo> CCampaign::m_Levels;
std::vector<CCampaign::CCreationConfig> CCampaign::m_CreationConfigs;

namespace {

    template <typename Record>
    Record* At(std::vector<Record>& records, int32_t index)
    {
        if (index < 0 || static_cast<size_t>(index) >= records.size())
            return nullptr;
        return &records[static_cast<size_t>(index)];
    }

}

CCampaign::CLevelInfo* CCampaign::GetLevelInfo(int32_t level)
{
    return At(m_Levels, level);
}

CCampaign::CCreationConfig* CCampaign::GetCreationConfig(int32_t level)
{
    return At(m_CreationConfigs, level);
}

int32_t CCampaign::GetLevelCount()
{
    return static_cast<int32_t>(m_Levels.size());
}

}
