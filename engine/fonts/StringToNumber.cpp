/*
 * Both parsers check the form of the whole text themselves, so trailing characters or blanks make
 * them fail. The output is cleared first and set again just before returning true, so a failed
 * call leaves zero.
 */
#include "engine/fonts/StringToNumber.h"

#include "engine/support/StringHelpers.h"

#include <charconv>
#include <cstdint>

namespace Engine {

namespace {

    bool IsDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

}

bool StringToInt(std::string const& text, int* value)
{
    *value = 0;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    uint32_t result = 0;
    // A lone "0" is too short for this test and is read as decimal, while "0x" with nothing after
    // it fails on the empty digits.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        std::string digits = text.substr(i + 2);
        if (digits.empty() || !HexStringToUInt(digits, result))
            return false;
    } else {
        if (i == text.size())
            return false;
        for (; i < text.size(); ++i) {
            if (!IsDigit(text[i]))
                return false;
            result = result * 10 + static_cast<uint32_t>(text[i] - '0');
        }
    }
    // Negating in unsigned arithmetic wraps without overflow: "-1" becomes 0xFFFFFFFF, which reads
    // back as -1.
    if (negative)
        result = 0u - result;
    *value = static_cast<int>(result);
    return true;
}

bool StringToDouble(std::string const& text, double* value)
{
    *value = 0.0;
    size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    size_t digits = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == digits)
        return false;
    if (i < text.size() && text[i] == '.') {
        size_t fraction = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == fraction)
            return false;
    }
    if (i != text.size())
        return false;
    // from_chars reads the C locale's form whatever the program's locale is.
    double result = 0.0;
    // from_chars would accept a mere prefix or an exponent, so the form is checked beforehand.
    std::from_chars(text.data(), text.data() + text.size(), result);
    *value = result;
    return true;
}

}
