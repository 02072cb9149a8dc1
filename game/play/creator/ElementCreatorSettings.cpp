/*
 * Loads the creator's settings from the property files. Declaring the schema clears the mark that
 * says a row was found, reading a file with a row overwrites the settings and sets the mark, and
 * the final check warns if it is still clear. The declaration therefore has to precede the
 * reading, and the check has to follow it.
 */
#include "game/play/creator/ElementCreatorSettings.h"

#include "engine/support/DebugPrint.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/XmlDataReader.h"

namespace kelvo {

namespace {

    char const kTable[] = "element_creator";
    // Same order as the strings that GetRow fills in ReadElementCreatorSettings; keep the two in
    // step.
    char const* const kColumns[] = { "grid_full_percents", "pipeline_full_percents", "chance_boost", "chance_boost_2",
        "must_lose_levels", "lose_chance_boost" };

    // Whether a property file of this load held a settings row.
    bool g_SettingsRead = false;

}

ElementCreatorSettings ElementCreatorSettings::s_Current;

void DeclareElementCreatorSchema(CXmlDataReader& reader)
{
    g_SettingsRead = false;
    reader.DefineTable(kTable);
    for (char const* column : kColumns)
        reader.DefineColumn(kTable, column, "");
}

void ReadElementCreatorSettings(CXmlDataReader& reader, CApplication*)
{
    // A file without a row leaves earlier values and the mark untouched; of several files with
    // one, the last read wins.
    if (reader.GetRowCount(kTable) < 1)
        return;
    ElementCreatorSettings& settings = ElementCreatorSettings::s_Current;
    std::string gridFull;
    std::string pipelineFull;
    std::string boost;
    std::string boost2;
    std::string mustLose;
    std::string loseBoost;
    reader.GetRow(kTable, 0, gridFull, pipelineFull, boost, boost2, mustLose, loseBoost);
    StringToFloat(gridFull, settings.grid_full_percents);
    StringToFloat(pipelineFull, settings.pipeline_full_percents);
    StringToPoint(boost, settings.chance_boost);
    StringToPoint(boost2, settings.chance_boost_2);
    StringToInt(mustLose, settings.must_lose_levels);
    StringToPoint(loseBoost, settings.lose_chance_boost);
    g_SettingsRead = true;
}

void CheckElementCreatorSettings()
{
    if (!g_SettingsRead)
        Engine::DebugPrint(
            "No property file holds the \"element_creator\" table: the element creator's settings stay 0\n");
}

}
