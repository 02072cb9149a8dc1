/*
 * Turns a parsed XML document into flat rows of text that GetRow and FindRow address by table name
 * and row number. Tables and columns must be declared before a load, because Fill takes over just
 * what the schema holds at that moment. Both loads drop the old rows, parse into a local document
 * and pass it to Fill, which appends texts to m_Cells, row boundaries to m_RowStart and each
 * table's range to m_TableIndex. Lookups go from slot to row range to cell range.
 */
#include "game/core/data/XmlDataReader.h"

#include <tinyxml.h>

#include "game/core/data/DataError.h"
#include "game/core/data/ScrambleText.h"
#include "game/core/data/XmlDocument.h"

namespace kelvo {

CXmlDataReader::Table& CXmlDataReader::DefineTable(std::string const& table)
{
    auto const [found, created] = m_Schema.try_emplace(table);
    if (created) {
        found->second.m_Name = table;
        // The new entry already counts in the size, so the third table gets slot 2. m_TableIndex
        // grows with it, so a table declared after a load reports zero rows.
        found->second.m_Slot = m_Schema.size() - 1;
        m_TableIndex.emplace_back(0, 0);
    }
    return found->second;
}

void CXmlDataReader::DefineColumn(std::string const& table, std::string const& column, std::string const& defaultText)
{
    // The order of these calls is the order of a row's cells, and so of the values given to
    // GetRow. Rows already loaded keep their old width.
    DefineTable(table).m_Columns.push_back({ column, defaultText });
}

void CXmlDataReader::LoadFile(std::string const& path)
{
    // Clearing comes before parsing, so a failed load leaves no rows instead of the earlier ones.
    if (m_Loaded)
        Clear();
    TiXmlDocument document;
    LoadXmlFileOrThrow(document, path);
    Fill(document, path);
}

void CXmlDataReader::LoadText(std::string const& text, std::string const& sourceName)
{
    if (m_Loaded)
        Clear();
    TiXmlDocument document;
    ParseXmlTextOrThrow(document, text, sourceName);
    Fill(document, sourceName);
}

bool CXmlDataReader::Clear()
{
    m_Cells.clear();
    // The single 0 is where the first row will begin; FindRow relies on one entry more than there
    // are rows.
    m_RowStart.assign(1, 0);
    m_TableIndex.assign(m_TableIndex.size(), { 0, 0 });
    m_Loaded = false;
    return true;
}

int32_t CXmlDataReader::GetRowCount(std::string const& table) const
{
    if (!m_Loaded)
        return 0;
    auto const found = m_Schema.find(table);
    return found == m_Schema.end() ? 0 : m_TableIndex[found->second.m_Slot].second;
}

std::string const* CXmlDataReader::FindRow(std::string const& table, int32_t row, size_t& count) const
{
    count = 0;
    if (!m_Loaded || row < 0)
        return nullptr;
    auto const found = m_Schema.find(table);
    if (found == m_Schema.end())
        return nullptr;
    auto const [first, rowCount] = m_TableIndex[found->second.m_Slot];
    if (row >= rowCount)
        return nullptr;
    // With first 3 and row 1 the index is 4; if m_RowStart[4] is 10 and m_RowStart[5] is 14, the
    // row has 4 cells from cell 10 on. The pointer holds until the rows are cleared or loaded
    // anew.
    size_t const index = static_cast<size_t>(first + row);
    count = m_RowStart[index + 1] - m_RowStart[index];
    return m_Cells.data() + m_RowStart[index];
}

void CXmlDataReader::Fill(TiXmlDocument& document, std::string const& sourceName)
{
    TiXmlElement* data = document.FirstChildElement("data");
    if (!data)
        throw CDataError("Unable to locate 'data' XML node (" + sourceName + ")");
    m_SourceName = sourceName;
    bool const scrambled = data->FirstChildElement("crypted") != nullptr;

    // One pass sorts the row elements by table; the tables are then filled in
    // ascending order of their names, each with its rows in document order.
    std::vector<std::vector<TiXmlElement*>> elements(m_Schema.size());
    for (TiXmlElement* element = data->FirstChildElement(); element; element = element->NextSiblingElement()) {
        auto const found = m_Schema.find(element->ValueStr());
        if (found != m_Schema.end())
            elements[found->second.m_Slot].push_back(element);
    }

    size_t cells = m_Cells.size();
    for (auto const& [name, table] : m_Schema)
        cells += elements[table.m_Slot].size() * table.m_Columns.size();
    m_Cells.reserve(cells);
    for (auto const& [name, table] : m_Schema) {
        std::vector<TiXmlElement*> const& rows = elements[table.m_Slot];
        // The entry for the end is not a row: after 3 rows m_RowStart has 4 entries, and this
        // table begins at row 3.
        int32_t const first = static_cast<int32_t>(m_RowStart.size() - 1);
        // A column declared twice reads its text twice: that text is copied.
        std::vector<bool> movable(table.m_Columns.size(), true);
        for (size_t i = 0; i < movable.size(); ++i) {
            for (size_t j = 0; j < movable.size(); ++j) {
                if (i != j && table.m_Columns[i].m_Name == table.m_Columns[j].m_Name)
                    movable[i] = false;
            }
        }
        for (TiXmlElement* element : rows) {
            // Attributes mostly stand in column order: the one after the last
            // match is tried first.
            TiXmlAttribute* next = element->FirstAttribute();
            // For columns id, x, y and a row with just id and y, id matches and next points to y.
            // The search for x fails, stores the default and leaves next alone, so y matches at
            // once.
            for (size_t index = 0; index < table.m_Columns.size(); ++index) {
                Column const& column = table.m_Columns[index];
                TiXmlAttribute* attribute
                    = next && next->NameTStr() == column.m_Name ? next : element->FirstAttribute();
                while (attribute && attribute->NameTStr() != column.m_Name)
                    attribute = attribute->Next();
                if (!attribute) {
                    m_Cells.push_back(column.m_Default);
                    continue;
                }
                next = attribute->Next();
                // The document is the reader's own and goes once the rows are
                // filled: its texts are moved out rather than copied, so that
                // a large save's texts are not allocated and written twice.
                if (movable[index])
                    m_Cells.push_back(std::move(const_cast<std::string&>(attribute->ValueStr())));
                else
                    m_Cells.push_back(attribute->ValueStr());
                if (scrambled)
                    ScrambleText(m_Cells.back().data(), m_Cells.back().size());
            }
            m_RowStart.push_back(m_Cells.size());
        }
        m_TableIndex[table.m_Slot] = { first, static_cast<int32_t>(rows.size()) };
    }
    // Set last, so that lookups find nothing if filling stops with an exception.
    m_Loaded = true;
}

}
