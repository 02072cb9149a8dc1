/*
 * Converts between bytes and Base64 text. Encoding packs three bytes into a 24-bit group and emits
 * four characters; decoding shifts six bits per character into an accumulator and takes out a byte
 * as soon as eight bits are there. The string versions are thin layers over the buffer versions,
 * which clear their output before they start.
 */
#include "game/core/data/Base64.h"

#include <cstring>

namespace kelvo {

namespace {

    char const kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr size_t kLineLength = 64;

    int SextetOf(char character)
    {
        if (character >= 'A' && character <= 'Z')
            return character - 'A';
        if (character >= 'a' && character <= 'z')
            return character - 'a' + 26;
        if (character >= '0' && character <= '9')
            return character - '0' + 52;
        if (character == '+')
            return 62;
        if (character == '/')
            return 63;
        // Padding and line breaks land here too; the decoder skips whatever gives -1.
        return -1;
    }

}

void EncodeBase64Bytes(std::string& text, uint8_t const* bytes, size_t length)
{
    text.clear();
    size_t written = 0;
    // Line breaks are appended without being counted, so every line holds 64 characters: 48 input
    // bytes fill exactly one.
    auto const put = [&](char character) {
        text += character;
        if (++written % kLineLength == 0)
            text += "\r\n";
    };
    for (size_t index = 0; index < length; index += 3) {
        size_t const left = length - index;
        // The first byte takes the top eight bits and absent bytes stay zero. "Man" gives
        // 0x4D616E, the sextets 19, 22, 5, 46 and so "TWFu"; "M" alone gives "TQ==".
        uint32_t group = static_cast<uint32_t>(bytes[index]) << 16;
        if (left > 1)
            group |= static_cast<uint32_t>(bytes[index + 1]) << 8;
        if (left > 2)
            group |= bytes[index + 2];
        put(kAlphabet[group >> 18 & 63]);
        put(kAlphabet[group >> 12 & 63]);
        put(left > 1 ? kAlphabet[group >> 6 & 63] : '=');
        put(left > 2 ? kAlphabet[group & 63] : '=');
    }
}

void EncodeBase64(std::string& text, std::string const& bytes)
{
    // The two arguments must be different strings, because the encoder clears text before it reads
    // the bytes.
    EncodeBase64Bytes(text, reinterpret_cast<uint8_t const*>(bytes.data()), bytes.size());
}

bool DecodeBase64Buffer(char const* text, size_t length, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // A first pass counts the usable characters to fix the output size: "TWE=" has three, so two
    // bytes are expected.
    size_t valid = 0;
    for (size_t index = 0; index < length; ++index)
        valid += SextetOf(text[index]) >= 0 ? 1 : 0;
    size_t const expected = valid / 4 * 3 + (valid % 4 == 3 ? 2 : valid % 4 == 2 ? 1 : 0);
    bytes.reserve(expected);

    uint32_t accumulator = 0;
    int bits = 0;
    for (size_t index = 0; index < length && bytes.size() < expected; ++index) {
        int const sextet = SextetOf(text[index]);
        if (sextet < 0)
            continue;
        // Fewer than eight bits are pending before each step, so the 24 bits kept are more than
        // enough.
        accumulator = (accumulator << 6 | static_cast<uint32_t>(sextet)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            // For "TWE=" the second character brings 12 bits: the upper eight give 0x4D and four
            // stay for the next byte, 0x61.
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(accumulator >> bits));
        }
    }
    return bytes.size() == expected;
}

void DecodeBase64(std::string& text, char const* encoded)
{
    std::vector<uint8_t> bytes;
    // Decoding goes to a separate buffer, so encoded may point into text. It must be
    // zero-terminated, since strlen measures it.
    DecodeBase64Buffer(encoded, std::strlen(encoded), bytes);
    size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0)
        ++end;
    text.assign(reinterpret_cast<char const*>(bytes.data()), end);
}

}
