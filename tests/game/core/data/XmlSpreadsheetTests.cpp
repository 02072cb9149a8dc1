/*
 * Checks how a spreadsheet workbook stored as XML is read into rows of cells, from a text and from
 * a file. The reader goes from the Workbook to its first Worksheet and that sheet's Table, and a
 * missing step ends in a CDataError that names the element and the source. Cells are kept in
 * document order with the column index written on them, not placed at their columns.
 */
#include "game/core/data/XmlSpreadsheet.h"

#include <gtest/gtest.h>

#include "game/core/data/DataError.h"
#include "tests/support/ScratchFolder.h"

namespace {

using kelvo::ReadXmlSpreadsheetText;

// Puts the rows into the first of two worksheets. The second has a row of its own, so reading past
// the first table would show in the row count.
std::string Workbook(std::string const& rows)
{
    return "<?xml version=\"1.0\"?><Workbook><Styles/><Worksheet ss:Name=\"sheet1\"><Table>" + rows
        + "</Table></Worksheet><Worksheet ss:Name=\"other\"><Table><Row/></Table></Worksheet></Workbook>";
}

TEST(XmlSpreadsheetTests, KeepsTheFirstTablesCellsWithTheirIndexAndText)
{
    kelvo::XmlSpreadsheet const sheet = ReadXmlSpreadsheetText(
        Workbook("<Column ss:Width=\"40\"/><Row><Cell><Data ss:Type=\"String\">key</Data></Cell></Row>"
                 "<Row ss:Index=\"5\"><Cell ss:StyleID=\"s1\"><Data>7</Data></Cell><Cell ss:Index=\"4\"/>"
                 "<Cell><Data><Font>bold</Font></Data></Cell><Cell><Data></Data><Data>late</Data></Cell>"
                 "<Cell ss:Index=\"x\"><Data>1 2</Data></Cell></Row>"),
        "book.xml");
    EXPECT_EQ(sheet.m_SourceName, "book.xml");
    EXPECT_EQ(sheet.m_SheetName, "sheet1");
    // The Column element is no row, and the index 5 on the second row creates no empty rows before
    // it.
    ASSERT_EQ(sheet.m_Rows.size(), 2u);
    // Five Cell elements give five entries; the jump to column 4 adds no filler cells.
    ASSERT_EQ(sheet.m_Rows[1].size(), 5u);
    auto const& cells = sheet.m_Rows[1];
    EXPECT_FALSE(cells[0].m_HasIndex);
    EXPECT_EQ(cells[0].m_Text, "7");
    EXPECT_TRUE(cells[1].m_HasIndex);
    EXPECT_EQ(cells[1].m_Index, 4);
    EXPECT_EQ(cells[1].m_Text, "");
    // Only a text as the first child of the first Data counts.
    EXPECT_EQ(cells[2].m_Text, "");
    // The first Data of this cell is empty, and the text "late" in the second one does not stand
    // in for it.
    EXPECT_EQ(cells[3].m_Text, "");
    // An index that is no number reads as 0, which stands before column 1.
    EXPECT_TRUE(cells[4].m_HasIndex);
    EXPECT_EQ(cells[4].m_Index, 0);
    EXPECT_EQ(cells[4].m_Text, "1 2");
}

TEST(XmlSpreadsheetTests, MissingPartsAndUnreadableFilesAreNamed)
{
    struct Case {
        char const* m_Text;
        char const* m_Message;
    };
    Case const cases[] = {
        { "<Book/>", "Unable to locate 'Workbook' XML node (bad.xml)" },
        { "<Workbook><Table/></Workbook>", "Unable to locate 'Worksheet' XML node (bad.xml)" },
        { "<Workbook><Worksheet><Row/></Worksheet></Workbook>", "Unable to locate 'Table' XML node (bad.xml)" },
        { "<Workbook><Worksheet>", "Unable to load XML document into the parser (bad.xml" },
    };
    for (Case const& c : cases) {
        try {
            ReadXmlSpreadsheetText(c.m_Text, "bad.xml");
            ADD_FAILURE() << c.m_Text;
        } catch (kelvo::CDataError const& error) {
            // Only the beginning is compared. The last case leaves its bracket open, so that
            // details of the parse error may follow the source name.
            EXPECT_EQ(std::string(error.what()).rfind(c.m_Message, 0), 0u) << error.what();
        }
    }
    Engine::Testing::ScratchFolder folder;
    EXPECT_THROW(kelvo::ReadXmlSpreadsheetFile(folder.Path("none.xml")), kelvo::CDataError);
    // The empty first row has to be kept: the 3 stands in row 1, and at would throw if that row
    // were missing.
    std::string const path = folder.Write("table.xml", Workbook("<Row/><Row><Cell><Data>3</Data></Cell></Row>"));
    EXPECT_EQ(kelvo::ReadXmlSpreadsheetFile(path).m_Rows.at(1).at(0).m_Text, "3");
}

}
