#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A node of a parsed font description: a single token or a list of nodes.
class DataElement {
public:
    DataElement() = default;
    virtual ~DataElement() = default;

    // A deep copy.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool m_IsList = false;

protected:
    DataElement(DataElement const&) = default;
    DataElement& operator=(DataElement const&) = default;
};

// A token exactly as written, quotes included until something unquotes it.
class SingleDataElement : public DataElement {
public:
    SingleDataElement() = default;
    explicit SingleDataElement(std::string value);
    SingleDataElement(SingleDataElement const& other) = default;

    std::unique_ptr<DataElement> Duplicate() const override;

    std::string m_Value;
};

// An ordered list of owned elements; copies are deep.
class ListDataElement : public DataElement {
public:
    ListDataElement();
    ListDataElement(ListDataElement const& other);
    ListDataElement& operator=(ListDataElement const& other);

    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> m_Values;
};

// The number of nested lists in the element (0 for a single element) and the
// number of elements it holds, itself included. The description reader bounds
// both so that no description can nest or copy lists without limit.
int DataElementDepth(DataElement const& element);
size_t DataElementCount(DataElement const& element);

}
