#pragma once

#include <string>

namespace plat {

// The engine's strings are Windows-1252; the desktop (window titles, typed
// text, the clipboard, message boxes) speaks UTF-8. These convert at that border.

// Every byte becomes its character's UTF-8 form; the five bytes Windows-1252
// leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string const& text);

// Characters Windows-1252 has become its byte; others (and malformed UTF-8)
// become replacement, or are dropped when replacement is 0.
std::string Utf8ToCp1252(std::string const& text, char replacement = '?');

// 16-bit characters (with surrogate pairs) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string const& text);

}
