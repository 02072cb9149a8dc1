// Reads arbitrary bytes as the gameplay spreadsheet and makes its rows creation
// records, then builds a level record from each of them; a refused text must
// throw the data error and nothing else, and no row may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlSpreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static kelvo::CXmlDataReader* const reader = [] {
        auto* declared = new kelvo::CXmlDataReader;
        kelvo::CCampaign::DeclareProperties(*declared);
        declared->LoadText("<data><level location=\"A\" name=\"L\" layers=\"0 0 1\"/></data>", "levels");
        return declared;
    }();
    std::string const text(reinterpret_cast<char const*>(data), size);
    try {
        kelvo::CCampaign::ReadCreationConfigs(kelvo::ReadXmlSpreadsheetText(text, "fuzz input"));
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    kelvo::CCampaign::m_Locations.clear();
    for (kelvo::CCampaign::CCreationConfig const& creation : kelvo::CCampaign::m_CreationConfigs) {
        kelvo::CCampaign::CLocationInfo* location = nullptr;
        kelvo::CCampaign::CLevelInfo record;
        try {
            kelvo::CCampaign::BuildLevelInfo(*reader, 0, creation, location, record);
        } catch (kelvo::CDataError const&) {
        }
    }
    return 0;
}
