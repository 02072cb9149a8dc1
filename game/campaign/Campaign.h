#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/save/SaveObject.h"

namespace kelvo {

class CXmlDataReader;
class CXmlDataWriter;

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
        // A hidden layer's unlock condition: the layer it waits for and the
        // percentage of that layer's figure that must be covered. Saved as the
        // element "condition" inside the grids.
        class ConditionT : public save::CSaveObject {
        public:
            static constexpr int32_t kTypeId = 1116;

            ConditionT() = default;
            ConditionT(int32_t layer, int32_t percent)
                : m_Layer(layer)
                , m_Percent(percent)
            {
            }
            int32_t Save() override;
            // Throws CDataError for a row the file does not hold, so that the
            // saved game is refused.
            void Load(int32_t row) override;
            int32_t GetTypeId() const override { return kTypeId; }
            static void RegisterSaveType();

            int32_t m_Layer = 0;
            int32_t m_Percent = 0;
        };

        // One grid of the level: where it lies, its figure (cells[column][row])
        // and the conditions under which it appears.
        struct LayerT {
            int32_t x = 0;
            int32_t y = 0;
            std::array<std::array<bool, 20>, 40> cells{};
            std::vector<ConditionT> conditions;
        };

        int32_t m_Number = 0;
        bool m_IsBonus = false;
        // The ten bonus weights in the spreadsheet's order and their sum.
        std::array<int32_t, 11> m_BonusChances{};
        ElementChances m_Chances;
        std::vector<LayerT> m_Layers;
    };

    // How a level creates its elements: the level number it applies from and
    // the element type indices it lists, in order.
    struct CCreationConfig {
        int32_t m_Level = 0;
        std::vector<int32_t> m_Elements;
    };

    // The layers text of a level row: layers separated by "+", each of them
    // "x y flags layer percent layer percent ..." split at single blanks (an
    // empty token reads as 0). The flags are taken in order from the '0' and
    // '1' characters of the third token, 40 per row for 20 rows; other
    // characters are skipped and flags beyond 800 are ignored.
    static std::vector<CLevelInfo::LayerT> ParseLayers(std::string const& text);

    // The records by zero-based level index; null outside the campaign.
    static CLevelInfo* GetLevelInfo(int32_t level);
    static CCreationConfig* GetCreationConfig(int32_t level);
    static int32_t GetLevelCount();

    static std::vector<BonusInfo> m_Bonuses;
    static std::vector<CLevelInfo> m_Levels;
    static std::vector<CCreationConfig> m_CreationConfigs;
};

}
