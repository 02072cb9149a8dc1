/*
 * Writes the stream to the open save writer and builds it again from the loaded reader. Saving
 * works from the inside out: a piece stores its own row, the record around it keeps that row's
 * number, and the stream's row keeps the lists of numbers. Loading follows the numbers back down,
 * then gives the records their slots. Values are matched to columns by position, so the column
 * lists and the WriteRow and GetRow calls have to keep one order.
 */
#include <string>
#include <vector>

#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "game/play/stream/Pipeline.h"

// The stream's saved rows: one "pipeline" row, one "pipeline_element" row per
// stream record and one "bonus_pipeline_element" row per falling bonus piece;
// the pieces are their own "element" rows, named by row number. The slots are
// not saved: loading rebuilds them from the records.

namespace kelvo {

namespace {

    char const kPipeline[] = "pipeline";
    char const* const kPipelineColumns[] = { "elements", "bonus_elements", "is_full", "is_nearly_full", "free_space",
        "level_begin", "falling_bonus_elements" };
    char const kRecord[] = "pipeline_element";
    char const* const kRecordColumns[] = { "element", "vel", "acc", "in_water", "space_pos", "target_x", "inserted" };
    char const kBonusRecord[] = "bonus_pipeline_element";
    char const* const kBonusRecordColumns[] = { "element", "vel", "acc", "in_water" };

    bool WriterOpen()
    {
        return save::g_Writer && save::g_Writer->IsOpen();
    }

    // Covers both a missing reader and a number outside the table, so each Load below can return
    // before it changes a field from a bad row.
    bool HasRow(char const* table, int32_t row)
    {
        return save::g_Reader && save::g_Reader->IsLoaded() && row >= 0 && row < save::g_Reader->GetRowCount(table);
    }

}

int32_t CPipeline::CPipelineElement::Save()
{
    if (!WriterOpen())
        return 0;
    int32_t const element = m_Element.Save();
    return save::g_Writer->WriteRow(kRecord, element, m_Vel, m_Acc, m_InWater, m_SpacePos, m_TargetX, m_Inserted);
}

// The owner is not part of the row; it stays the one given to the constructor. A number without a
// row leaves the record as it was constructed.
void CPipeline::CPipelineElement::Load(int32_t row)
{
    if (!HasRow(kRecord, row))
        return;
    int32_t element = 0;
    save::g_Reader->GetRow(kRecord, row, element, m_Vel, m_Acc, m_InWater, m_SpacePos, m_TargetX, m_Inserted);
    // These values drive the motion in Update. A target that is not a number would fail both
    // comparisons there, and the piece would slide left without end.
    save::RefuseNonFinite({ m_Vel, m_Acc, m_TargetX }, std::string(kRecord) + " " + std::to_string(row));
    m_Element.Load(element);
}

// A falling bonus piece has no slot and no slide target, so its row stops after the first four
// columns of a stream record.
int32_t CPipeline::CBonusPipelineElement::Save()
{
    if (!WriterOpen())
        return 0;
    int32_t const element = m_Element.Save();
    return save::g_Writer->WriteRow(kBonusRecord, element, m_Vel, m_Acc, m_InWater);
}

void CPipeline::CBonusPipelineElement::Load(int32_t row)
{
    if (!HasRow(kBonusRecord, row))
        return;
    int32_t element = 0;
    save::g_Reader->GetRow(kBonusRecord, row, element, m_Vel, m_Acc, m_InWater);
    save::RefuseNonFinite({ m_Vel, m_Acc }, std::string(kBonusRecord) + " " + std::to_string(row));
    m_Element.Load(element);
}

int32_t CPipeline::Save()
{
    if (!WriterOpen())
        return 0;
    // Each referenced row is written before the row that names it.
    std::vector<int32_t> records;
    for (auto const& record : m_Elements)
        records.push_back(record->Save());
    // These pieces have no record around them, so the list holds the numbers of "element" rows
    // directly.
    std::vector<int32_t> bonusElements;
    for (CElement& element : m_BonusElements)
        bonusElements.push_back(element.Save());
    std::vector<int32_t> falling;
    for (auto const& record : m_FallingBonusElements)
        falling.push_back(record->Save());
    return save::g_Writer->WriteRow(
        kPipeline, records, bonusElements, m_IsFull, m_IsNearlyFull, m_FreeSpace, m_LevelBegin, falling);
}

// Clearing comes before the row check: a bad row number gives a cleared stream, not the old one.
// The slot test further down also needs the old records gone.
void CPipeline::Load(int32_t row)
{
    Clear();
    if (!HasRow(kPipeline, row))
        return;
    std::string records;
    std::string bonusElements;
    std::string falling;
    save::g_Reader->GetRow(
        kPipeline, row, records, bonusElements, m_IsFull, m_IsNearlyFull, m_FreeSpace, m_LevelBegin, falling);

    std::vector<int32_t> rows;
    save::ReadIntListField(records, rows);
    for (int32_t number : rows) {
        // The record starts with the empty piece and is filled by its own Load. It joins the list
        // even when its number names no row.
        m_Elements.push_back(
            std::make_unique<CPipelineElement>(this, CElement(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, -1, 0.0f));
        m_Elements.back()->Load(number);
    }
    save::ReadIntListField(bonusElements, rows);
    for (int32_t number : rows) {
        CElement element(0, 0, 0);
        element.Load(number);
        m_BonusElements.push_back(element);
    }
    save::ReadIntListField(falling, rows);
    for (int32_t number : rows) {
        m_FallingBonusElements.push_back(std::make_unique<CBonusPipelineElement>(this, CElement(0, 0, 0), 0.0f, 0.0f));
        m_FallingBonusElements.back()->Load(number);
    }

    // The slots come from the records. A record whose place lies outside the
    // row or is already taken (a damaged or edited save) waits for room like a
    // piece that found none, so no two records ever share a slot.
    for (auto const& record : m_Elements) {
        int32_t const position = record->m_SpacePos;
        int32_t const size = record->m_Element.get_element_size();
        // A piece of size 2 fits no further right than kSlotCount - 2. This range test also stops
        // the loop below before it can read outside m_Slots.
        bool fits = position >= 0 && position + size <= kSlotCount;
        for (int32_t i = position; fits && i < position + size; ++i)
            fits = m_Slots[i].m_Free;
        if (fits)
            OccupySlots(*record, position);
        else
            record->m_SpacePos = -1;
    }
    // Waiting records are handled only after every saved place has been taken, so they cannot get
    // a slot that a later record in the list still claims.
    AssignWaitingElements();
    UpdateFreeSpace();
}

// Uses the same three lists as the reader's schema, so a new column is declared to both by one
// change.
void CPipeline::DeclareWriterSchema(CXmlDataWriter& writer)
{
    save::DeclareColumns(writer, kPipeline, kPipelineColumns);
    save::DeclareColumns(writer, kRecord, kRecordColumns);
    save::DeclareColumns(writer, kBonusRecord, kBonusRecordColumns);
}

void CPipeline::DeclareReaderSchema(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kPipeline, kPipelineColumns);
    save::DeclareColumns(reader, kRecord, kRecordColumns);
    save::DeclareColumns(reader, kBonusRecord, kBonusRecordColumns);
}

void CPipeline::RegisterSaveTypes()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

}
