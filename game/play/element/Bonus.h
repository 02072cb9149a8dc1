#pragma once

#include <cstdint>
#include <string>

struct lua_State;

namespace kelvo {

class CApplication;
class CElement;
class CXmlDataReader;
struct BonusInfo;

// The bonus an element carries: an animal set free when the bonus is taken.
// Embedded by value in every element; a copy keeps its own owner.
class CBonus {
public:
    // Bonus types; kRandom asks the constructor to choose one by chance.
    enum Type : int32_t { NONE = 0, PUFFERFISH = 1, SNAIL = 2, MEDUSA = 3, CRAB = 4, SHARK = 5, GOLDY = 6 };
    static constexpr int32_t kRandom = 10;

    // An element of type index 0 carries no bonus; type kRandom draws one from
    // the running level's weights; the animal is drawn from the type's row.
    CBonus(CElement* owner, int32_t type);
    CBonus(CBonus const&) = delete;
    // Takes the other bonus's animal and type; the owner stays.
    CBonus& operator=(CBonus const& other);

    // Takes the bonus: counts it in the level's statistic and the freed
    // animals, releases its animal above the owner, adds its score to the
    // level score and, for types 1 to 4, one to the type's stock slot.
    void Award();

    int32_t GetType() const { return m_Type; }
    std::string const& GetAnimal() const { return m_Animal; }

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
    // A type drawn from the running level's ten weights (a negative weight
    // counts 0); the shark only while the stream is filled at least to the
    // constant "water_condition" of "bonus_piranhas". Weights adding up past
    // the generator's 32767 are reported once: the types beyond it are never
    // drawn.
    static int32_t ChooseRandomType();
    static std::string PickAnimal(BonusInfo const& info);
    // The seven columns of the row in column order; returns how many it read,
    // 0 when the reader holds nothing or the row does not exist.
    static int ReadRow(CXmlDataReader const& reader, std::string const& table, int32_t row, std::string& animals,
        int32_t& chance, int32_t& cost, int32_t& count, int32_t& score, int32_t& fromLevel, float& minPercent);

    // The "bonus" table of the property files into CCampaign::m_Bonuses.
    static void DeclareProperties(CXmlDataReader& reader);
    static void LoadAll(CXmlDataReader& reader, CApplication* application);

    // Registers "bonus_class" (ElementBindings.cpp).
    static void RegisterLua(lua_State* state);

    CElement* m_Owner = nullptr;
    std::string m_Animal;
    int32_t m_Type = NONE;
};

}
