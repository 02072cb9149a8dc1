/*
 * Turns an XML file into a stream of elements, one for each successful NextElement call. OpenFile
 * picks a character reader from the byte-order mark, GetChar draws 16-bit characters from that
 * reader or from the put-back stack, and NextElement assembles them into tags, text and
 * instructions. m_Section carries the path of open elements from call to call: a start tag extends
 * it and the matching end tag shortens it. OpenFile has to succeed first, and a false from
 * NextElement means that the input ran out or that an error was recorded in m_HasFailed and
 * m_ErrorText.
 */
#include "engine/resources/XMLParser.h"

#include "engine/support/StringHelpers.h"
#include "engine/support/pak/PakInterface.h"

#include <cstring>
#include <cwctype>

namespace Engine {

namespace {

    // The C library's whitespace test on a character's low 8 bits: tab, line feed,
    // vertical tab, form feed, carriage return and space.
    bool IsSpaceByte(char16_t character)
    {
        unsigned byte = character & 0xFF;
        return byte == ' ' || (byte >= '\t' && byte <= '\r');
    }

    char LowByte(char16_t character)
    {
        return static_cast<char>(character & 0xFF);
    }

    template <typename String>
    bool EndsWith(String const& text, char const* suffix)
    {
        size_t length = std::char_traits<char>::length(suffix);
        // Without this test the unsigned subtraction below would wrap for a text shorter than the
        // suffix.
        if (text.size() < length)
            return false;
        for (size_t i = 0; i < length; ++i) {
            if (text[text.size() - length + i] != static_cast<typename String::value_type>(suffix[i]))
                return false;
        }
        return true;
    }

    // Decodes in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;"
    // and not "<". An '&' with no semicolon after it is copied as it is.
    template <typename String>
    String DecodeEntities(String const& text)
    {
        using Char = typename String::value_type;
        String result;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == Char('&')) {
                size_t semicolon = text.find(Char(';'), i + 1);
                if (semicolon != String::npos) {
                    String name = text.substr(i + 1, semicolon - i - 1);
                    auto is
                        = [&name](char const* entity) { return name == String(entity, entity + std::strlen(entity)); };
                    // The default also stands for names not in the list, so "&foo;" comes out as a
                    // plain "&".
                    Char replacement = Char('&');
                    if (is("lt"))
                        replacement = Char('<');
                    else if (is("amp"))
                        replacement = Char('&');
                    else if (is("gt"))
                        replacement = Char('>');
                    else if (is("quot"))
                        replacement = Char('"');
                    else if (is("apos"))
                        replacement = Char('\'');
                    else if (is("nbsp"))
                        replacement = Char(' ');
                    else if (is("cr"))
                        replacement = Char('\n');
                    result += replacement;
                    // Leaves the index on the semicolon; the loop's increment then steps past the
                    // whole entity.
                    i = semicolon;
                    continue;
                }
            }
            result += text[i];
        }
        return result;
    }

}

XMLParser::~XMLParser()
{
    if (m_File)
        PakFileClose(m_File);
}

bool XMLParser::OpenFile(std::string const& fileName)
{
    m_File = PakFileOpen(fileName.c_str(), "r");
    if (!m_File) {
        m_LineNum = 0;
        SetError("Unable to open file " + fileName);
        return false;
    }
    PakFileSeek(m_File, 0, SEEK_END);
    long size = PakFileTell(m_File);
    PakFileSeek(m_File, 0, SEEK_SET);

    // The first bytes choose the reader; reading then starts again at the first
    // byte, and the reader consumes the byte-order mark itself.
    m_CharReader = READER_SINGLE_BYTE;
    unsigned char mark[3] = {};
    // The size tests keep files too short for a mark from being probed; an empty or one-byte file
    // stays with the single-byte reader. The bytes FF FE or FE FF select UTF-16, and EF BB BF
    // selects UTF-8.
    if (size >= 2 && PakFileRead(mark, 1, 2, m_File) == 2) {
        if ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF))
            m_CharReader = READER_UTF16;
    }
    PakFileSeek(m_File, 0, SEEK_SET);
    if (m_CharReader == READER_SINGLE_BYTE && size >= 3 && PakFileRead(mark, 1, 3, m_File) == 3) {
        if (mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
            m_CharReader = READER_UTF8;
    }
    PakFileSeek(m_File, 0, SEEK_SET);

    m_FileName = fileName;
    ResetState();
    return true;
}

