#pragma once

#include "platform/HexDigit.h"

#include <cstdarg>
#include <cstdint>
#include <string>

// Text helpers for the engine's 8-bit strings (Windows-1252). Wide strings hold
// 16-bit characters.

namespace Engine {

// printf-style formatting into a string. Texts longer than 1,310,720 characters
// are cut to that length; a format the C library cannot convert gives "".
std::string FormatString(char const* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(char const* format, va_list arguments) __attribute__((format(printf, 1, 0)));

std::string ToAppString(std::string const& text);

// Converts to the engine's code page, Windows-1252; a text with a character
// that code page lacks gives the empty string.
std::string WideToNarrow(std::u16string const& text);
// Each byte becomes the 16-bit character of the same value (0..255).
std::u16string NarrowToWide(std::string const& text);

// a to z become A to Z; nothing else changes.
std::string StringToUpper(std::string const& text);

// Without leading and trailing spaces, tabs, line feeds, vertical tabs, form
// feeds and carriage returns.
std::string Trim(std::string const& text);

// The index of the first occurrence of pattern in text, ignoring the case of A
// to Z; -1 when there is none or the text is empty.
int FindNoCase(char const* text, char const* pattern);

// Byte order with A to Z taken as a to z: the order of the resource names.
bool StringLessNoCase(std::string const& a, std::string const& b);

// StringLessNoCase as the ordering of a std::map or std::set.
struct LessNoCase {
    bool operator()(std::string const& a, std::string const& b) const { return StringLessNoCase(a, b); }
};

// The value 0..15 of a hexadecimal digit (either case), -1 for any other character.
using plat::HexDigitValue;

// Parses hexadecimal digits (no prefix) into value. Returns false at the first
// character that is not a digit, with value holding what was parsed so far
// (weighted by the full length). The empty string is 0 and true.
bool HexStringToUInt(std::string const& text, uint32_t& value);

}
