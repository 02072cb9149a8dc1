#include "game/core/data/XmlDocument.h"

#include <tinyxml.h>

#include "engine/support/StringHelpers.h"
#include "game/core/data/DataError.h"
#include "platform/MappedFile.h"

namespace kelvo {

namespace {

    // More than the longest step TinyXML takes over a UTF-8 sequence.
    constexpr size_t kEndPadding = 8;

    char const kParseError[] = "Unable to load XML document into the parser";

    [[noreturn]] void ThrowParseError(TiXmlDocument const& document, std::string const& sourceName)
    {
        if (document.ErrorRow() > 0)
            throw CDataError(Engine::FormatString(
                "%s (%s, line %d: %s)", kParseError, sourceName.c_str(), document.ErrorRow(), document.ErrorDesc()));
        throw CDataError(Engine::FormatString("%s (%s: %s)", kParseError, sourceName.c_str(), document.ErrorDesc()));
    }

}

bool ParseXmlText(TiXmlDocument& document, std::string const& text)
{
    std::string padded;
    padded.reserve(text.size() + kEndPadding);
    padded = text;
    padded.append(kEndPadding, '\0');
    document.Parse(padded.c_str());
    return !document.Error();
}

bool LoadXmlFile(TiXmlDocument& document, std::string const& path, bool& opened)
{
    plat::MappedFile file;
    opened = file.Open(path);
    if (!opened)
        return false;
    // Line ends become line feeds, as TinyXML's own file loading makes them.
    char const* const bytes = reinterpret_cast<char const*>(file.GetData());
    std::string text;
    text.reserve(file.GetSize());
    for (size_t index = 0; index < file.GetSize(); ++index) {
        if (bytes[index] != '\r')
            text += bytes[index];
        else if (index + 1 == file.GetSize() || bytes[index + 1] != '\n')
            text += '\n';
    }
    return ParseXmlText(document, text);
}

void LoadXmlFileOrThrow(TiXmlDocument& document, std::string const& path)
{
    bool opened = false;
    if (LoadXmlFile(document, path, opened))
        return;
    if (!opened)
        throw CDataError(Engine::FormatString("%s (%s: the file cannot be opened)", kParseError, path.c_str()));
    ThrowParseError(document, path);
}

void ParseXmlTextOrThrow(TiXmlDocument& document, std::string const& text, std::string const& sourceName)
{
    if (!ParseXmlText(document, text))
        ThrowParseError(document, sourceName);
}

}
