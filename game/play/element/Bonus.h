#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/campaign/BonusTable.h"

struct lua_State;

namespace kelvo {

class CElement;

// The bonus an element carries: an animal set free when the bonus is taken.
// Embedded by value in every element; a copy keeps its own owner. Its type
// is a row of the bonus table.
class CBonus : public CBonusTable {
public:
    // kRandom asks the constructor to choose a type by chance.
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

    // A type drawn from the running level's ten weights (a negative weight
    // counts 0); the shark only while the stream is filled at least to the
    // constant "water_condition" of "bonus_piranhas". Weights adding up past
    // the generator's 32767 are reported once: the types beyond it are never
    // drawn.
    static int32_t ChooseRandomType();

    // Frees the animal of that name, at the point when there is one: the
    // creatures, which live above the play field, install it when they read
    // their prototypes. Until then a taken bonus frees no animal.
    using AnimalRelease = void (*)(std::string const& name, Engine::Vector2 const* pos);
    static AnimalRelease s_ReleaseAnimal;

    // Registers "bonus_class" (ElementBindings.cpp).
    static void RegisterLua(lua_State* state);

    CElement* m_Owner = nullptr;
    std::string m_Animal;
    int32_t m_Type = NONE;
};

}
