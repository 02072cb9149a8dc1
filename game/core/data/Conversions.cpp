/*
 * Parses numbers from text and formats them back, independent of the locale because it rests on
 * from_chars and to_chars. The internal parsers take a range and return where they stopped, or
 * null when no number was found; points and rectangles are read by handing that position to the
 * next call. The public parsers ignore whatever follows the number. Float output has a layout of
 * its own, built from the digits and exponent of the scientific form.
 */
#include "game/core/data/Conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {

    bool IsSpace(char character)
    {
        // These are the six white-space characters of the C locale. Comparing them directly also
        // works for negative char values.
        return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f'
            || character == '\r';
    }

    bool IsDigit(char character)
    {
        return character >= '0' && character <= '9';
    }

    // The value that a number too large or too small for T stands for: infinity when
    // its first significant digit lies left of the decimal point, else zero.
    template <typename T>
    T OutOfRangeValue(char const* begin, char const* end)
    {
        bool const negative = *begin == '-';
        char const* position = begin + (negative ? 1 : 0);
        // Tracks the decimal position of the first significant digit, which is enough to tell
        // overflow from underflow. "1e400" ends at 400 and gives infinity; "0.001e-400" counts two
        // zeros after the point, ends at -402 and gives zero.
        long long exponent = 0;
        bool significant = false;
        bool fraction = false;
        for (; position < end && (IsDigit(*position) || *position == '.'); ++position) {
            if (*position == '.') {
                fraction = true;
            } else if (!significant) {
                if (*position != '0')
                    significant = true;
                else if (fraction)
                    --exponent;
            } else if (!fraction) {
                // Each further digit before the point raises the magnitude: "1234" counts 3.
                ++exponent;
            }
        }
        if (position < end && (*position == 'e' || *position == 'E')) {
            ++position;
            bool const negativeExponent = position < end && *position == '-';
            if (position < end && (*position == '-' || *position == '+'))
                ++position;
            // The cap keeps a very long exponent from overflowing the accumulator, and it is still
            // far beyond what a double can hold.
            long long written = 0;
            for (; position < end && IsDigit(*position); ++position)
                written = std::min(written * 10 + (*position - '0'), 1'000'000LL);
            exponent += negativeExponent ? -written : written;
        }
        T const magnitude = exponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
        return negative ? -magnitude : magnitude;
    }

    // Reads a number as strtod does: leading white space, an optional sign, a
    // decimal number, "inf" or "nan". Returns the end of the number, or null when
    // there is none (value unchanged then).
    template <typename T>
    char const* ParseReal(char const* position, char const* end, T& value)
    {
        while (position < end && IsSpace(*position))
            ++position;
        // from_chars accepts a minus sign but no plus, so the plus is skipped by hand. The test
        // after it rejects "+-5", which would otherwise read as -5.
        if (position < end && *position == '+') {
            ++position;
            if (position < end && *position == '-')
                return nullptr;
        }
        T parsed = 0;
        auto const [numberEnd, error] = std::from_chars(position, end, parsed, std::chars_format::general);
        // from_chars returns its start position when nothing matches.
        if (numberEnd == position)
            return nullptr;
        // On a range error from_chars leaves parsed untouched but still returns the end of the
        // number, so the same characters can be read again to choose infinity or zero.
        value = error == std::errc::result_out_of_range ? OutOfRangeValue<T>(position, numberEnd) : parsed;
        return numberEnd;
    }

    // Reads a decimal integer as atoi does (leading white space, an optional
    // sign, digits), saturating beyond the 32-bit range. Returns the end of the
    // digits, or null when there are none (value 0 then).
    char const* ParseInt(char const* position, char const* end, int32_t& value)
    {
        // Set before anything is read, so that a caller ignoring the null return still finds 0.
        value = 0;
        while (position < end && IsSpace(*position))
            ++position;
        bool negative = false;
        if (position < end && (*position == '-' || *position == '+')) {
            negative = *position == '-';
            ++position;
        }
        // Accumulated as a negative number, whose range holds the most negative int.
        constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
        // Taken after the sign, so a lone "-" counts as no number.
        char const* const digits = position;
        // Limiting at each step keeps any length of digits within 64 bits. "99999999999" stops at
        // -2147483648, and the change of sign then limits it to 2147483647.
        int64_t accumulated = 0;
        for (; position < end && IsDigit(*position); ++position)
            accumulated = std::max(accumulated * 10 - (*position - '0'), lowest);
        if (!negative)
            accumulated = std::min<int64_t>(-accumulated, std::numeric_limits<int32_t>::max());
        if (position == digits)
            return nullptr;
        value = static_cast<int32_t>(accumulated);
        return position;
    }

    // Drops the end position: "12abc" gives 12 and "abc" gives 0.
    int32_t ParseLeadingInt(std::string const& text)
    {
        int32_t value = 0;
        ParseInt(text.data(), text.data() + text.size(), value);
        return value;
    }

}

double ParseLeadingDouble(std::string const& text)
{
    double value = 0.0;
    ParseReal(text.data(), text.data() + text.size(), value);
    return value;
}

int32_t StringToInt(std::string const& text, int32_t& value)
{
    value = ParseLeadingInt(text);
    return value;
}

void StringToFloat(std::string const& text, float& value)
{
    value = static_cast<float>(ParseLeadingDouble(text));
}

void StringToBool(std::string const& text, bool& value)
{
    // Only a leading integer counts: "2" is true, while "true" and "0.5" both read as 0 and give
    // false.
    value = ParseLeadingInt(text) != 0;
}

