/*
 * Saves the cursor as one row of the "cursor" table and restores it from there. The element and
 * the picture save themselves first, and the cursor's row holds the row numbers they return.
 * Loading reads that row, lets both load from their numbers and then switches the state.
 */
#include <string>

#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/cursor/Cursor.h"

namespace kelvo {

namespace {

    char const kCursor[] = "cursor";
    // Save and Load pass their values in this order and both schemas take the names from here, so
    // a new column must be added in all three places.
    char const* const kColumns[] = { "state", "element", "pos", "image", "get_by_octopus" };

    // The states a saved cursor may hold; anything else (a damaged save)
    // loads as free rather than as a bonus cursor without a picture.
    int32_t SavedState(int32_t state)
    {
        // The enumeration skips 5, so a saved 5 becomes FREE just like 99 or -1.
        switch (state) {
        case CCursor::FREE:
        case CCursor::ELEMENT_STATE:
        case CCursor::MEDUSA:
        case CCursor::PUFFERFISH:
        case CCursor::OCTOPUS:
        case CCursor::OCTOPUS_ELEMENT: return state;
        default: return CCursor::FREE;
        }
    }

}

int32_t CCursor::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    int32_t const elementRow = m_Element.Save();
    int32_t const imageRow = m_Image.Save();
    return save::g_Writer->WriteRow(kCursor, m_State, elementRow, m_Pos, imageRow, m_GetByOctopus);
}

void CCursor::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kCursor))
        return;
    int32_t state = FREE;
    int32_t elementRow = 0;
    int32_t imageRow = 0;
    int32_t getByOctopus = 0;
    save::g_Reader->GetRow(kCursor, row, state, elementRow, m_Pos, imageRow, getByOctopus);
    m_Element.Load(elementRow);
    m_Image.Load(imageRow);
    m_GetByOctopus = getByOctopus != 0;
    // A plain assignment to m_State would skip the pointer and picture handling that SetState does
    // for a bonus state.
    SetState(SavedState(state));
}

void CCursor::DeclareWriterSchema(CXmlDataWriter& writer)
{
    writer.DefineElement(kCursor);
    for (char const* column : kColumns)
        writer.DefineAttribute(kCursor, column);
}

void CCursor::DeclareReaderSchema(CXmlDataReader& reader)
{
    reader.DefineTable(kCursor);
    for (char const* column : kColumns)
        reader.DefineColumn(kCursor, column, "");
}

void CCursor::RegisterSaveType()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

}
