// Reads arbitrary bytes as the layers text of a level row, then builds the
// grids of every layer that has a figure; neither may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/core/data/DataError.h"
#include "game/play/grid/GridContainer.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    kelvo::CCampaign::CLevelInfo level;
    level.m_Layers = kelvo::CCampaign::ParseLayers(text);
    if (level.m_Layers.size() > 8)
        return 0;
    kelvo::CGridContainer grids;
    try {
        grids.Build(level);
        grids.Update(1.0f);
    } catch (kelvo::CDataError const&) {
    }
    return 0;
}
