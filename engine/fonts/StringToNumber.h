#pragma once

#include <string>

namespace Engine {

// The whole text must be an optional "-" followed by decimal digits, or by "0x"
// or "0X" and hexadecimal digits; the value wraps to 32 bits, so 0xFF808080
// reads as a negative int. Otherwise false and 0.
bool StringToInt(std::string const& text, int* value);

// The whole text must be an optional "-", decimal digits, and optionally "."
// followed by decimal digits (no exponent, no "+"). Otherwise false and 0.
bool StringToDouble(std::string const& text, double* value);

}