void XMLParser::SetError(std::string const& text)
{
    m_HasFailed = true;
    m_ErrorText = text;
}

// Runs after the probing in OpenFile, so m_FirstChar is set when the chosen reader makes its first
// read and the byte-order mark can be recognised there. m_ByteSwap starts as low byte first until
// a mark says otherwise.
void XMLParser::ResetState()
{
    m_Section.clear();
    m_LineNum = 1;
    m_HasFailed = false;
    m_ErrorText.clear();
    m_FirstChar = true;
    m_ByteSwap = false;
}

bool XMLParser::StoreAttribute(XMLElement* element, std::string const& name, std::string const& value)
{
    // Overwriting matters beyond repeated names: NextElement stores an attribute a second time
    // after taking a closing '/' off its value.
    auto [it, inserted] = element->m_Attributes.insert_or_assign(name, value);
    return inserted;
}

std::string XMLParser::DecodeXmlEntities(std::string const& text)
{
    return DecodeEntities(text);
}

std::u16string XMLParser::DecodeXmlEntities(std::u16string const& text)
{
    return DecodeEntities(text);
}

XMLParser::ReadResult XMLParser::ReadSingleByte(char16_t& character)
{
    // Being unsigned, bytes from 0x80 up become characters 0x80 to 0xFF instead of sign-extended
    // values.
    unsigned char byte = 0;
    if (!m_File || PakFileRead(&byte, 1, 1, m_File) != 1)
        return READ_END;
    character = byte;
    return READ_CHAR;
}

// Decodes one character from its lead byte and the continuation bytes after it. For E2 82 AC the
// lead leaves 0x02, the next byte makes it 0x82 and the last one 0x20AC. The outer loop repeats
// just to step over a byte-order mark.
XMLParser::ReadResult XMLParser::ReadUTF8(char16_t& character)
{
    for (;;) {
        unsigned char lead = 0;
        if (!m_File || PakFileRead(&lead, 1, 1, m_File) != 1)
            return READ_END;
        uint32_t value = lead;
        if (lead >= 0x80) {
            int length = 0;
            // A byte of the form 10xxxxxx can only continue a character, so it is illegal as a
            // lead.
            if ((lead & 0xC0) == 0x80)
                return READ_ILLEGAL;
            else if ((lead & 0xE0) == 0xC0)
                length = 2, value = lead & 0x1F;
            else if ((lead & 0xF0) == 0xE0)
                length = 3, value = lead & 0x0F;
            else if ((lead & 0xF8) == 0xF0)
                length = 4, value = lead & 0x07;
            else if ((lead & 0xFC) == 0xF8)
                length = 5, value = lead & 0x03;
            else
                return READ_ILLEGAL;
            unsigned char second = 0;
            for (int i = 1; i < length; ++i) {
                unsigned char next = 0;
                // A sequence cut short by the end of the file counts as illegal, not as a normal
                // end.
                if (PakFileRead(&next, 1, 1, m_File) != 1 || (next & 0xC0) != 0x80)
                    return READ_ILLEGAL;
                if (i == 1)
                    second = next;
                value = (value << 6) | (next & 0x3F);
            }
            // Refuses characters written with more bytes than they need. The second byte decides
            // for the longer forms: E0 followed by a byte below A0 would give a value under 0x800,
            // which fits in two bytes.
            bool overlong = (length == 2 && lead <= 0xC1) || (length == 3 && lead == 0xE0 && second < 0xA0)
                || (length == 4 && lead == 0xF0 && second < 0x90) || (length == 5 && lead == 0xF8 && second < 0x88);
            if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
                return READ_ILLEGAL;
        }
        character = static_cast<char16_t>(value & 0xFFFF);
        // Just the first character is tested, so a 0xFEFF later in the file is delivered like any
        // other.
        if (m_FirstChar) {
            m_FirstChar = false;
            if (character == 0xFEFF)
                continue; // the byte-order mark
        }
        return READ_CHAR;
    }
}

