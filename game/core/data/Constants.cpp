/*
 * Gathers rows of group, name and value into nested maps and converts the text anew at each
 * lookup. A load enters all its rows before it calls the group readers, so a reader sees its group
 * complete. Lookups and loads share the same maps, and a lookup may add empty entries to them.
 */
#include "game/core/data/Constants.h"

#include <loki/Singleton.h>

#include "engine/support/DebugPrint.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"

namespace kelvo {

namespace {

    char const kTable[] = "constant";

}

CConstants& CConstants::Instance()
{
    return Loki::SingletonHolder<CConstants>::Instance();
}

void CConstants::RegisterGroupReader(std::string const& group, GroupReader reader)
{
    Instance().AddGroupReader(group, std::move(reader));
}

void CConstants::AddGroupReader(std::string const& group, GroupReader reader)
{
    // Registering does not call the reader; it first runs at the next successful Load, so register
    // before loading.
    m_GroupReaders[group] = std::move(reader);
}

bool CConstants::Load(std::string const& path)
{
    CXmlDataReader reader;
    reader.DefineColumn(kTable, "group", "");
    reader.DefineColumn(kTable, "name", "");
    reader.DefineColumn(kTable, "value", "");
    try {
        // Rows are copied into m_Values only after this call returns, which is why a failed load
        // leaves the earlier values intact.
        reader.LoadFile(path);
    } catch (CDataError const& error) {
        Engine::DebugPrint("Constants not loaded: %s\n", error.what());
        return false;
    }
    int32_t const count = reader.GetRowCount(kTable);
    for (int32_t row = 0; row < count; ++row) {
        std::string group;
        std::string name;
        std::string value;
        reader.GetRow(kTable, row, group, name, value);
        // Nothing is cleared between loads: a second file replaces the names it contains and
        // leaves the others as they were.
        m_Values[group][name] = value;
    }
    // Every registered reader runs, even when this file has no row for its group. It then gets the
    // values of earlier loads, or an empty group that the subscript creates here.
    for (auto const& [group, groupReader] : m_GroupReaders)
        groupReader(m_Values[group]);
    return true;
}

void CConstants::GetString(std::string const& group, std::string const& name, std::string& value)
{
    // The subscripts insert what is missing, so this lookup changes the maps and cannot be const.
    value = m_Values[group][name];
}

int32_t CConstants::GetInt(std::string const& group, std::string const& name, int32_t& value)
{
    // The same number goes to the reference and the return value, so callers may use either.
    return StringToInt(m_Values[group][name], value);
}

void CConstants::GetFloat(std::string const& group, std::string const& name, float& value)
{
    StringToFloat(m_Values[group][name], value);
}

float CConstants::GetFloatValue(std::string const& group, std::string const& name)
{
    float value = 0.0f;
    GetFloat(group, name, value);
    return value;
}

Engine::Vector2 CConstants::GetPointValue(std::string const& group, std::string const& name)
{
    std::string text;
    GetString(group, name, text);
    Engine::Vector2 point;
    StringToPoint(text, point);
    return point;
}

}
