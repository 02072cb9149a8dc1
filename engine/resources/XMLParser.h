#pragma once

#include "engine/resources/XMLElement.h"

#include <cstdint>
#include <string>
#include <vector>

struct PakFileHandle;

namespace Engine {

// The engine's streaming reader for the small XML dialect of the resource
// manifest and the branch file. It opens one file through the pak layer and
// hands out one element at a time, keeping the path of open elements and the
// line number for error reports. There is no DTD, no CDATA and no numeric
// character references.
//
// A file that starts with a UTF-8 or UTF-16 byte-order mark is decoded; any
// other file is read byte for byte, so its bytes reach the element strings
// unchanged. Tag names and texts keep the low 8 bits of each character;
// attribute names and values that hold a character above 255 become empty.
class XMLParser {
public:
    XMLParser() = default;
    XMLParser(XMLParser const&) = delete;
    XMLParser& operator=(XMLParser const&) = delete;
    virtual ~XMLParser();

    // Opens the file and picks the character reader from its first bytes; false
    // with "Unable to open file <name>" when it cannot be opened.
    bool OpenFile(std::string const& fileName);
    // Fills the element with the next one; false at the end of the input or on
    // an error (HasFailed tells which).
    bool NextElement(XMLElement* element);

    bool HasFailed() const { return m_HasFailed; }
    std::string GetErrorText() const { return m_ErrorText; }
    int GetLineNumber() const { return m_LineNum; }
    std::string GetFileName() const { return m_FileName; }

    // Sets the failed flag; the last error set wins.
    void SetError(std::string const& text);
    // Empty path, line 1, no error, byte-order mark still to be dealt with.
    void ResetState();
    // Inserts the pair or replaces the value of an existing name; true when the
    // name was new.
    bool StoreAttribute(XMLElement* element, std::string const& name, std::string const& value);

    // Replaces &lt; &amp; &gt; &quot; &apos; &nbsp; (a space) and &cr; (a line
    // feed); any other name between an ampersand and a later semicolon gives an
    // ampersand. An ampersand with no semicolon after it stays.
    static std::string DecodeXmlEntities(std::string const& text);
    static std::u16string DecodeXmlEntities(std::u16string const& text);

private:
    enum CharReader { READER_SINGLE_BYTE, READER_UTF8, READER_UTF16 };
    enum ReadResult { READ_CHAR, READ_END, READ_ILLEGAL };

    // The next character from the put-back stack, else from the file; false at
    // the end of the input (after setting "Illegal Character" for a bad sequence).
    bool GetChar(char16_t& character);
    ReadResult ReadSingleByte(char16_t& character);
    ReadResult ReadUTF8(char16_t& character);
    ReadResult ReadUTF16(char16_t& character);
    bool ReadUnit(uint16_t& unit);
    void PutBack(std::string const& text);

    std::string m_FileName;
    std::string m_ErrorText;
    int32_t m_LineNum = 0;
    PakFileHandle* m_File = nullptr;
    bool m_HasFailed = false;
    // The last pushed character comes out first.
    std::vector<char16_t> m_PutBack;
    std::string m_Section;
    CharReader m_CharReader = READER_UTF8;
    bool m_FirstChar = true;
    bool m_ByteSwap = false;
};

}
