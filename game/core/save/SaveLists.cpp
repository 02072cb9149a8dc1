/*
 * Turns the lists, sets, maps and flags of a save into blank-separated numbers and back. Sets and
 * maps are flattened and written by FormatIntList, and the Read functions parse with ParseIntList
 * before they fill their own container. RefuseNonFinite stands apart and checks floats.
 */
#include "game/core/save/SaveLists.h"

#include <cmath>

#include "game/core/data/DataError.h"

namespace kelvo::save {

std::string FormatIntList(std::vector<int32_t> const& numbers)
{
    std::string text;
    for (int32_t const number : numbers) {
        text += IntToString(number);
        text += ' ';
    }
    // The numbers 3 and 7 give "3 7" and two blanks; an empty list gives just this one.
    text += ' ';
    return text;
}

std::string FormatIntSet(std::set<int32_t> const& numbers)
{
    return FormatIntList(std::vector<int32_t>(numbers.begin(), numbers.end()));
}

std::string FormatIntMap(std::map<int32_t, int32_t> const& entries)
{
    std::vector<int32_t> numbers;
    for (auto const& [key, value] : entries) {
        numbers.push_back(key);
        numbers.push_back(value);
    }
    return FormatIntList(numbers);
}

std::string FormatFlagList(std::deque<bool> const& flags)
{
    std::string text;
    for (bool const flag : flags)
        text += flag ? "1 " : "0 ";
    text += ' ';
    return text;
}

void RefuseNonFinite(std::initializer_list<float> numbers, std::string const& what)
{
    for (float const number : numbers) {
        if (!std::isfinite(number))
            throw CDataError("The saved row " + what + " holds a number that is not finite");
    }
}

void ReadRowListField(std::string const& text, std::vector<int32_t>& rows)
{
    // Cleared before the check, so a refused text leaves the list empty.
    rows.clear();
    // A minus sign is refused too, so the -1 that CSaveObject::Save returns by default cannot come
    // back as a row.
    size_t const wrong = text.find_first_not_of("0123456789 \t\r\n");
    if (wrong != std::string::npos)
        throw CDataError("A list of rows holds \"" + text.substr(0, 40) + "\", which is not a list of numbers");
    ParseIntList(text, rows);
}

void ReadIntListField(std::string const& text, std::vector<int32_t>& numbers)
{
    numbers.clear();
    ParseIntList(text, numbers);
}

void ReadFlagListField(std::string const& text, std::deque<bool>& flags)
{
    flags.clear();
    std::vector<int32_t> numbers;
    ParseIntList(text, numbers);
    for (int32_t const number : numbers)
        flags.push_back(number != 0);
}

void ReadIntSetField(std::string const& text, std::set<int32_t>& numbers)
{
    std::vector<int32_t> found;
    ParseIntList(text, found);
    numbers.insert(found.begin(), found.end());
}

void ReadIntMapField(std::string const& text, std::map<int32_t, int32_t>& entries)
{
    std::vector<int32_t> found;
    ParseIntList(text, found);
    // Testing i + 1 keeps the bound right for an empty list, where size() - 1 would wrap around.
    // The text "5 50 6" maps 5 to 50 and drops the 6.
    for (size_t i = 0; i + 1 < found.size(); i += 2)
        entries[found[i]] = found[i + 1];
}

}
