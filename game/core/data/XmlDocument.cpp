#include "game/core/data/XmlDocument.h"

#include <tinyxml.h>

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/support/StringHelpers.h"
#include "game/core/data/DataError.h"
#include "platform/MappedFile.h"

namespace kelvo {

namespace {

    // More than the longest step TinyXML takes over a UTF-8 sequence.
    constexpr size_t kEndPadding = 8;

    char const kParseError[] = "Unable to load XML document into the parser";

    // The line (from 1) of position in text.
    int LineOf(std::string const& text, size_t position)
    {
        int line = 1;
        for (size_t i = 0; i < position && i < text.size(); ++i)
            line += text[i] == '\n' ? 1 : 0;
        return line;
    }

    // Where the markup opened at position ends (just past its closing text), or
    // the end of text.
    size_t SkipPast(std::string const& text, size_t position, char const* closing)
    {
        size_t const found = text.find(closing, position);
        return found == std::string::npos ? text.size() : found + std::strlen(closing);
    }

    // Finds the characters the nesting count reacts to ('<', '>' and both
    // quotes) sixteen bytes at a time: the count runs over every file the game
    // parses, before the parser sees it. The last block's marks are kept, so
    // that stepping from one mark to the next in it loads nothing again.
    class MarkupScanner {
    public:
        explicit MarkupScanner(std::string const& text)
            : m_Data(text.data())
            , m_Size(text.size())
        {
        }

        // The first mark at or after position; npos when there is none.
        size_t Next(size_t position)
        {
            if (position >= m_Block && position < m_Block + kBlock) {
                uint32_t const marks = m_Marks & (~0u << (position - m_Block));
                if (marks)
                    return m_Block + static_cast<size_t>(__builtin_ctz(marks));
                position = m_Block + kBlock;
            }
            for (; position + kBlock <= m_Size; position += kBlock) {
                m_Block = position;
                m_Marks = MarksAt(position);
                if (m_Marks)
                    return position + static_cast<size_t>(__builtin_ctz(m_Marks));
            }
            m_Block = std::string::npos - kBlock;
            for (; position < m_Size; ++position) {
                char const c = m_Data[position];
                if (c == '<' || c == '>' || c == '"' || c == '\'')
                    return position;
            }
            return std::string::npos;
        }

    private:
        static constexpr size_t kBlock = 16;

