/*
 * Formats, converts, compares and parses the engine's 8-bit text. Letter case is handled for the
 * ASCII letters alone and without the C locale, so names compare the same way whatever the locale
 * is. The case-blind search and the case-blind ordering share one folding function.
 */
#include "engine/support/StringHelpers.h"

#include "platform/WindowText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

    // The first attempt formats into this many characters. A longer text doubles the
    // limit until it fits, while the limit is below GrowFormatLimitBelow: the largest
    // limit is 1,310,720.
    constexpr int FirstFormatLimit = 160;
    constexpr int GrowFormatLimitBelow = 1'000'000;

    char LowerAscii(char c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    bool IsTrimmedSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

}

std::string FormatString(char const* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = VFormatString(format, arguments);
    va_end(arguments);
    return text;
}

std::string VFormatString(char const* format, va_list arguments)
{
    // One character more than the limit leaves room for the terminating zero.
    char firstAttempt[FirstFormatLimit + 1];
    va_list copy;
    // vsnprintf uses up the list it is given, so each attempt works on its own copy.
    va_copy(copy, arguments);
    int const length = std::vsnprintf(firstAttempt, sizeof firstAttempt, format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    if (length <= FirstFormatLimit)
        return std::string(firstAttempt, static_cast<size_t>(length));

    // length is what the whole text needs, even when it was cut: 500 characters take the limit
    // from 160 over 320 to 640.
    int limit = FirstFormatLimit;
    while (length > limit && limit < GrowFormatLimitBelow)
        limit *= 2;
    std::vector<char> buffer(static_cast<size_t>(limit) + 1);
    va_copy(copy, arguments);
    std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    // The limit is the smaller value only for texts beyond the largest buffer.
    return std::string(buffer.data(), static_cast<size_t>(std::min(length, limit)));
}

std::string ToAppString(std::string const& text)
{
    return text;
}

std::string WideToNarrow(std::u16string const& text)
{
    // The engine's narrow strings are Windows-1252. Characters that code page
    // lacks are dropped by the conversion, which then yields fewer characters
    // than the text holds: such a text converts to nothing at all.
    std::string narrow = plat::Utf8ToCp1252(plat::Utf16ToUtf8(text), '\0');
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A surrogate pair is two units but one character. A letter followed by a pair counts as 2
        // characters; the code page lacks the second, so narrow holds 1 and the result is empty.
        bool const pairsWithNext = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()
            && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pairsWithNext)
            ++i;
        ++characters;
    }
    return narrow.size() == characters ? narrow : std::string();
}

std::u16string NarrowToWide(std::string const& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    // Without the unsigned step a byte such as 0xE9 would become 0xFFE9 where char is signed.
    for (char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

std::string StringToUpper(std::string const& text)
{
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string Trim(std::string const& text)
{
    auto const first = std::find_if_not(text.begin(), text.end(), IsTrimmedSpace);
    auto const last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmedSpace).base();
    // For a text of spaces alone first is the end and last the beginning, so the test fails and
    // the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

int FindNoCase(char const* text, char const* pattern)
{
    size_t const textLength = std::strlen(text);
    size_t const patternLength = std::strlen(pattern);
    // An empty pattern passes this test and is found at 0.
    if (textLength == 0 || patternLength > textLength)
        return -1;
    for (size_t start = 0; start + patternLength <= textLength; ++start) {
        size_t i = 0;
        while (i < patternLength && LowerAscii(text[start + i]) == LowerAscii(pattern[i]))
            ++i;
        if (i == patternLength)
            return static_cast<int>(start);
    }
    return -1;
}

bool StringLessNoCase(std::string const& a, std::string const& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, bytes from 0x80 up sort after the ASCII characters, also where
        // char is signed.
        return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
    });
}

bool HexStringToUInt(std::string const& text, uint32_t& value)
{
    value = 0;
    size_t const count = text.size();
    for (size_t i = 0; i < count; ++i) {
        // "1F" adds 1 << 4 and then 15 << 0, giving 31; "1G" returns false with 16 in value.
        int const digit = HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        // The first digit is the highest; past eight digits the weights wrap
        // around the 32 bits.
        value += static_cast<uint32_t>(digit) << (((count - i) * 4 - 4) % 32);
    }
    return true;
}

}
