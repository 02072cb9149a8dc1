/*
 * Converts text between Windows-1252, UTF-8 and UTF-16 one character at a time, with a Unicode
 * code point as the step between. Decoding turns whatever it cannot read into U+FFFD instead of
 * failing, so a conversion runs to the end of its input. The functions keep no state between
 * calls, and both Windows-1252 directions share one table, so a change to it affects reading and
 * writing alike.
 */
#include "platform/WindowText.h"

#include <cstdint>

namespace plat {

namespace {
    constexpr char32_t Replacement = 0xFFFD;

    // The characters of bytes 0x80 to 0x9F; 0 where Windows-1252 defines none.
    constexpr char16_t HighControlCharacters[32] = {
        0x20AC,
        0,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0,
        0x017D,
        0,
        0,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0,
        0x017E,
        0x0178,
    };

    // Does not check c: callers replace surrogates and undefined bytes first. U+20AC takes the
    // three-byte branch and gives E2 82 AC.
    void AppendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // The character starting at text[index], advancing index past it; Replacement
    // for a malformed sequence (index then moves one byte).
    char32_t NextUtf8(std::string const& text, size_t& index)
    {
        auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
        uint8_t lead = byte(index);
        // A continuation byte (0x80 to 0xBF) in the lead position matches no pattern and gets
        // length 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || index + length > text.size()) {
            ++index;
            return Replacement;
        }
        // The shift leaves just the payload bits of the lead: for length 3 the mask is 0x0F, so E2
        // gives 2.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            uint8_t next = byte(index + i);
            if ((next & 0xC0) != 0x80) {
                // Stepping one byte lets the byte that broke the sequence be read again as a lead:
                // E2 41 gives Replacement, then "A".
                ++index;
                return Replacement;
            }
            c = (c << 6) | (next & 0x3F);
        }
        index += length;
        static constexpr char32_t Smallest[5] = { 0, 0, 0x80, 0x800, 0x10000 };
        // Rejects overlong forms, surrogates and values past Unicode's end. C0 80 decodes to 0,
        // below the two-byte minimum of 0x80, and yields one Replacement for both bytes.
        if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return Replacement;
        return c;
    }

    // Gives -1 when Windows-1252 lacks the character, which includes U+FFFD, so malformed input
    // and unmappable characters take the same path in Utf8ToCp1252.
    int Cp1252Byte(char32_t c)
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return static_cast<int>(c);
        for (int i = 0; i < 32; ++i) {
            if (HighControlCharacters[i] != 0 && HighControlCharacters[i] == c)
                return 0x80 + i;
        }
        return -1;
    }
}

std::string Cp1252ToUtf8(std::string const& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, widening it directly would turn bytes from 0x80 up into huge code
        // points.
        auto byte = static_cast<uint8_t>(ch);
        char32_t c = byte;
        if (byte >= 0x80 && byte < 0xA0)
            c = HighControlCharacters[byte - 0x80] ? HighControlCharacters[byte - 0x80] : Replacement;
        AppendUtf8(out, c);
    }
    return out;
}

std::string Utf8ToCp1252(std::string const& text, char replacement)
{
    std::string out;
    size_t index = 0;
    while (index < text.size()) {
        int byte = Cp1252Byte(NextUtf8(text, index));
        if (byte >= 0)
            out += static_cast<char>(byte);
        else if (replacement != 0)
            out += replacement;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string const& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}
