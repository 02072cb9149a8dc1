/*
 * Loads numbered texts from an XML file into a map and splices them into other texts that mention
 * their numbers. Load fills m_Texts, FindString is the lookup that GetString,
 * ExpandStringReferences and GetProductName rest on, and misses are handled by those callers.
 * FindString returns pointers into m_Texts, so they hold only until the next successful Load
 * clears the map.
 */
#include "game/core/text/StringTable.h"

#include <limits>
#include <tinyxml.h>

#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/XmlDocument.h"
#include "game/core/text/TextUtilities.h"

namespace kelvo {

namespace {

    char const kStringsFile[] = "properties/strings.xml";
    char const kBuiltInProductName[] = "Floeward 2";

}

CStringTable& CStringTable::Instance()
{
    static CStringTable* const table = new CStringTable(kStringsFile);
    return *table;
}

CStringTable::CStringTable(std::string const& fileName)
    : m_FileName(fileName)
{
    // Texts keep their blanks and line breaks; this setting holds for every
    // document the process parses afterwards.
    TiXmlBase::SetCondenseWhiteSpace(false);
    // The white space setting above has to come before this call, because the parser applies it
    // while reading. A file that failed to load is not watched.
    if (Load(fileName))
        m_Watcher.AddFile(fileName);
}

bool CStringTable::Load(std::string const& fileName)
{
    TiXmlDocument document;
    bool opened = false;
    std::string reason = "it has no root element";
    // RootElement is asked only after a successful load. The preset reason is for a document that
    // parses but is empty.
    TiXmlElement const* root = LoadXmlFile(document, fileName, opened, &reason) ? document.RootElement() : nullptr;
    if (!root) {
        Engine::LogPrint("%s cannot be used (%s); its texts are missing\n", fileName.c_str(), reason.c_str());
        return false;
    }

    // Clearing waits until a root is found, which is what lets a failed load keep the former
    // texts.
    m_Texts.clear();
    for (TiXmlElement const* element = root->FirstChildElement("string"); element;
         element = element->NextSiblingElement("string")) {
        std::string const* id = element->Attribute(std::string("id"));
        TiXmlNode const* content = element->FirstChild();
        if (!id || !content || !content->ToText())
            continue;
        int32_t number = 0;
        StringToInt(*id, number);
        Utf8ToCodePage(m_Texts[number], content->ValueStr());
    }
    return true;
}

std::string CStringTable::GetString(int32_t id) const
{
    if (std::string const* text = FindString(id))
        return *text;
    return Engine::FormatString("String \"$%i\" has not found!", id);
}

std::string const* CStringTable::FindString(int32_t id) const
{
    auto const found = m_Texts.find(id);
    return found == m_Texts.end() ? nullptr : &found->second;
}

std::string CStringTable::ExpandReferences(std::string const& text) const
{
    return ExpandStringReferences(text, *this);
}

std::string ExpandStringReferences(std::string const& text, CStringTable const& table)
{
    std::string expanded;
    expanded.reserve(text.size());
    bool inReference = false;
    int32_t id = 0;
    // Appends the finished reference. The id is not reset here but at the next "$".
    auto const endReference = [&] {
        if (std::string const* referenced = table.FindString(id))
            expanded += *referenced;
        inReference = false;
    };
    for (size_t index = 0; index < text.size(); ++index) {
        char const character = text[index];
        if (inReference) {
            if (character >= '0' && character <= '9') {
                // The sum is made in 64 bits and then capped: 214748364 followed by 9 would be
                // 2147483649 and becomes 2147483647.
                int64_t const next = static_cast<int64_t>(id) * 10 + (character - '0');
                id = static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
                continue;
            }
            // No continue here: the character that ended the reference is still handled below. In
            // "$12$13" the second "$" closes 12 and opens 13.
            endReference();
        }
        if (character != '$') {
            expanded += character;
        } else if (index + 1 < text.size() && text[index + 1] == '$') {
            expanded += '$';
            ++index;
        } else {
            inReference = true;
            id = 0;
        }
    }
    // A reference at the very end, as in "Score $7", meets no closing character in the loop.
    if (inReference)
        endReference();
    return expanded;
}

std::string GetProductName()
{
    std::string const* name = CStringTable::Instance().FindString(kProductNameStringId);
    return name && !name->empty() ? *name : kBuiltInProductName;
}

}
