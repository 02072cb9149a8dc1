/*
 * Copies the first worksheet's table of an XML workbook into plain strings. Both entry points
 * parse into a local TiXmlDocument, throwing on failure, and Fill then walks from the workbook
 * down to the cells. What it keeps is copied, so the result outlives the document.
 */
#include "game/core/data/XmlSpreadsheet.h"

#include <tinyxml.h>

#include "engine/support/StringHelpers.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDocument.h"

namespace kelvo {

namespace {

    // Throws rather than returning null, so Fill can nest the calls without checks.
    TiXmlElement const* Child(TiXmlNode const* parent, char const* name, std::string const& sourceName)
    {
        TiXmlElement const* child = parent->FirstChildElement(name);
        if (!child)
            throw CDataError(Engine::FormatString("Unable to locate '%s' XML node (%s)", name, sourceName.c_str()));
        return child;
    }

    XmlSpreadsheet Fill(TiXmlDocument const& document, std::string const& sourceName)
    {
        XmlSpreadsheet sheet;
        sheet.m_SourceName = sourceName;
        TiXmlElement const* worksheet = Child(Child(&document, "Workbook", sourceName), "Worksheet", sourceName);
        // TinyXML knows no namespaces, so the prefix is part of the attribute's name and must
        // match as written.
        if (char const* name = worksheet->Attribute("ss:Name"))
            sheet.m_SheetName = name;
        TiXmlElement const* table = Child(worksheet, "Table", sourceName);
        for (TiXmlElement const* row = table->FirstChildElement("Row"); row; row = row->NextSiblingElement("Row")) {
            XmlSpreadsheet::Row& cells = sheet.m_Rows.emplace_back();
            for (TiXmlElement const* element = row->FirstChildElement("Cell"); element;
                 element = element->NextSiblingElement("Cell")) {
                // Gaps are not filled: a row whose second cell has ss:Index 4 gives two entries,
                // the second with m_Index 4, so a position in the vector is not a column.
                XmlSpreadsheet::Cell& cell = cells.emplace_back();
                if (char const* index = element->Attribute("ss:Index")) {
                    cell.m_HasIndex = true;
                    StringToInt(index, cell.m_Index);
                }
                TiXmlElement const* data = element->FirstChildElement("Data");
                // A missing or empty Data element has no first child, and the cell's text stays
                // empty.
                TiXmlNode const* first = data ? data->FirstChild() : nullptr;
                if (first && first->ToText())
                    cell.m_Text = first->Value();
            }
        }
        return sheet;
    }

}

XmlSpreadsheet ReadXmlSpreadsheetFile(std::string const& path)
{
    TiXmlDocument document;
    LoadXmlFileOrThrow(document, path);
    return Fill(document, path);
}

XmlSpreadsheet ReadXmlSpreadsheetText(std::string const& text, std::string const& sourceName)
{
    TiXmlDocument document;
    ParseXmlTextOrThrow(document, text, sourceName);
    return Fill(document, sourceName);
}

}
