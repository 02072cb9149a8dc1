#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "game/core/data/Conversions.h"
#include "game/core/save/SaveLists.h"

// What the rows of the profiles, records and player data share: the row index
// lists of the objects a row owns, and the cells of numbers and slots.

namespace kelvo::save {

// Saves each object and lists the rows their Save returned, in order.
template <typename Objects>
std::vector<int32_t> SaveEach(Objects& objects)
{
    std::vector<int32_t> rows;
    for (auto& object : objects)
        rows.push_back(object.Save());
    return rows;
}

// Appends one object per row index of the text, each made by make and loaded
// from its row, until the list holds limit objects. A text that is not a list
// of row indices throws CDataError.
template <typename Objects, typename Make>
void LoadEach(
    std::string const& text, Objects& objects, Make const& make, size_t limit = std::numeric_limits<size_t>::max())
{
    std::vector<int32_t> rows;
    ReadRowListField(text, rows);
    // A list that can make room for all of them at once does, so that a
    // profile of many levels does not move its records as the list grows.
    if constexpr (std::is_same_v<Objects, std::vector<typename Objects::value_type>>)
        objects.reserve(objects.size() + std::min(rows.size(), limit - std::min(limit, objects.size())));
    for (int32_t const row : rows) {
        if (objects.size() >= limit)
            break;
        objects.push_back(make());
        objects.back().Load(row);
    }
}

inline int32_t IntCell(std::string const& text)
{
    int32_t value = 0;
    FromText(text, value);
    return value;
}

inline bool BoolCell(std::string const& text)
{
    bool value = false;
    FromText(text, value);
    return value;
}

// The first numbers of the text fill the slots in order; slots the text does
// not reach are 0, numbers past the slots are dropped.
template <typename Slot, size_t N>
void ReadSlots(std::string const& text, std::array<Slot, N>& slots)
{
    std::vector<int32_t> numbers;
    ParseIntList(text, numbers);
    for (size_t i = 0; i < N; ++i)
        slots[i] = static_cast<Slot>(i < numbers.size() ? numbers[i] : 0);
}

}