void StringToPoint(std::string const& text, Engine::Vector2& value)
{
    // Reset first, so a coordinate that cannot be read keeps its default instead of the caller's
    // old value.
    value = Engine::Vector2();
    char const* const end = text.data() + text.size();
    // The returned position lies just behind the first number; the second call skips the white
    // space between them.
    char const* position = ParseReal(text.data(), end, value.m_X);
    if (position)
        ParseReal(position, end, value.m_Y);
}

void StringToRect(std::string const& text, Engine::TRect<int32_t>& value)
{
    value = Engine::TRect<int32_t>();
    // The same order as RectToString writes, so its text reads back to the same rectangle.
    int32_t* const fields[] = { &value.m_X, &value.m_Y, &value.m_Width, &value.m_Height };
    char const* position = text.data();
    char const* const end = text.data() + text.size();
    for (int32_t* field : fields) {
        // The first field without digits ends the reading and the later ones keep their reset
        // values. "1.5 2 3 4" gives x = 1 and stops at the point.
        position = ParseInt(position, end, *field);
        if (!position)
            return;
    }
}

std::string RectToString(Engine::TRect<int32_t> const& value)
{
    return IntToString(value.m_X) + ' ' + IntToString(value.m_Y) + ' ' + IntToString(value.m_Width) + ' '
        + IntToString(value.m_Height);
}

void StringToIntProperty(std::string const& text, CIntProperty& property)
{
    property.SetValue(ParseLeadingInt(text));
}

void IntPropertyToString(std::string& text, CIntProperty const& property)
{
    FormatInt(text, property.GetValue());
}

void FormatInt(std::string& text, int32_t value)
{
    // The longest value, -2147483648, needs 11 characters. to_chars writes no terminating zero, so
    // the text is cut at the returned pointer.
    char buffer[16];
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.assign(buffer, result.ptr);
}

std::string IntToString(int32_t value)
{
    std::string text;
    FormatInt(text, value);
    return text;
}

void FormatFloat(std::string& text, float value)
{
    // Widening is exact, so the ten digits show the float's real value: 0.1f becomes
    // "0.1000000015".
    double const wide = value;
    // Handled apart, because the code below expects digits followed by an exponent.
    if (std::isnan(wide)) {
        text = "nan";
        return;
    }
    if (std::isinf(wide)) {
        text = wide < 0 ? "-inf" : "inf";
        return;
    }
    // Ten significant digits, correctly rounded, as "[-]d.ddddddddde[+-]dd".
    char buffer[32];
    char const* const end = std::to_chars(buffer, buffer + sizeof buffer, wide, std::chars_format::scientific, 9).ptr;
    char const* position = buffer;
    text.clear();
    if (*position == '-') {
        text += '-';
        ++position;
    }
    // Collects the digits without the point: 1.5 arrives as "1.500000000e+00", gives "1500000000"
    // and is trimmed to "15" below.
    std::string digits;
    for (; position < end && *position != 'e'; ++position) {
        if (*position != '.')
            digits += *position;
    }
    int exponent = 0;
    // position stands on the 'e'. from_chars takes a minus sign but no plus, so a plus is stepped
    // over.
    std::from_chars(position + 1 + (position[1] == '+' ? 1 : 0), end, exponent);
    // One digit always remains, so zero keeps its "0" and comes out as "0.".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // Exponents from -1 to 9 are written in plain notation, all others with an exponent.
    if (exponent >= -1 && exponent <= 9) {
        if (exponent == -1) {
            text += "0.";
            if (digits != "0")
                text += digits;
        } else {
            // The number of digits before the point. Trimmed zeros are put back where the whole
            // part needs them: 1500 has the digits "15" and exponent 3, so it is filled to four
            // digits and gives "1500.".
            size_t const whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() < whole)
                digits.append(whole - digits.size(), '0');
            text.append(digits, 0, whole);
            text += '.';
            text.append(digits, whole, std::string::npos);
        }
        return;
    }
    // The point is written even when no digit follows: 1e10f gives "1.e+010", and 0.05f gives
    // "5.000000075e-002".
    text += digits[0];
    text += '.';
    text.append(digits, 1, std::string::npos);
    text += exponent < 0 ? "e-" : "e+";
    // The sign is already written, so the exponent follows as a magnitude padded to three digits.
    int const magnitude = std::abs(exponent);
    text += static_cast<char>('0' + magnitude / 100);
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
}

// Both coordinates are followed by a space, the last one too: (1, 2.5) gives "1. 2.5 ".
// StringToPoint reads this form back.
void Vector2ToString(std::string& text, Engine::Vector2 const& value)
{
    std::string coordinate;
    FormatFloat(coordinate, value.m_X);
    text = coordinate;
    text += ' ';
    FormatFloat(coordinate, value.m_Y);
    text += coordinate;
    text += ' ';
}

// Appends to numbers without clearing it and returns how many were added by this call. Any
// character other than a digit separates: "12,7;" adds 12 and 7 and returns 2.
int ParseIntList(std::string const& text, std::vector<int32_t>& numbers)
{
    int count = 0;
    // npos means that no run of digits is open; otherwise this is the index of the run's first
    // digit.
    size_t runStart = std::string::npos;
    for (size_t position = 0; position < text.size(); ++position) {
        if (IsDigit(text[position])) {
            if (runStart == std::string::npos)
                runStart = position;
        } else if (runStart != std::string::npos) {
            numbers.push_back(ParseLeadingInt(text.substr(runStart, position - runStart)));
            ++count;
            runStart = std::string::npos;
        }
    }
    return count;
}

}
