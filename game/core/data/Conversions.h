#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"

// The text forms of values shared by the property files and the saves. Saves are
// read back with these functions, so the forms must not change.
//
// Integers: decimal with a minus sign when negative; read like the C library's
// atoi (leading white space, optional sign, digits up to the first non-digit, 0
// when there are none), except that values beyond the 32-bit range saturate.
// Floats: at most 10 significant digits. Fixed notation when the value's decimal
// exponent lies from -1 to 9, else one digit, a point, the letter e, a sign and
// three exponent digits; trailing zeros of the fraction are dropped but the point
// is always kept: "2.", "0.5", "0.", "6.25e-002". Read like atof.
// Points: both floats, each followed by one blank; read like "%f %f".

namespace kelvo {

// An object whose value is one 32-bit integer, saved and loaded as that integer.
class CIntProperty {
public:
    virtual ~CIntProperty() = default;
    virtual int32_t GetValue() const = 0;
    virtual void SetValue(int32_t value) = 0;
};

int32_t StringToInt(std::string const& text, int32_t& value);
void StringToFloat(std::string const& text, float& value);
// True when the text's integer is not 0.
void StringToBool(std::string const& text, bool& value);
// Both coordinates start at 0; reading stops at the first number it cannot read.
void StringToPoint(std::string const& text, Engine::Vector2& value);
void StringToIntProperty(std::string const& text, CIntProperty& property);
// Left, top, width and height, read as decimal integers in that order (a
// leading zero does not make a number octal); numbers that are missing stay 0.
void StringToRect(std::string const& text, Engine::TRect<int32_t>& value);
// The four numbers separated by single blanks: "10 20 30 40".
std::string RectToString(Engine::TRect<int32_t> const& value);

void IntPropertyToString(std::string& text, CIntProperty const& property);
void FormatInt(std::string& text, int32_t value);
std::string IntToString(int32_t value);
void FormatFloat(std::string& text, float value);
void Vector2ToString(std::string& text, Engine::Vector2 const& value);

// Appends every run of decimal digits that a non-digit follows; a run at the very
// end of the text is not taken, and a minus sign only separates. Returns how many
// numbers were appended.
int ParseIntList(std::string const& text, std::vector<int32_t>& numbers);

// The number atof reads at the start of text: white space, an optional sign and a
// decimal number; 0 when there is none. Independent of the process's locale.
double ParseLeadingDouble(std::string const& text);

// The cell conversions of the data-table rows: one overload per column type.
inline void FromText(std::string const& text, std::string& value)
{
    value = text;
}
inline void FromText(std::string const& text, int32_t& value)
{
    StringToInt(text, value);
}
inline void FromText(std::string const& text, float& value)
{
    StringToFloat(text, value);
}
inline void FromText(std::string const& text, bool& value)
{
    StringToBool(text, value);
}
inline void FromText(std::string const& text, Engine::Vector2& value)
{
    StringToPoint(text, value);
}
inline void FromText(std::string const& text, Engine::TRect<int32_t>& value)
{
    StringToRect(text, value);
}
inline void FromText(std::string const& text, CIntProperty& value)
{
    StringToIntProperty(text, value);
}

}
