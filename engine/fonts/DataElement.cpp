/*
 * Implements the token tree that the description parser builds, copies and measures. Every list
 * owns its children through unique_ptr, so copying and measuring walk the tree recursively, and
 * m_IsList tells the walkers which class to cast to.
 */
#include "engine/fonts/DataElement.h"

#include <algorithm>

namespace Engine {

SingleDataElement::SingleDataElement(std::string value)
    : m_Value(std::move(value))
{
}

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const
{
    return std::make_unique<SingleDataElement>(*this);
}

ListDataElement::ListDataElement()
{
    m_IsList = true;
}

ListDataElement::ListDataElement(ListDataElement const& other)
    : DataElement(other)
{
    for (auto const& value : other.m_Values)
        m_Values.push_back(value->Duplicate());
}

ListDataElement& ListDataElement::operator=(ListDataElement const& other)
{
    if (this == &other)
        return *this;
    // The copies are complete before the old children go, so a source that lives inside this list
    // is still intact while it is read.
    std::vector<std::unique_ptr<DataElement>> values;
    for (auto const& value : other.m_Values)
        values.push_back(value->Duplicate());
    m_Values = std::move(values);
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const
{
    return std::make_unique<ListDataElement>(*this);
}

// An empty list has depth 1, and (a, (b, c)) has depth 2.
int DataElementDepth(DataElement const& element)
{
    if (!element.m_IsList)
        return 0;
    int deepest = 0;
    for (auto const& value : static_cast<ListDataElement const&>(element).m_Values)
        deepest = std::max(deepest, DataElementDepth(*value));
    return deepest + 1;
}

// Lists count as well as tokens: (a, (b, c)) gives 5.
size_t DataElementCount(DataElement const& element)
{
    if (!element.m_IsList)
        return 1;
    size_t count = 1;
    for (auto const& value : static_cast<ListDataElement const&>(element).m_Values)
        count += DataElementCount(*value);
    return count;
}

}
