// Reads arbitrary bytes as the info panel's layout tables, and as the text of
// its level counter: the layout reader takes any row, and a counter text is
// only used as a format when it takes exactly two integers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/text/TextUtilities.h"
#include "game/screens/InfoPanel.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static kelvo::CXmlDataReader* const reader = [] {
        auto* declared = new kelvo::CXmlDataReader;
        kelvo::DeclareInfoPanelSchema(*declared);
        return declared;
    }();
    std::string const text(reinterpret_cast<char const*>(data), size);
    if (kelvo::FormatConversionsAre(text, "ii"))
        kelvo::FormatMessageText(text.c_str(), 1, 2);
    try {
        reader->LoadText(text, "fuzz input");
        kelvo::ReadInfoPanel(*reader, nullptr);
    } catch (kelvo::CDataError const&) {
    }
    reader->Clear();
    return 0;
}
