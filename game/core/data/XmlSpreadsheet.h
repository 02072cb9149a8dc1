#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// The first table of a workbook saved in the XML spreadsheet form of a desktop
// spreadsheet program (Workbook, Worksheet, Table, Row, Cell, Data). Only the
// cells' texts and their "ss:Index" attributes are kept; styles, widths, data
// types and formulas are ignored.
struct XmlSpreadsheet {
    struct Cell {
        // The cell's "ss:Index" (its column counted from 1), when it has one.
        bool m_HasIndex = false;
        int32_t m_Index = 0;
        // The first child node of the cell's "Data" element, when that is a
        // text; empty otherwise.
        std::string m_Text;
    };
    using Row = std::vector<Cell>;

    // The file or text the table was read from and the worksheet's
    // "ss:Name", for error messages.
    std::string m_SourceName;
    std::string m_SheetName;
    // Every "Row" of the table in document order, the header row included.
    std::vector<Row> m_Rows;
};

// Read the file from the data folder (not through the pak layer) or the text.
// Throw CDataError naming the source: "Unable to load XML document into the
// parser" when it cannot be read or parsed, "Unable to locate 'Workbook' XML
// node" (and the same for 'Worksheet' and 'Table') when an element is missing.
XmlSpreadsheet ReadXmlSpreadsheetFile(std::string const& path);
XmlSpreadsheet ReadXmlSpreadsheetText(std::string const& text, std::string const& sourceName);

}
