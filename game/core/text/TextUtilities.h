#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"

namespace Engine {
class Font;
}

namespace kelvo {

// Converts UTF-8 text to the game's 8-bit code page (Windows-1252); characters
// the code page lacks, and malformed sequences, become "?".
void Utf8ToCodePage(std::string& text, std::string const& utf8);

// printf-style formatting of a short message, cut to 255 characters.
std::string FormatMessageText(char const* format, ...) __attribute__((format(printf, 1, 2)));

// Rotates the vector in place by the angle in radians.
void RotateVector(Engine::Vector2& vector, float angle);

// From words[start] on, adds up the width of each word followed by one blank
// while the sum stays below limit; stops before a word that would reach the limit
// and before a word that is a single line feed. Returns (limit - sum) / 2 + 1,
// the left offset that centres the taken words.
int FitWordsToWidth(Engine::Font& font, std::vector<std::string> const& words, size_t start, int limit);

// The text, cut at its end to the characters that fit in width pixels of the
// font (a name from the score server is as long as the server likes).
std::string CutToWidth(Engine::Font& font, std::string const& text, int width);

// The decimal digits of value in groups of groupSize from the right, separated
// by string 396 of the string table ("none": nothing, "space": one blank, else
// the string itself). Empty when groupSize is not above 0.
void FormatNumberGrouped(std::string& text, int32_t value, int groupSize);

// Whether the printf format's conversions are exactly the given kinds, in
// order: 'i' for an int (%d, %i), 's' for a text (%s); "%%" is no conversion.
// Flags, and a width and a precision of at most two digits each, are
// allowed; a '*', a length modifier or any other conversion makes the format
// unfit. Texts from
// data files are used as formats only when this holds.
bool FormatConversionsAre(std::string const& format, std::string const& kinds);

// A play time in ms as whole minutes, without limit, and seconds: "125:07".
std::string FormatPlayTime(float milliseconds);

// The text without its control characters (codes below 32 and 127), so that a
// name from a file or the clipboard draws on one line.
std::string WithoutControlCharacters(std::string const& text);

}
