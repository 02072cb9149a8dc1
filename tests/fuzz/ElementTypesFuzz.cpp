// Reads arbitrary bytes as a property file of element types. Without pictures
// every row that gets past its numbers is refused for its image; a refused row
// must throw the data error and nothing else. The text is also read as a shape.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static kelvo::CXmlDataReader* const reader = [] {
        auto* declared = new kelvo::CXmlDataReader;
        kelvo::DeclareElementTypeSchema(*declared);
        return declared;
    }();
    std::string const text(reinterpret_cast<char const*>(data), size);
    kelvo::ParseElementShape(text);
    try {
        reader->LoadText(text, "fuzz input");
        kelvo::ReadElementTypes(*reader, nullptr);
    } catch (kelvo::CDataError const&) {
    }
    reader->Clear();
    kelvo::g_ElementTypes.clear();
    return 0;
}
