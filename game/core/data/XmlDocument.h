#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

namespace kelvo {

// The deepest nesting of elements a text may have. TinyXML reads (and frees) an
// element's children by recursion, so a file nested tens of thousands deep (a
// damaged or hostile save) would run out of stack; such a text is refused before
// TinyXML sees it. The game's own files nest a handful of levels.
constexpr int kMaxXmlNesting = 256;

// Parses XML text with TinyXML. TinyXML steps over a whole UTF-8 sequence at
// once and so reads past the end of a text that ends inside one (a damaged
// file); the text is therefore parsed from a copy with zero bytes after its end,
// where such a step stops. False on a parse error (the document holds it) and
// for a text nested deeper than kMaxXmlNesting.
bool ParseXmlText(TiXmlDocument& document, std::string const& text);

// The bytes with their line ends made line feeds, as TinyXML's own file
// loading makes them.
std::string WithLineFeeds(char const* bytes, size_t size);

// Reads the file (from the folder, names resolved like every plain-file open),
// turns its line ends into line feeds as TinyXML's own file loading does, and
// parses it as above. False when it cannot be read (opened is false then)
// or parsed; reason, when given, then says why (with the line of a parse
// error).
bool LoadXmlFile(TiXmlDocument& document, std::string const& path, bool& opened, std::string* reason = nullptr);

// The same, throwing CDataError "Unable to load XML document into the parser"
// with the source's name (and the line and reason of a parse error) when it
// fails.
void LoadXmlFileOrThrow(TiXmlDocument& document, std::string const& path);
void ParseXmlTextOrThrow(TiXmlDocument& document, std::string const& text, std::string const& sourceName);

}
