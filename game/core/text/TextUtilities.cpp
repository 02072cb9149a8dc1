/*
 * Helpers for text on its way to the screen: converting, formatting, cutting, centring and
 * filtering, plus a vector rotation. They keep no state of their own; FormatNumberGrouped alone
 * reads the shared string table, and the width functions measure with the font they are given.
 * Lengths and positions count bytes, which equals characters in the 8-bit code page.
 */
#include "game/core/text/TextUtilities.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "engine/graphics/Font.h"
#include "engine/support/StringHelpers.h"
#include "game/core/data/Conversions.h"
#include "game/core/text/StringTable.h"
#include "platform/WindowText.h"

namespace kelvo {

namespace {

    constexpr size_t kMessageLength = 255;

    // A width or precision of a format: at most two digits, so that a text
    // from the data cannot ask for a huge field.
    bool SkipShortNumber(std::string const& format, size_t& i)
    {
        // The index moves past the whole run of digits even when it is too long. No digits at all
        // also passes, since width and precision are optional.
        size_t const start = i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
            ++i;
        return i - start <= 2;
    }

}

void Utf8ToCodePage(std::string& text, std::string const& utf8)
{
    text = plat::Utf8ToCp1252(utf8);
}

std::string FormatMessageText(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = Engine::VFormatString(format, arguments);
    va_end(arguments);
    if (text.size() > kMessageLength)
        text.resize(kMessageLength);
    return text;
}

void RotateVector(Engine::Vector2& vector, float angle)
{
    float const cosine = std::cos(angle);
    float const sine = std::sin(angle);
    // Both results are computed from the old components before the vector is overwritten. (1, 0)
    // turned by half of pi gives about (0, 1).
    float const x = vector.m_X * cosine - vector.m_Y * sine;
    float const y = vector.m_X * sine + vector.m_Y * cosine;
    vector = Engine::Vector2(x, y);
}

std::string CutToWidth(Engine::Font& font, std::string const& text, int width)
{
    if (font.StringWidth(text) <= width)
        return text;
    // The longest start that fits, found by halving: a text of any length
    // costs a few measures, not one per character.
    size_t fits = 0;
    size_t tooLong = text.size();
    // The start of length fits is known to fit and that of length tooLong is known not to, until
    // they are neighbours. With 8 characters of which 3 fit, the middles 4, 2 and 3 are tried and
    // 3 remains.
    while (tooLong - fits > 1) {
        size_t const middle = fits + (tooLong - fits) / 2;
        if (font.StringWidth(text.substr(0, middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return text.substr(0, fits);
}

int FitWordsToWidth(Engine::Font& font, std::vector<std::string> const& words, size_t start, int limit)
{
    int sum = 0;
    for (size_t index = start; index < words.size() && words[index] != "\n"; ++index) {
        int const width = font.StringWidth(words[index] + " ");
        // With limit 100 and widths 30, 40 and 35 the third word would reach 105, so the sum stays
        // 70 and the result is 30 / 2 + 1 = 16.
        if (sum + width >= limit)
            break;
        sum += width;
    }
    return (limit - sum) / 2 + 1;
}

void FormatNumberGrouped(std::string& text, int32_t value, int groupSize)
{
    text.clear();
    std::string const digits = IntToString(value);
    if (digits.empty() || groupSize <= 0)
        return;
    std::string separator = CStringTable::Instance().GetString(kDigitSeparatorStringId);
    if (separator == "none")
        separator.clear();
    else if (separator == "space")
        separator = " ";

    size_t const group = static_cast<size_t>(groupSize);
    // The odd digits come first: 1234567 in groups of 3 has 7 % 3 = 1, so "1" is followed by "234"
    // and "567". If the division leaves nothing over, the text is still empty at the first group
    // and no separator leads it.
    size_t position = digits.size() % group;
    text.assign(digits, 0, position);
    for (; position < digits.size(); position += group) {
        if (!text.empty())
            text += separator;
        text.append(digits, position, group);
    }
}

bool FormatConversionsAre(std::string const& format, std::string const& kinds)
{
    std::string found;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        // A "%" at the very end passes this test and is refused below, where the conversion letter
        // is missing.
        if (i < format.size() && format[i] == '%')
            continue;
        // strchr also finds the terminating zero of its list, so a zero character in the format
        // must be ruled out separately.
        while (i < format.size() && std::strchr("-+ #0", format[i]) && format[i] != 0)
            ++i;
        if (!SkipShortNumber(format, i))
            return false;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!SkipShortNumber(format, i))
                return false;
        }
        if (i >= format.size())
            return false;
        char const conversion = format[i];
        // Both spellings are recorded as 'i', so "%s: %5.2d" yields "si".
        if (conversion == 'd' || conversion == 'i')
            found += 'i';
        else if (conversion == 's')
            found += 's';
        else
            return false;
    }
    return found == kinds;
}

std::string FormatPlayTime(float milliseconds)
{
    // The fraction of a second is dropped: 59999 ms shows as "0:59".
    int32_t const seconds = static_cast<int32_t>(milliseconds / 1000.0f);
    return Engine::FormatString("%i:%02i", seconds / 60, seconds % 60);
}

std::string WithoutControlCharacters(std::string const& text)
{
    std::string kept;
    for (char const character : text) {
        // Where char is signed, codes from 128 up are negative and would be lost in the comparison
        // with 32.
        auto const code = static_cast<unsigned char>(character);
        if (code >= 32 && code != 127)
            kept += character;
    }
    return kept;
}

}
