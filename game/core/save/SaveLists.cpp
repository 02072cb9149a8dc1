#include "game/core/save/SaveLists.h"

namespace kelvo::save {

std::string FormatIntList(std::vector<int32_t> const& numbers)
{
    std::string text;
    for (int32_t const number : numbers) {
        text += IntToString(number);
        text += ' ';
    }
    text += ' ';
    return text;
}

std::string FormatFlagList(std::deque<bool> const& flags)
{
    std::string text;
    for (bool const flag : flags)
        text += flag ? "1 " : "0 ";
    text += ' ';
    return text;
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

}
