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

    // Takes the bonus: adds its score to the player's level score.
    void Award();

    int32_t GetType() const { return m_Type; }
    std::string const& GetAnimal() const { return m_Animal; }

    // The row's score; 0 for a type above 9 or without a row.
    static int32_t GetScore(int32_t type);
    // The row's price; 0 for a type above 9 or without a row.
    static int32_t GetCost(int32_t type);
    // The player's stock slot of a bonus type: pufferfish 0, snail 1, medusa
    // 2, crab 4; 5, a slot that holds nothing, for any other type.
    static int32_t TypeToSlot(int32_t type);
    static int32_t ChooseRandomType();
    static std::string PickAnimal(BonusInfo const& info);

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