// Reads both bytes as one item, so a single byte left at the end of the file counts as the end.
bool XMLParser::ReadUnit(uint16_t& unit)
{
    unsigned char bytes[2] = {};
    if (!m_File || PakFileRead(bytes, 2, 1, m_File) != 1)
        return false;
    unit = m_ByteSwap ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1])
                      : static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

XMLParser::ReadResult XMLParser::ReadUTF16(char16_t& character)
{
    uint16_t unit = 0;
    if (!ReadUnit(unit))
        return READ_END;
    if (m_FirstChar) {
        m_FirstChar = false;
        // This first unit is read low byte first. A file starting FE FF therefore shows up as
        // 0xFFFE, which reveals the opposite order and turns swapping on for the units that
        // follow.
        if (unit == 0xFEFF || unit == 0xFFFE) {
            m_ByteSwap = unit == 0xFFFE;
            if (!ReadUnit(unit))
                return READ_END;
        }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        uint16_t low = 0;
        if (!ReadUnit(low) || low < 0xDC00 || low > 0xDFFF)
            return READ_END;
        // A character beyond the 16-bit range is delivered as its low 16 bits,
        // as the UTF-8 reader does.
        uint32_t value = 0x10000 + ((static_cast<uint32_t>(unit & 0x3FF) << 10) | (low & 0x3FF));
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, delivered as 0xF600.
        unit = static_cast<uint16_t>(value & 0xFFFF);
    }
    character = unit;
    return READ_CHAR;
}

// Put-back characters come before new input. False is returned for the end of the input and for an
// illegal character alike, but here just the latter records an error.
bool XMLParser::GetChar(char16_t& character)
{
    if (!m_PutBack.empty()) {
        character = m_PutBack.back();
        m_PutBack.pop_back();
    } else {
        ReadResult result = READ_END;
        switch (m_CharReader) {
        case READER_SINGLE_BYTE: result = ReadSingleByte(character); break;
        case READER_UTF8: result = ReadUTF8(character); break;
        case READER_UTF16: result = ReadUTF16(character); break;
        }
        if (result == READ_ILLEGAL)
            SetError("Illegal Character");
        if (result != READ_CHAR)
            return false;
    }
    // Put-back characters are counted too, so a line feed that was already read must not be put
    // back or its line would count twice.
    if (character == '\n')
        ++m_LineNum;
    return true;
}

void XMLParser::PutBack(std::string const& text)
{
    // The stack is read from its end, so the text goes on backwards: for "</a>" the '>' is pushed
    // first and the '<' last, and GetChar returns '<' first.
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        m_PutBack.push_back(static_cast<unsigned char>(*it));
}

