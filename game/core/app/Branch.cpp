#include "game/core/app/Branch.h"

#include "engine/resources/XMLParser.h"

namespace kelvo {

CBranch::CBranch(std::string const& fileName)
    : m_FileName(fileName)
{
    Engine::XMLParser parser;
    if (!parser.OpenFile(fileName))
        return;
    Engine::XMLElement element;
    bool inResources = false;
    while (parser.NextElement(&element)) {
        if (inResources) {
            inResources = !(element.m_Type == Engine::XMLElement::TYPE_END && element.m_Value == "Resources");
            continue;
        }
        if (element.m_Type != Engine::XMLElement::TYPE_START)
            continue;
        if (element.m_Value == "Resources")
            inResources = true;
        else
            m_Elements.push_back(element);
    }
}

Engine::XMLElement const* CBranch::FindButton(std::string const& tag) const
{
    for (Engine::XMLElement const& element : m_Elements) {
        if (element.m_Value == tag)
            return &element;
    }
    return nullptr;
}

}
