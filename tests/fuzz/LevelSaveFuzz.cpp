// Reads arbitrary bytes as a saved game and loads its first level row into a
// level of a two-level campaign (a normal level with a pearl shell and a bonus
// level), then plays a few frames; neither may crash, whatever the rows hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/sprites/Image.h"
#include "game/play/Level.h"
#include "tests/game/play/level/LevelSaveTypes.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const registered = [] {
        kelvo::CImage::RegisterSaveType();
        RegisterLevelSaveTypes();
        kelvo::ElementTypeRecord record;
        record.m_Shapes[0][0] = 1;
        record.m_ElementSize = 1;
        record.m_Positions = 1;
        kelvo::g_ElementTypes.assign(21, record);
        kelvo::CCampaign::CLevelInfo::LayerT layer;
        for (size_t column = 0; column < 6; ++column)
            layer.cells[column][0] = true;
        kelvo::CCampaign::CLevelInfo normal;
        normal.m_Number = 1;
        normal.m_Layers = { layer, layer };
        normal.m_Layers[1].conditions = { { 0, 50 } };
        normal.m_ShellPlace = { 300, 500, 0, 1 };
        normal.m_ShellTime1 = 10;
        normal.m_ShellTime2 = 20;
        normal.m_ShellValues = { 1, 1, 1, 1 };
        kelvo::CCampaign::CLevelInfo bonus = normal;
        bonus.m_Number = 2;
        bonus.m_IsBonus = true;
        bonus.m_Time = 1;
        kelvo::CCampaign::m_Levels = { normal, bonus };
        kelvo::CCampaign::m_CreationConfigs.assign(2, kelvo::CCampaign::CCreationConfig());
        return true;
    }();
    (void)registered;
    kelvo::CLevel level;
    try {
        kelvo::save::g_Reader->LoadText(std::string(reinterpret_cast<char const*>(data), size), "fuzz.sav");
        level.Load(0);
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    level.Start(false);
    for (int frame = 0; frame < 20; ++frame)
        level.Update(100.0f, 100.0f, frame % 5 == 4);
    return 0;
}
