#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/data/Conversions.h"

class TiXmlDocument;

namespace kelvo {

// Reads an XML data table: a root element "data" whose child elements are rows,
// each named after its table, each attribute one column. The program declares the
// tables and their columns (with default texts) in code, so a reader of the rows
// never sees a missing attribute: a column a row leaves out takes its default.
// Elements of undeclared tables and undeclared attributes are ignored.
//
// A child element "crypted" of "data" marks a value-scrambled file: every
// attribute value taken from it is passed through ScrambleText (defaults are not).
//
// The schema survives Clear and new loads; the rows do not.
class CXmlDataReader {
public:
    struct Column {
        std::string m_Name;
        std::string m_Default;
    };
    struct Table {
        std::string m_Name;
        std::vector<Column> m_Columns;
        // The table's place in the order of declaration, where its rows are found.
        size_t m_Slot = 0;
    };

    CXmlDataReader() = default;
    CXmlDataReader(CXmlDataReader const&) = delete;
    CXmlDataReader& operator=(CXmlDataReader const&) = delete;

    // The table's definition, created without columns on first use.
    Table& DefineTable(std::string const& table);
    // Appends a column to the table (a column declared twice is read twice).
    void DefineColumn(std::string const& table, std::string const& column, std::string const& defaultText);
    std::map<std::string, Table> const& GetSchema() const { return m_Schema; }

    // Parses the file from the folder (not through the pak layer) and fills the
    // rows. Throws CDataError naming the file (and the line of a parse error):
    // "Unable to load XML document into the parser" when it cannot be read or
    // parsed, "Unable to locate 'data' XML node" without the root.
    void LoadFile(std::string const& path);
    // The same for a text in memory (a save); sourceName names it in errors.
    void LoadText(std::string const& text, std::string const& sourceName = "the text");
    // Drops the rows; the schema stays. Returns true.
    bool Clear();
    bool IsLoaded() const { return m_Loaded; }
    // The file (or text) the rows were last loaded from, for error messages.
    std::string const& GetSourceName() const { return m_SourceName; }

    // The table's row count; 0 when nothing is loaded or the table is not declared.
    int32_t GetRowCount(std::string const& table) const;

    // Converts column i of the row into values[i] by its type (FromText) and
    // returns how many it wrote: the smaller of the number of values and the
    // number of columns. 0, writing nothing, when nothing is loaded or the row
    // does not exist.
    template <typename... Values>
    int GetRow(std::string const& table, int32_t row, Values&... values) const
    {
        size_t count = 0;
        std::string const* cells = FindRow(table, row, count);
        if (!cells)
            return 0;
        size_t index = 0;
        auto const take = [&](auto& value) {
            if (index < count) {
                FromText(cells[index], value);
                ++index;
            }
        };
        (take(values), ...);
        return static_cast<int>(index);
    }

    // The texts of a row in column order, or null (count 0) when it does not exist.
    std::string const* FindRow(std::string const& table, int32_t row, size_t& count) const;

private:
    // Fills the rows from the document, whose texts it moves out.
    void Fill(TiXmlDocument& document, std::string const& sourceName);

    std::map<std::string, Table> m_Schema;
    // The texts of all rows, row after row; m_RowStart holds where each row's
    // texts begin (plus one entry for the end).
    std::vector<std::string> m_Cells;
    std::vector<size_t> m_RowStart{ 0 };
    // Per table slot: the index of its first row and its number of rows.
    std::vector<std::pair<int32_t, int32_t>> m_TableIndex;
    bool m_Loaded = false;
    std::string m_SourceName;
};

}
