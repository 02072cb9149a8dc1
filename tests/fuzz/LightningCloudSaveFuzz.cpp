// Reads arbitrary bytes as a saved game and loads its first lightning-cloud
// controller row with the clouds it names, then runs a few updates and saves
// again; none of it may crash, and no more than sixteen clouds come back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/creatures/LightningCloudController.h"
#include "game/play/grid/GridContainer.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const registered = [] {
        kelvo::CLightningCloudController::RegisterSaveType();
        return true;
    }();
    (void)registered;
    kelvo::CGridContainer grids;
    kelvo::CLightningCloudController controller(grids);
    try {
        kelvo::save::g_Reader->LoadText(std::string(reinterpret_cast<char const*>(data), size), "fuzz.sav");
        controller.Load(0);
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    if (controller.m_Clouds.size() > kelvo::CLightningCloudController::kMostSavedClouds)
        std::abort();
    for (int step = 0; step < 3; ++step)
        controller.Update(16.0f, step == 1);
    controller.Save();
    return 0;
}
