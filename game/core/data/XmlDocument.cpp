#include "game/core/data/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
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

    // Where an element's opening tag at position ends, past its '>'; quoted
    // attribute values may hold '>'. selfClosed tells whether it ends in "/>".
    // Searches by memchr: the scan runs over every file the game parses.
    size_t SkipTag(std::string const& text, size_t position, bool& selfClosed)
    {
        char const* const begin = text.data();
        size_t const size = text.size();
        auto find = [&](char character, size_t from, size_t to) {
            void const* found = from < to ? std::memchr(begin + from, character, to - from) : nullptr;
            return found ? static_cast<size_t>(static_cast<char const*>(found) - begin) : std::string::npos;
        };
        size_t end = find('>', position, size);
        while (end != std::string::npos) {
            size_t const quote = std::min(find('"', position, end), find('\'', position, end));
            if (quote == std::string::npos) {
                selfClosed = text[end - 1] == '/';
                return end + 1;
            }
            size_t const closing = find(text[quote], quote + 1, size);
            if (closing == std::string::npos)
                break;
            position = closing + 1;
            if (end < position)
                end = find('>', position, size);
        }
        selfClosed = true;
        return size;
    }

    // The position of the first element that opens deeper than kMaxXmlNesting,
    // or npos. Counts the tags the way TinyXML's recursive reader descends,
    // stepping over comments, character data and declarations, before that
    // reader sees the text.
    size_t FindTooDeepElement(std::string const& text)
    {
        int depth = 0;
        size_t position = text.find('<');
        while (position != std::string::npos && position < text.size()) {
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
                bool selfClosed = false;
                size_t const tag = position;
                position = SkipTag(text, position + 1, selfClosed);
                if (!selfClosed && ++depth > kMaxXmlNesting)
                    return tag;
            }
            position = text.find('<', position);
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
