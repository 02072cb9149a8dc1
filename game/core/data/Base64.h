#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Base64 with the standard alphabet and "=" padding, as the high-score
// submission sends its text. The encoder breaks its output with a carriage
// return and a line feed after every 64 characters (also after the last ones
// when the output length is a multiple of 64).

namespace kelvo {

void EncodeBase64Bytes(std::string& text, uint8_t const* bytes, size_t length);
void EncodeBase64(std::string& text, std::string const& bytes);

// Decodes, skipping every character outside the alphabet (padding and line
// breaks included). The output holds three bytes per four characters, plus two
// for three characters left over and one for two; a single character left over
// gives nothing. True when every byte of that size was decoded.
bool DecodeBase64Buffer(char const* text, size_t length, std::vector<uint8_t>& bytes);
// The decoded bytes up to the first zero byte.
void DecodeBase64(std::string& text, char const* encoded);

}