// Reads characters until one element is complete. The element's type is the main state: it starts
// as none, becomes text or a start tag with the first significant character, and a start tag may
// still turn into an end tag, instruction or comment. Comments go round the outer loop again with
// a cleared element. After an error the element may be partly filled.
bool XMLParser::NextElement(XMLElement* element)
{
    for (;;) {
        element->m_Type = XMLElement::TYPE_NONE;
        element->m_Section = m_Section;
        element->m_Value.clear();
        element->m_Instruction.clear();
        element->m_Attributes.clear();

        bool inQuote = false;
        bool endQuoteSeen = false;
        // Whitespace is not stored when met but remembered here, and takes effect with the next
        // character. Text " one  two " thus becomes "one two", and the blanks between two tags
        // produce no element.
        bool pendingSpace = false;
        bool inAttributes = false;
        bool inAttributeValue = false;
        std::u16string attributeName;
        std::u16string attributeValue;
        std::u16string lastCommittedName;

        auto commitAttribute = [&]() {
            StoreAttribute(element, WideToNarrow(DecodeXmlEntities(attributeName)),
                WideToNarrow(DecodeXmlEntities(attributeValue)));
        };

        // Adds one character to the element being read (outside quotes, or any
        // character inside them).
        auto process = [&](char16_t character) {
            if (element->m_Type == XMLElement::TYPE_NONE)
                element->m_Type = XMLElement::TYPE_ELEMENT;
            if (element->m_Type == XMLElement::TYPE_START) {
                // The first space ends the tag name. Later ones end an attribute once it is
                // complete, while the spaces in a = "1" leave it open: the '=' still belongs to
                // the name, and the value is still empty with no closing quote seen.
                if (pendingSpace) {
                    if (!inAttributes) {
                        inAttributes = true;
                        inAttributeValue = false;
                    } else if (!inAttributeValue && !attributeName.empty() && character != '=') {
                        // A name without a value.
                        commitAttribute();
                        attributeName.clear();
                        attributeValue.clear();
                        lastCommittedName.clear();
                    } else if (inAttributeValue && (!attributeValue.empty() || endQuoteSeen)) {
                        commitAttribute();
                        attributeName.clear();
                        attributeValue.clear();
                        lastCommittedName.clear();
                        inAttributeValue = false;
                    }
                }
                if (!inAttributes) {
                    element->m_Value += LowByte(character);
                } else if (character == '=') {
                    inAttributeValue = true;
                    endQuoteSeen = false;
                } else if (inAttributeValue) {
                    attributeValue += character;
                } else {
                    attributeName += character;
                }
            } else {
                if (pendingSpace)
                    element->m_Value += ' ';
                element->m_Value += LowByte(character);
            }
            pendingSpace = false;
        };

        bool finished = false;
        while (!finished) {
            char16_t character = 0;
            if (!GetChar(character)) {
                // Running out between elements is the normal end. Text after the last tag counts
                // as an unfinished element, so it ends in an error.
                if (element->m_Type != XMLElement::TYPE_NONE)
                    SetError("Unexpected End of File");
                return false;
            }

            int32_t type = element->m_Type;
            // Comments and instructions are handled ahead of quotes and angle brackets, which have
            // no special meaning inside them.
            if (type == XMLElement::TYPE_COMMENT) {
                element->m_Instruction += LowByte(character);
                if (character == '>' && EndsWith(element->m_Instruction, "-->")) {
                    element->m_Instruction.resize(element->m_Instruction.size() - 3);
                    finished = true;
                }
                continue;
            }
            if (type == XMLElement::TYPE_INSTRUCTION) {
                // The target fills until the first whitespace, and from then on m_Instruction is
                // no longer empty and takes the rest. For <?xml version="1.0"?> the value is "xml"
                // and the instruction is ' version="1.0"'. The closing "?>" is cut from whichever
                // string was being filled.
                std::string& target = element->m_Instruction.empty() && !std::iswspace(character)
                    ? element->m_Value
                    : element->m_Instruction;
                target += LowByte(character);
                if (character == '>' && EndsWith(target, "?>")) {
                    target.resize(target.size() - 2);
                    finished = true;
                }
                continue;
            }

            if (character == '"') {
                if (inQuote)
                    endQuoteSeen = true;
                inQuote = !inQuote;
                // Inside a tag the quote just delimits and is dropped; in text it is part of the
                // content.
                if (type == XMLElement::TYPE_NONE || type == XMLElement::TYPE_ELEMENT)
                    process(character);
                continue;
            }
            // Quoted characters skip the markup tests below, so a '>' in an attribute value does
            // not close the tag and spaces there are kept.
            if (inQuote) {
                process(character);
                continue;
            }

            if (character == '<') {
                if (type == XMLElement::TYPE_ELEMENT) {
                    // The '<' ends the text but belongs to the next tag, so the next call has to
                    // read it again.
                    m_PutBack.push_back(character);
                    finished = true;
                } else if (type == XMLElement::TYPE_NONE) {
                    element->m_Type = XMLElement::TYPE_START;
                } else {
                    SetError("Unexpected '<'");
                    return false;
                }
            } else if (character == '>') {
                if (type == XMLElement::TYPE_START) {
                    bool isEmpty = false;
                    // An empty-element tag shows its slash in one of three places. In <a b="1" />
                    // it stands alone as an attribute name, in <a b="1"/> it was added to the last
                    // value, and in <a/> it ended up on the tag name.
                    if (attributeName == u"/") {
                        isEmpty = true;
                    } else {
                        if (!attributeName.empty()) {
                            commitAttribute();
                            lastCommittedName = attributeName;
                            attributeName.clear();
                            attributeValue.clear();
                        }
                        if (!lastCommittedName.empty()) {
                            std::string name = WideToNarrow(DecodeXmlEntities(lastCommittedName));
                            // For <a b="1"/> the value was stored as "1/"; the slash is taken off
                            // and "1" replaces it.
                            std::string value = element->m_Attributes[name];
                            if (!value.empty() && value.back() == '/') {
                                value.pop_back();
                                StoreAttribute(element, name, DecodeXmlEntities(value));
                                isEmpty = true;
                            }
                        } else if (!element->m_Value.empty() && element->m_Value.back() == '/') {
                            element->m_Value.pop_back();
                            isEmpty = true;
                        }
                    }
                    // An empty-element tag: the next call delivers its end tag.
                    if (isEmpty)
                        PutBack("</" + element->m_Value + ">");
                    if (!m_Section.empty())
                        m_Section += '/';
                    // The delivered element got its section before this, so a start tag's section
                    // does not include its own name.
                    m_Section += element->m_Value;
                    finished = true;
                } else if (type == XMLElement::TYPE_END) {
                    if (m_Section.empty()) {
                        SetError("Unexpected End");
                        return false;
                    }
                    size_t slash = m_Section.rfind('/');
                    // With "A/B" open, </B> matches the part after the last slash and leaves "A";
                    // </A> then leaves an empty section. Names are compared before entity
                    // decoding, which is also how the section stores them.
                    std::string innermost = slash == std::string::npos ? m_Section : m_Section.substr(slash + 1);
                    if (innermost != element->m_Value) {
                        SetError("End '" + element->m_Value + "' Doesn't Match Start '" + innermost + "'");
                        return false;
                    }
                    m_Section.resize(slash == std::string::npos ? 0 : slash);
                    finished = true;
                } else {
                    SetError("Unexpected '>'");
                    return false;
                }
            } else if (character == '/' && type == XMLElement::TYPE_START && element->m_Value.empty()) {
                // Only directly after '<', while the name is still empty, do '/' and '?' change
                // the type; later they are ordinary characters of the tag.
                element->m_Type = XMLElement::TYPE_END;
            } else if (character == '?' && type == XMLElement::TYPE_START && element->m_Value.empty()) {
                element->m_Type = XMLElement::TYPE_INSTRUCTION;
            } else if (IsSpaceByte(character)) {
                // Whitespace before the first character of a name or text is dropped here.
                if (!element->m_Value.empty())
                    pendingSpace = true;
                if (type == XMLElement::TYPE_START && element->m_Value == "!--")
                    element->m_Type = XMLElement::TYPE_COMMENT;
            } else if (character < 0x21) {
                SetError("Illegal Character");
                return false;
            } else {
                process(character);
            }
        }

        // Attributes were decoded when they were stored and are not touched here; the instruction
        // text stays as read.
        element->m_Value = DecodeXmlEntities(element->m_Value);
        if (element->m_Type != XMLElement::TYPE_COMMENT)
            return true;
    }
}

}
