/*
 * Stores one animal record as a row and reads it back, with the attribute names in the order in
 * which WriteRow and GetRow take the values.
 */
#include "game/player/AnimalInfo.h"

#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"

namespace kelvo {

namespace {

    constexpr char const* kElement = "animal_info";
    constexpr char const* kAttributes[] = { "id", "pos", "state", "direction", "layer", "scale" };

}

int32_t AnimalInfoT::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kElement, m_Id, m_Pos, m_State, m_Direction, m_Layer, m_Scale);
}

// Only the reader's presence is tested here; that an unknown index changes nothing rests on
// GetRow.
void AnimalInfoT::Load(int32_t row)
{
    if (save::g_Reader)
        save::g_Reader->GetRow(kElement, row, m_Id, m_Pos, m_State, m_Direction, m_Layer, m_Scale);
}

void AnimalInfoT::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kElement, kAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kElement, kAttributes); });
}

}
