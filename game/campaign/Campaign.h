#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/core/save/SaveObject.h"
#include "game/core/text/LocalizedText.h"

namespace kelvo {

class CApplication;
class CXmlDataReader;
class CXmlDataWriter;
struct XmlSpreadsheet;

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
    // The key of the level's creation row minus one.
    int32_t m_LevelIndex = 0;
    // The repeat limit of one type that the element creator takes over; the
    // level records leave it 0.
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

// The campaign's records: its levels, their element-creation records, their
// locations and the bonus table. Filled while the property files load (tests
// fill them directly) and read-only afterwards.
class CCampaign {
public:
    // One location of the map: the run of consecutive levels that share a
    // location text. Index is its position in m_Locations.
    struct CLocationInfo {
        CLocalizedText m_Name;
        int32_t m_Index = 0;
    };

    // One data row of the gameplay spreadsheet: how a level creates its
    // elements. The sheet column of each field is named beside it.
    struct CCreationConfig {
        // Column 0: the row's key; a row whose key is 0 ends the table.
        int32_t m_Level = 0;
        // Column 1: the element types the level creates, counted from 0.
        std::vector<int32_t> m_Elements;
        // Column 2: one chance per type; empty when the chances are computed.
        std::vector<int32_t> m_Chances;
        // Columns 3 to 5.
        float m_ElementVel = 0.0f;
        float m_ElementAcc = 0.0f;
        float m_CreateInterval = 0.0f;
        // Columns 6 to 15.
        std::array<int32_t, 10> m_BonusChances{};
        // Columns 16 and 17: percent chances of rainbow and changing elements.
        int32_t m_RainbowPercent = 0;
        int32_t m_ChangingPercent = 0;
        // Columns 18 and 19: weights of the water and the fire element.
        int32_t m_WaterWeight = 0;
        int32_t m_FireWeight = 0;
        // Columns 20 to 23.
        std::array<int32_t, 4> m_BirdSettings{};
        // Columns 25 and 24.
        int32_t m_ShellTime2 = 0;
        int32_t m_ShellTime1 = 0;
        // Columns 26 and 27: the pearl shell's values and its place
        // (x, y, render layer, mirrored).
        std::vector<int32_t> m_ShellValues;
        std::vector<int32_t> m_ShellPlace;
        // Columns 28 to 32.
        std::array<int32_t, 5> m_FlashSettings{};
    };

    struct CLevelInfo {
        using ChanceT = ElementChance;
        using ElementChancesT = ElementChances;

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

        CLocalizedText m_Name;
        // The level's number: its index plus one; 1001 for the tutorial.
        int32_t m_Number = 0;
        std::vector<LayerT> m_Layers;
        bool m_IsBonus = false;
        // Seconds on a bonus level's clock.
        int32_t m_Time = 0;
        // The motion values handed to the stream with every element, and the
        // milliseconds between two creations.
        float m_ElementVel = 0.0f;
        float m_ElementAcc = 0.0f;
        float m_CreateInterval = 0.0f;
        // Not owned; an entry of m_Locations.
        CLocationInfo* m_Location = nullptr;
        ElementChancesT m_Chances;
        int32_t m_ShellTime2 = 0;
        int32_t m_ShellTime1 = 0;
        // The ten bonus weights in the spreadsheet's order and their sum.
        std::array<int32_t, 10> m_BonusChances{};
        int32_t m_BonusChanceTotal = 0;
        std::array<int32_t, 4> m_BirdSettings{};
        std::vector<int32_t> m_ShellValues;
        // Exactly four values (x, y, render layer, mirrored) give the level a
        // pearl shell; any other count none.
        std::vector<int32_t> m_ShellPlace;
        std::array<int32_t, 5> m_FlashSettings{};
        // The chance list is empty: the element creator computes the chances
        // and writes them into m_Chances when the level starts.
        bool m_ChancesComputed = false;
    };

    static constexpr int32_t kTutorialIndex = 1000;
    static constexpr int32_t kTutorialNumber = 1001;

    // The layers text of a level row: layers separated by "+", each of them
    // "x y flags layer percent layer percent ..." split at single blanks (an
    // empty token reads as 0). The flags are taken in order from the '0' and
    // '1' characters of the third token, 40 per row for 20 rows; other
    // characters are skipped and flags beyond 800 are ignored. When problem is
    // given, it receives what makes the first faulty layer unplayable (no
    // flags, fewer than 800 of them, a condition without its percentage).
    static std::vector<CLevelInfo::LayerT> ParseLayers(std::string const& text, std::string* problem = nullptr);

    // Stores one cell text of the spreadsheet into the record; allTypes tells
    // that the row's column 1 reads "all". An empty text or a column outside
    // 0 to 32 changes nothing.
    static void SetCreationColumn(CCreationConfig& record, int32_t column, std::string const& text, bool allTypes);
    // Makes every data row of the spreadsheet (the rows after its header) a
    // creation record of m_CreationConfigs, up to the first row that does not
    // begin with a key other than 0. Throws CDataError naming file, table, row
    // and column for a row with fewer chances than element types, or whose
    // chances or bonus weights add up beyond 32 bits.
    static void ReadCreationConfigs(XmlSpreadsheet const& sheet);
    // Fills record from row `row` of the "level" table and the creation record;
    // location is the location of the level before, replaced when this row
    // starts a new one. Throws CDataError naming file, table, row and column
    // for a layers text the level cannot be played with.
    static void BuildLevelInfo(CXmlDataReader const& reader, int32_t row, CCreationConfig const& creation,
        CLocationInfo*& location, CLevelInfo& record);

    // The campaign's property tables, and the reader run after each property
    // file that holds them: a file with "level" rows reads the gameplay
    // spreadsheet and builds the tutorial's record from its first rows, then
    // one level record per further row while creation records remain.
    static void DeclareProperties(CXmlDataReader& reader);
    static void Load(CXmlDataReader& reader, CApplication* application);

    // The records by zero-based level index; index 1000 outside the campaign
    // gives the tutorial's; null for any other index outside it. Both test
    // the index against the number of level records.
    static CLevelInfo* GetLevelInfo(int32_t level);
    static CCreationConfig* GetCreationConfig(int32_t level);
    static int32_t GetLevelCount();
    static int32_t GetLocationCount();

    static std::vector<BonusInfo> m_Bonuses;
    static std::vector<CLevelInfo> m_Levels;
    static CLevelInfo m_TutorialLevel;
    static std::vector<CCreationConfig> m_CreationConfigs;
    static CCreationConfig m_TutorialCreationConfig;
    // A deque, so that the levels' pointers stay valid while it grows.
    static std::deque<CLocationInfo> m_Locations;
};

}
