#include <string>

#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/creator/ElementCreator.h"

namespace kelvo {

namespace {

    char const kCreator[] = "creator";
    char const* const kColumns[] = { "level", "last_elem", "repeat_num", "time_left", "skipped_creation",
        "was_85_percent", "was_90_percent", "was_95_percent", "enabled", "force_elems" };

    std::string SourceName()
    {
        return save::g_Reader ? save::g_Reader->GetSourceName() : std::string();
    }

}

int32_t CElementCreator::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return WriteSaveRow();
}

int32_t CElementCreator::WriteSaveRow()
{
    return save::g_Writer->WriteRow(kCreator, m_LevelIndex, m_LastElem, m_RepeatNum, m_TimeLeftToCreate,
        m_SkippedCreation, m_Was85Percent, m_Was90Percent, m_Was95Percent, m_Enabled, m_ForceElems);
}

void CElementCreator::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kCreator))
        throw CDataError(SourceName() + ": the saved creator row " + std::to_string(row) + " is not in the file");
    save::g_Reader->GetRow(kCreator, row, m_LevelIndex, m_LastElem, m_RepeatNum, m_TimeLeftToCreate, m_SkippedCreation,
        m_Was85Percent, m_Was90Percent, m_Was95Percent, m_Enabled, m_ForceElems);
    // A forced type the catalogue lacks could never be built: every creation
    // of the level would fail, so the saved game is refused now.
    if (m_ForceElems != -1 && !GetElementType(m_ForceElems))
        throw CDataError(
            SourceName() + ": the saved creator forces the unknown element type " + std::to_string(m_ForceElems));
    // The level's record holds the tables and the creation values; without one
    // the creator could not go on, so the saved game is refused.
    CCampaign::CLevelInfo* level = CCampaign::GetLevelInfo(m_LevelIndex);
    if (!level)
        throw CDataError(SourceName() + ": the saved creator names the level index " + std::to_string(m_LevelIndex)
            + ", which the campaign does not hold");
    TakeLevel(*level);
}

void CElementCreator::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kCreator, kColumns); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kCreator, kColumns); });
}

}
