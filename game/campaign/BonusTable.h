#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class CApplication;
class CXmlDataReader;
struct BonusInfo;

// The bonus types and the rows of the "bonus" table: what a type scores, costs
// and starts its stock with, and which animals it frees. The campaign's data,
// read by the player data without the play field; the play field's CBonus is
// one of these types carried by an element.
class CBonusTable {
public:
    // Bonus types.
    enum Type : int32_t { NONE = 0, PUFFERFISH = 1, SNAIL = 2, MEDUSA = 3, CRAB = 4, SHARK = 5, GOLDY = 6 };

    // The row's score; 0 for a type above 9 or without a row.
    static int32_t GetScore(int32_t type);
    // The row's price; 0 for a type above 9 or without a row.
    static int32_t GetCost(int32_t type);
    // The row's starting stock; 0 for a type above 9 or without a row.
    static int32_t GetCount(int32_t type);
    // The stock slot of the type: 1 -> 0, 2 -> 1, 3 -> 2, 4 -> 4; any other
    // type -> 5, a slot that holds nothing.
    static int32_t TypeToSlot(int32_t type);
    // The type of the stock slot: 0 -> 1, 1 -> 2, 2 -> 3, 4 -> 4; any other
    // slot (3, the move buttons', included) -> 0.
    static int32_t SlotToType(int32_t slot);
    static std::string PickAnimal(BonusInfo const& info);
    // The seven columns of the row in column order; returns how many it read,
    // 0 when the reader holds nothing or the row does not exist.
    static int ReadRow(CXmlDataReader const& reader, std::string const& table, int32_t row, std::string& animals,
        int32_t& chance, int32_t& cost, int32_t& count, int32_t& score, int32_t& fromLevel, float& minPercent);

    // The "bonus" table of the property files into CCampaign::m_Bonuses.
    static void DeclareProperties(CXmlDataReader& reader);
    static void LoadAll(CXmlDataReader& reader, CApplication* application);
};

}
