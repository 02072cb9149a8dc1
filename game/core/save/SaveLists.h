#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "game/core/data/Conversions.h"

// The text of list-valued save fields: each number followed by one blank, and one
// more blank at the end (an empty list is a single blank). Read back with
// ParseIntList, which needs the blank after every number.

namespace kelvo::save {

std::string FormatIntList(std::vector<int32_t> const& numbers);
// Each flag as 1 or 0.
std::string FormatFlagList(std::deque<bool> const& flags);

// A set in ascending order; a map as key, blank, value, blank per entry in key
// order, with the same closing blank.
std::string FormatIntSet(std::set<int32_t> const& numbers);
std::string FormatIntMap(std::map<int32_t, int32_t> const& entries);

// Each object's integer. Properties is any sequence of objects (or pointers to
// objects) with GetValue.
template <typename Properties>
std::string JoinListAttribute(Properties const& properties)
{
    std::vector<int32_t> numbers;
    for (auto const& property : properties) {
        if constexpr (std::is_pointer_v<std::decay_t<decltype(property)>>)
            numbers.push_back(property->GetValue());
        else
            numbers.push_back(property.GetValue());
    }
    return FormatIntList(numbers);
}

// A saved game's numbers feed the play's arithmetic and its conversions to
// whole pixels, where NaN or an infinity is undefined: a row holding one (a
// damaged or edited save) throws CDataError naming the row, so the save is
// refused as a whole. what names the row ("pipeline_element 3").
void RefuseNonFinite(std::initializer_list<float> numbers, std::string const& what);

// Clear the list, then append the row indices of the text, which holds nothing
// but digits and white space; any other character (a damaged or edited file)
// throws CDataError, so the save is refused as a whole rather than read as
// fewer objects.
void ReadRowListField(std::string const& text, std::vector<int32_t>& rows);

// Clear the list, then append the numbers of the text (flags: true for every
// number other than 0).
void ReadIntListField(std::string const& text, std::vector<int32_t>& numbers);
void ReadFlagListField(std::string const& text, std::deque<bool>& flags);
// Add the numbers of the text to the set, or its pairs to the map (an unpaired
// last number is ignored; a later pair for a key replaces the earlier one).
void ReadIntSetField(std::string const& text, std::set<int32_t>& numbers);
void ReadIntMapField(std::string const& text, std::map<int32_t, int32_t>& entries);

}