        uint32_t MarksAt(size_t position) const
        {
            __m128i const bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(m_Data + position));
            __m128i const tags
                = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
            __m128i const quotes
                = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\'')));
            return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(tags, quotes)));
        }

        char const* m_Data;
        size_t m_Size;
        size_t m_Block = std::string::npos - kBlock;
        uint32_t m_Marks = 0;
    };

    // The position of the first element that opens deeper than kMaxXmlNesting,
    // or npos. Counts the tags the way TinyXML's recursive reader descends,
    // stepping over comments, character data and declarations, before that
    // reader sees the text. Inside an opening tag quoted attribute values may
    // hold '>'; an opening tag that ends in "/>" opens nothing.
    size_t FindTooDeepElement(std::string const& text)
    {
        MarkupScanner scanner(text);
        int depth = 0;
        size_t position = 0;
        while ((position = scanner.Next(position)) != std::string::npos) {
            if (text[position] != '<') {
                ++position;
                continue;
            }
            if (text.compare(position, 4, "<!--") == 0) {
                position = SkipPast(text, position + 4, "-->");
            } else if (text.compare(position, 9, "<![CDATA[") == 0) {
                position = SkipPast(text, position + 9, "]]>");
            } else if (text.compare(position, 2, "<?") == 0 || text.compare(position, 2, "<!") == 0) {
                position = SkipPast(text, position + 2, ">");
            } else if (text.compare(position, 2, "</") == 0) {
                depth = depth > 0 ? depth - 1 : 0;
                position = SkipPast(text, position + 2, ">");
            } else {
                size_t const tag = position;
                char quote = 0;
                for (position = scanner.Next(position + 1); position != std::string::npos;
                     position = scanner.Next(position + 1)) {
                    char const c = text[position];
                    if (quote)
                        quote = c == quote ? 0 : quote;
                    else if (c == '"' || c == '\'')
                        quote = c;
                    else if (c == '>')
                        break;
                }
                // A tag the text ends inside opens nothing.
                if (position == std::string::npos)
                    return std::string::npos;
                if (text[position - 1] != '/' && ++depth > kMaxXmlNesting)
                    return tag;
                ++position;
            }
        }
        return std::string::npos;
    }

    // Parses the text; false with the reason (the line and what is wrong) when it
    // does not parse or nests too deep.
    bool Parse(TiXmlDocument& document, std::string const& text, std::string& reason)
    {
        size_t const tooDeep = FindTooDeepElement(text);
        if (tooDeep != std::string::npos) {
            document.Clear();
            // TinyXML has no error of its own for this; the document must still
            // tell its callers that it holds nothing.
            document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
            reason = Engine::FormatString(
                "line %d: elements nested deeper than %d", LineOf(text, tooDeep), kMaxXmlNesting);
            return false;
        }
        // Only a multi-byte sequence that starts in the last few bytes can make
        // TinyXML step past the terminator; such a text is parsed from a padded
        // copy, every other one in place.
        size_t const tail = std::min(text.size(), kEndPadding);
        bool const needsPadding = std::any_of(
            text.end() - static_cast<std::ptrdiff_t>(tail), text.end(), [](char c) { return (c & 0x80) != 0; });
        std::string padded;
        if (needsPadding) {
            padded.reserve(text.size() + kEndPadding);
            padded = text;
            padded.append(kEndPadding, '\0');
        }
        char const* const source = needsPadding ? padded.c_str() : text.c_str();
        // Nothing reads the nodes' rows and columns, and keeping them count is a
        // fifth of the parse (a tab size of 0 turns it off); only an error's
        // line is wanted, so a text that fails is parsed once more with them.
        int const tabSize = document.TabSize();
        document.SetTabSize(0);
        document.Parse(source);
        document.SetTabSize(tabSize);
        if (!document.Error())
            return true;
        document.Parse(source);
        reason = document.ErrorRow() > 0
            ? Engine::FormatString("line %d: %s", document.ErrorRow(), document.ErrorDesc())
            : std::string(document.ErrorDesc());
        return false;
    }

    [[noreturn]] void ThrowParseError(std::string const& reason, std::string const& sourceName)
    {
        throw CDataError(Engine::FormatString("%s (%s%s%s)", kParseError, sourceName.c_str(),
            reason.compare(0, 5, "line ") == 0 ? ", " : ": ", reason.c_str()));
    }

}

bool ParseXmlText(TiXmlDocument& document, std::string const& text)
{
    std::string reason;
    return Parse(document, text, reason);
}

std::string WithLineFeeds(char const* bytes, size_t size)
{
    // Most files have no carriage return at all: they are copied whole.
    if (!std::memchr(bytes, '\r', size))
        return std::string(bytes, size);
    std::string text;
    text.reserve(size);
    for (size_t index = 0; index < size; ++index) {
        if (bytes[index] != '\r')
            text += bytes[index];
        else if (index + 1 == size || bytes[index + 1] != '\n')
            text += '\n';
    }
    return text;
}

namespace {

    // The file's text with its line feeds; false when it cannot be read.
    bool ReadXmlFile(std::string const& path, std::string& text)
    {
        plat::MappedFile file;
        if (!file.Open(path))
            return false;
        text = WithLineFeeds(reinterpret_cast<char const*>(file.GetData()), file.GetSize());
        return true;
    }

}

bool LoadXmlFile(TiXmlDocument& document, std::string const& path, bool& opened, std::string* reason)
{
    std::string text;
    opened = ReadXmlFile(path, text);
    std::string why = "the file cannot be opened";
    bool const parsed = opened && Parse(document, text, why);
    if (!parsed && reason)
        *reason = why;
    return parsed;
}

void LoadXmlFileOrThrow(TiXmlDocument& document, std::string const& path)
{
    std::string text;
    if (!ReadXmlFile(path, text))
        throw CDataError(Engine::FormatString("%s (%s: the file cannot be opened)", kParseError, path.c_str()));
    std::string reason;
    if (!Parse(document, text, reason))
        ThrowParseError(reason, path);
}

void ParseXmlTextOrThrow(TiXmlDocument& document, std::string const& text, std::string const& sourceName)
{
    std::string reason;
    if (!Parse(document, text, reason))
        ThrowParseError(reason, sourceName);
}

}
