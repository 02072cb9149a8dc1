#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Engine {

// One element delivered by the XML reader: a start or end tag, a run of text or
// a processing instruction (comments are read but never delivered).
struct XMLElement {
    enum Type : int32_t {
        TYPE_NONE = 0,
        TYPE_START = 1,
        TYPE_END = 2,
        TYPE_ELEMENT = 3, // text between tags
        TYPE_INSTRUCTION = 4,
        TYPE_COMMENT = 5,
    };

    int32_t m_Type = TYPE_NONE;
    // The open elements when this one began, outermost first, joined by "/". An
    // end tag's section still ends with the element it closes.
    std::string m_Section;
    // Tag name, instruction target or text; entities decoded.
    std::string m_Value;
    // An instruction's text after its target (starting with the whitespace that
    // ended the target), or a comment's text; not entity-decoded.
    std::string m_Instruction;
    // A start tag's attributes; a name given twice keeps its last value.
    std::map<std::string, std::string> m_Attributes;
};

}
