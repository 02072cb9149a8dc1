/*
 * Loads the fire's settings from a property table into one shared static record and answers price
 * queries from it. DeclareProperties must come first, as it fixes the column order that
 * GetPropertiesRow depends on when LoadProperties walks the rows.
 */
#include "game/campaign/FireSettings.h"

#include "game/core/data/XmlDataReader.h"
#include "game/core/save/SaveObject.h"

namespace kelvo {

namespace {

    char const kTable[] = "fire";
    char const* const kColumns[] = { "image", "image_on", "delay_0", "cost_1", "delay_1", "cost_2", "delay_2", "cost_3",
        "delay_3", "fireplace_image", "fireplace_offset", "fireplace_image_1", "fireplace_image_2", "fireplace_image_3",
        "wood_start_level", "wood_image", "wood_offset", "wood_image_1", "wood_image_2", "wood_image_3", "wood_light" };

}

void CFireSettings::DeclareProperties(CXmlDataReader& reader)
{
    // Declared anew rather than appended to, so that a second declaration
    // cannot make the columns read twice.
    reader.DefineTable(kTable).m_Columns.clear();
    save::DeclareColumns(reader, kTable, kColumns);
}

void CFireSettings::LoadProperties(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kTable);
    for (int32_t row = 0; row < rows; ++row)
        GetPropertiesRow(reader, kTable, row, m_Info);
}

int CFireSettings::GetPropertiesRow(
    CXmlDataReader const& reader, std::string const& table, int32_t row, FireInfoT& info)
{
    // Targets follow the order of kColumns, where cost and delay alternate per level; a change to
    // one list needs the same change in the other.
    return reader.GetRow(table, row, info.image, info.image_on, info.delay_0, info.cost[0], info.delay[0], info.cost[1],
        info.delay[1], info.cost[2], info.delay[2], info.fireplace_image, info.fireplace_offset,
        info.fireplace_images[0], info.fireplace_images[1], info.fireplace_images[2], info.wood_start_level,
        info.wood_image, info.wood_offset, info.wood_images[0], info.wood_images[1], info.wood_images[2],
        info.wood_light);
}

FireInfoT CFireSettings::m_Info;

int32_t GetFireUpgradeCost(int32_t level)
{
    // Level 0 is the starting state and has no price. Levels 1 to 3 map to indexes 0 to 2, so
    // level 2 returns cost[1].
    if (level < 1 || level > 3)
        return 0;
    return CFireSettings::m_Info.cost[static_cast<size_t>(level - 1)];
}

}
