// Reads arbitrary bytes as a saved game and loads its first creator row into a
// creator of a one-level campaign, then lets it create for a while; neither may
// crash, whatever the row holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/grid/GridContainer.h"
#include "game/play/stream/Pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const registered = [] {
        kelvo::CElementCreator::RegisterSaveType();
        kelvo::ElementTypeRecord record;
        record.m_Shapes[0][0] = 1;
        record.m_ElementSize = 2;
        kelvo::g_ElementTypes.assign(20, record);
        kelvo::CCampaign::CLevelInfo level;
        level.m_Number = 1;
        level.m_Chances.m_Ranges = { { 3, 0, 9 }, { 4, 10, 19 } };
        level.m_Chances.m_Total = 20;
        level.m_Chances.m_WaterWeight = 5;
        level.m_CreateInterval = 100.0f;
        kelvo::CCampaign::m_Levels.assign(1, level);
        kelvo::CCampaign::m_CreationConfigs.assign(1, kelvo::CCampaign::CCreationConfig());
        return true;
    }();
    (void)registered;
    kelvo::CPipeline pipeline(nullptr, nullptr);
    kelvo::CGridContainer grids;
    kelvo::CElementCreator creator(&pipeline, &grids);
    try {
        kelvo::save::g_Reader->LoadText(std::string(reinterpret_cast<char const*>(data), size), "fuzz.sav");
        creator.Load(0);
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    for (int update = 0; update < 30; ++update)
        creator.Update(16.0f);
    return 0;
}
