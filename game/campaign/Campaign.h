#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// One entry of a level's weighted table of element types: a draw r picks the
// type when m_First <= r <= m_Last.
struct ElementChance {
    int32_t m_Type = -1;
    int32_t m_First = 0;
    int32_t m_Last = 0;
};

// A level's weighted table of element types, copied by value.
struct ElementChances {
    std::vector<ElementChance> m_Ranges;
    int32_t m_Total = 0;
    int32_t m_LevelIndex = 0;
    int32_t m_MaxRepeat = 0;
    int32_t m_WaterWeight = 0;
    int32_t m_FireWeight = 0;
};

// One row of the global bonus table; the row index is the bonus type.
struct BonusInfo {
    std::vector<std::string> m_Animals;
    int32_t m_Chance = 0;
    int32_t m_Cost = 0;
    int32_t m_Count = 0;
    int32_t m_Score = 0;
    int32_t m_FromLevel = 0;
    float m_MinPercent = 0.0f;
};

// The campaign's records: its levels, their element-creation records and the
// bonus table. Filled once when the properties load (tests fill them directly).
class CCampaign {
public:
    struct CLevelInfo {
        int32_t m_Number = 0;
        bool m_IsBonus = false;
        // The ten bonus weights in the spreadsheet's order and their sum.
        std::array<int32_t, 11> m_BonusChances{};
        ElementChances m_Chances;
    };

    // How a level creates its elements: the level number it applies from and
    // the element type indices it lists, in order.
    struct CCreationConfig {
        int32_t m_Level = 0;
        std::vector<int32_t> m_Elements;
    };

    // The records by zero-based level index; null outside the campaign.
    static CLevelInfo* GetLevelInfo(int32_t level);
    static CCreationConfig* GetCreationConfig(int32_t level);
    static int32_t GetLevelCount();

    static std::vector<BonusInfo> m_Bonuses;
    static std::vector<CLevelInfo> m_Levels;
    static std::vector<CCreationConfig> m_CreationConfigs;
};

}
