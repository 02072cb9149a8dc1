/*
 * Checks how the campaign is put together from two sources: level rows from XML, which give names,
 * locations and cell layers, and the gameplay spreadsheet, which gives chances, speeds, bonus
 * weights and shell data per level. Small helpers write both as text. ReadSheet runs the
 * spreadsheet part alone, while Load puts the sheet into a scratch folder and runs the whole
 * reader. The tests then compare the static campaign records, the warnings and the thrown errors.
 * Because that state is shared, tests that load several times reset it in between where old
 * warnings would disturb the result.
 */
#include "game/campaign/Campaign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlSpreadsheet.h"
#include "game/core/text/StringTable.h"
#include "tests/support/ScratchFolder.h"

namespace {

using kelvo::CCampaign;

// A spreadsheet cell that stands after the one before it.
std::string Cell(std::string const& text)
{
    // Without an index of its own, the cell's column follows from the cell before it.
    return "<Cell><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}

// A cell with "ss:Index", its column counted from 1.
std::string Cell(int index, std::string const& text)
{
    return "<Cell ss:Index=\"" + std::to_string(index) + "\"><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}

std::string Row(std::vector<std::string> const& cells)
{
    std::string row = "<Row>";
    for (std::string const& cell : cells)
        row += cell;
    return row + "</Row>";
}

// A workbook whose table has a header row and then the rows.
std::string Workbook(std::vector<std::string> const& rows)
{
    // The header takes row 1, so the first row given by a test appears as row 2 in the warnings.
    // The sheet's name is the table name they quote.
    std::string text
        = "<?xml version=\"1.0\"?><Workbook><Worksheet ss:Name=\"gameplay\"><Table>" + Row({ Cell("key") });
    for (std::string const& row : rows)
        text += row;
    return text + "</Table></Worksheet></Workbook>";
}

void ReadSheet(std::vector<std::string> const& rows)
{
    // The 21 is the number of element types that the sheet may name, 1 to 21 as written in its
    // cells.
    CCampaign::ReadCreationConfigs(kelvo::ReadXmlSpreadsheetText(Workbook(rows), "gameplay.xml"), 21);
}

// The 800 flags of a figure whose open cells are columns first to last of one row.
std::string Figure(int row, int first, int last)
{
    std::string flags;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 40; ++c)
            flags += r == row && c >= first && c <= last ? '1' : '0';
        // The slash only parts the rows and does not count as a flag, so the text still holds 20
        // times 40 flags. Figure(3, 4, 9) opens columns 4 to 9 of row 3, which the level stores as
        // cells[4][3] to cells[9][3].
        flags += '/';
    }
    return flags;
}

// By default this makes an ordinary level without a clock. The layers text is a position, the
// flags and then pairs of a layer and a percentage, with a plus sign between layers.
std::string LevelRow(std::string const& location, std::string const& name, std::string const& layers,
    std::string const& bonus = "0", std::string const& time = "0")
{
    return "<level location=\"" + location + "\" name=\"" + name + "\" bonus=\"" + bonus + "\" time=\"" + time
        + "\" layers=\"" + layers + "\"/>";
}

class CampaignTest : public ::testing::Test {
protected:
    CampaignTest() { Reset(); }
    ~CampaignTest() override { Reset(); }

    static void Reset()
    {
        CCampaign::Clear();
        // The table gets as many blank types as ReadSheet passes, so both ways of reading accept
        // the same types.
        kelvo::g_ElementTypes.assign(21, kelvo::ElementTypeRecord());
    }

    // Runs the campaign's reader on the level rows, with the workbook as the
    // data folder's gameplay spreadsheet.
    void Load(std::vector<std::string> const& levelRows, std::vector<std::string> const& sheetRows)
    {
        m_Folder.Write("properties/gameplay.xml", Workbook(sheetRows));
        // The spreadsheet is looked up relative to the working folder, so this object has to live
        // until Load has returned.
        Engine::Testing::WorkingFolder current(m_Folder.Path());
        std::string rows;
        for (std::string const& row : levelRows)
            rows += row;
        CCampaign::DeclareProperties(m_Reader);
        // Row numbers in the warnings count from 0 here, unlike those of the spreadsheet, and the
        // tutorial's row is row 0.
        m_Reader.LoadText("<data>" + rows + "</data>", "level_config.xml");
        CCampaign::Load(m_Reader, nullptr);
    }

    // The level's chance ranges (type, first, last) and their total.
    static void ElementChancesOf(int32_t level, std::vector<std::array<int32_t, 3>> const& ranges, int32_t total)
    {
        // The pointer is used unchecked, so the level must exist.
        kelvo::ElementChances const& chances = CCampaign::GetLevelInfo(level)->m_Chances;
        std::vector<std::array<int32_t, 3>> got;
        for (kelvo::ElementChance const& range : chances.m_Ranges)
            got.push_back({ range.m_Type, range.m_First, range.m_Last });
        EXPECT_EQ(got, ranges);
        EXPECT_EQ(chances.m_Total, total);
    }

    // Runs the action and gives back the message of a data error. Other exceptions pass through
    // and fail the test by themselves.
    static std::string ErrorOf(std::function<void()> const& action)
    {
        try {
            action();
        } catch (kelvo::CDataError const& error) {
            return error.what();
        }
        // A text instead of an empty result makes a missing error readable when the comparison
        // fails.
        return "no error";
    }

    Engine::Testing::ScratchFolder m_Folder;
    kelvo::CXmlDataReader m_Reader;
};

TEST_F(CampaignTest, CreationRowsTakeTheirColumnsAndRepeatWhatTheyLeaveOut)
{
    std::vector<std::string> full = { Cell("1"), Cell("1 2"), Cell("3 5"), Cell("0.5"), Cell("2.25"), Cell("1500") };
    // Columns 6 to 32 hold ten times their own number, so an expected value tells its column: 160
    // can only come from column 16.
    for (int column = 6; column < 33; ++column)
        full.push_back(Cell(std::to_string(column * 10)));
    // Columns 26 and 27 hold lists of numbers instead of a single one, so their cells are
    // replaced.
    full[26] = Cell("4, 3 2 1");
    full[27] = Cell("800 560 3 1");
    ReadSheet({ Row(full),
        // Columns 0, 1, 2, 6 and 7 through ss:Index; 3 to 5 repeat the row above.
        Row({ Cell(1, "2"), Cell(2, "1,2;3 4-5"), Cell(3, "9 9 9 9 9"), Cell(7, "7"), Cell(8, "8") }),
        // Empty types repeat the row above; empty chances are none.
        Row({ Cell("3"), Cell(3, "") }),
        // "all" gives every type but 7, one chance brought to their number.
        Row({ Cell("4"), Cell("all"), Cell("5") }), Row({ Cell("5"), Cell("all") }) });

    auto const& records = CCampaign::m_CreationConfigs;
    ASSERT_EQ(records.size(), 5u);
    CCampaign::CCreationConfig const& first = records[0];
    EXPECT_EQ(first.m_Level, 1);
    // The sheet counts element types from 1 and the records from 0, so "1 2" becomes 0 and 1.
    EXPECT_EQ(first.m_Elements, (std::vector<int32_t>{ 0, 1 }));
    EXPECT_EQ(first.m_Chances, (std::vector<int32_t>{ 3, 5 }));
    EXPECT_FLOAT_EQ(first.m_ElementVel, 0.5f);
    EXPECT_FLOAT_EQ(first.m_ElementAcc, 2.25f);
    EXPECT_FLOAT_EQ(first.m_CreateInterval, 1500.0f);
    EXPECT_EQ(first.m_BonusChances, (std::array<int32_t, 10>{ 60, 70, 80, 90, 100, 110, 120, 130, 140, 150 }));
    EXPECT_EQ(first.m_RainbowPercent, 160);
    EXPECT_EQ(first.m_ChangingPercent, 170);
    EXPECT_EQ(first.m_WaterWeight, 180);
    EXPECT_EQ(first.m_FireWeight, 190);
    EXPECT_EQ(first.m_BirdSettings, (std::array<int32_t, 4>{ 200, 210, 220, 230 }));
    EXPECT_EQ(first.m_ShellTime1, 240);
    EXPECT_EQ(first.m_ShellTime2, 250);
    EXPECT_EQ(first.m_ShellValues, (std::vector<int32_t>{ 4, 3, 2, 1 }));
    EXPECT_EQ(first.m_ShellPlace, (std::vector<int32_t>{ 800, 560, 3, 1 }));
    EXPECT_EQ(first.m_FlashSettings, (std::array<int32_t, 5>{ 280, 290, 300, 310, 320 }));

    CCampaign::CCreationConfig const& second = records[1];
    EXPECT_EQ(second.m_Level, 2);
    // Commas, semicolons, blanks and hyphens all part the numbers. "4-5" is thus two types and
    // would be two types as well if it read "4-6", not a range of three.
    EXPECT_EQ(second.m_Elements, (std::vector<int32_t>{ 0, 1, 2, 3, 4 }));
    EXPECT_EQ(second.m_Chances.size(), 5u);
    EXPECT_FLOAT_EQ(second.m_CreateInterval, 1500.0f);
    EXPECT_EQ(second.m_BonusChances[0], 7);
    EXPECT_EQ(second.m_BonusChances[1], 8);
    // The row gave only the first two weights, in columns 6 and 7. Column 8 repeats the 80 from
    // the row above.
    EXPECT_EQ(second.m_BonusChances[2], 80);
    EXPECT_EQ(second.m_ShellPlace, first.m_ShellPlace);

    EXPECT_EQ(records[2].m_Elements, second.m_Elements);
    EXPECT_TRUE(records[2].m_Chances.empty());
    // The list stops at 14 although the element table has 21 types, and it leaves out 7, which
    // makes fourteen entries.
    std::vector<int32_t> const all = { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14 };
    EXPECT_EQ(records[3].m_Elements, all);
    // The single chance 5 is stretched to one entry for each of the fourteen types.
    EXPECT_EQ(records[3].m_Chances, std::vector<int32_t>(14, 5));
    EXPECT_EQ(records[4].m_Elements, all);
    // This row has no cell for the chances, and the 5 of the row above is not carried over.
    EXPECT_TRUE(records[4].m_Chances.empty());
}

TEST_F(CampaignTest, ARowWithoutItsKeyEndsTheTable)
{
    struct Case {
        char const* m_What;
        std::string m_Row;
        size_t m_Records;
    };
    // The row with key 3 stands last in each sheet. One record means that the row under test ended
    // the table before it, two mean that reading went on.
    Case const cases[] = {
        { "empty first cell", Row({ Cell(""), Cell("1") }), 1 },
        { "key 0", Row({ Cell("0"), Cell("1") }), 1 },
        { "first cell in column 2", Row({ Cell(3, "7") }), 1 },
        { "first cell before column 0", Row({ Cell(0, "7"), Cell("7") }), 1 },
        // A row without cells adds nothing and the table goes on.
        { "no cell", Row({}), 2 },
    };
    for (Case const& c : cases) {
        ReadSheet({ Row({ Cell("1"), Cell("1"), Cell("1") }), c.m_Row, Row({ Cell("3"), Cell("1"), Cell("1") }) });
        // The count does not grow from case to case, because each reading replaces the records of
        // the one before.
        EXPECT_EQ(CCampaign::m_CreationConfigs.size(), c.m_Records) << c.m_What;
    }
}

TEST_F(CampaignTest, CellsOutsideTheColumnsAreNotRead)
{
    // An "ss:Index" outside 1..33 ends its row, with a warning.
    for (char const* index : { "0", "34", "2147483647", "-2147483648" }) {
        // Warnings pile up over several readings, so they must be cleared for the count of one to
        // hold.
        Reset();
        CCampaign::ReadCreationConfigs(
            kelvo::ReadXmlSpreadsheetText(
                Workbook({ Row(
                    { Cell("1"), "<Cell ss:Index=\"" + std::string(index) + "\"><Data>9</Data></Cell>", Cell("5") }) }),
                "gameplay.xml"),
            21);
        ASSERT_EQ(CCampaign::m_CreationConfigs.size(), 1u) << index;
        EXPECT_EQ(CCampaign::m_CreationConfigs[0].m_Level, 1) << index;
        // The "5" after the bad cell would have landed among the element types. The row itself
        // stays, with its key.
        EXPECT_TRUE(CCampaign::m_CreationConfigs[0].m_Elements.empty()) << index;
        ASSERT_EQ(CCampaign::m_Warnings.size(), 1u) << index;
        EXPECT_EQ(CCampaign::m_Warnings[0],
            "gameplay.xml, table \"gameplay\", row 2, \"ss:Index\": " + std::string(index)
                + " lies outside the columns 1 to 33; the rest of the row is not read");
    }
    // Column 32 is the last one read; the first cell after it ends the row.
    ReadSheet({ Row({ Cell("1"), Cell(33, "7"), Cell("8"), Cell(2, "5") }) });
    ASSERT_EQ(CCampaign::m_CreationConfigs.size(), 1u);
    EXPECT_EQ(CCampaign::m_CreationConfigs[0].m_FlashSettings[4], 7);
    EXPECT_TRUE(CCampaign::m_CreationConfigs[0].m_Elements.empty());
}

TEST_F(CampaignTest, ChancesTheLevelCannotDrawWithNameTheirCell)
{
    // Twice 2000000000 is 4000000000, more than a signed 32-bit total can hold. This is thrown as
    // a data error, whereas most oddities in a sheet only add a warning.
    EXPECT_EQ(ErrorOf([] {
        ReadSheet({ Row({ Cell("1"), Cell("1 2"), Cell("2000000000 2000000000") }) });
    }),
        "gameplay.xml, table \"gameplay\", row 2, column 3: the chances add up beyond 2147483647");
    // Index 7 is the first of the ten bonus weights and the next cell is the second. The message
    // names the whole span of columns, since the sum belongs to no single cell.
    EXPECT_EQ(ErrorOf([] {
        ReadSheet({ Row({ Cell("1"), Cell(7, "2000000000"), Cell("2000000000") }) });
    }),
        "gameplay.xml, table \"gameplay\", row 2, columns 7 to 16: the bonus weights add up beyond the 32-bit "
        "range");
    // Extra chances are ignored.
    ReadSheet({ Row({ Cell("1"), Cell("1"), Cell("5 5") }) });
    EXPECT_EQ(CCampaign::m_CreationConfigs.size(), 1u);
    EXPECT_TRUE(CCampaign::m_Warnings.empty());
}

TEST_F(CampaignTest, TypesOutsideTheElementTableAndMissingChancesAreRepaired)
{
    // Types 0 and 22 (of 21) go with their chances; type 3 lacks its chance.
    ReadSheet({ Row({ Cell("1"), Cell("1 0 2 22 3"), Cell("4 9 5 9") }) });
    ASSERT_EQ(CCampaign::m_CreationConfigs.size(), 1u);
    EXPECT_EQ(CCampaign::m_CreationConfigs[0].m_Elements, (std::vector<int32_t>{ 0, 1, 2 }));
    EXPECT_EQ(CCampaign::m_CreationConfigs[0].m_Chances, (std::vector<int32_t>{ 4, 5 }));
    // The order counts too: type 22, further right in the cell, is reported before type 0.
    EXPECT_EQ(CCampaign::m_Warnings,
        (std::vector<std::string>{
            "gameplay.xml, table \"gameplay\", row 2, column 2: element type 22 is not in the element table of 21 "
            "types; it is left out",
            "gameplay.xml, table \"gameplay\", row 2, column 2: element type 0 is not in the element table of 21 "
            "types; it is left out",
            "gameplay.xml, table \"gameplay\", row 2, column 3: 2 chances for 3 element types; the others read 0" }));

    // The type without its chance is never drawn: its range is empty.
    std::string const layers = "0 0 " + Figure(0, 0, 1);
    Reset();
    // The first creation row belongs to the tutorial, so the faulty second one describes level 0.
    Load({ LevelRow("T", "T", layers), LevelRow("A", "1", layers) },
        { Row({ Cell("1") }), Row({ Cell("2"), Cell("1 2 3"), Cell("4 5") }) });
    // The chance 4 covers draws 0 to 3 and the chance 5 covers 4 to 8. The missing one reads 0 and
    // gives the range 9 to 8, which no number can hit, so the total stays 9.
    ElementChancesOf(0, { { 0, 0, 3 }, { 1, 4, 8 }, { 2, 9, 8 } }, 9);
}

TEST_F(CampaignTest, AKeyZeroWithRowsAfterItIsReported)
{
    // With the header as row 1, the key 0 stands in row 3. Rows 4 and 6 are the two not read,
    // because the row without cells between them is not counted.
    ReadSheet({ Row({ Cell("1") }), Row({ Cell("0") }), Row({ Cell("3") }), Row({}), Row({ Cell("4") }) });
    EXPECT_EQ(CCampaign::m_CreationConfigs.size(), 1u);
    EXPECT_EQ(CCampaign::m_Warnings,
        (std::vector<std::string>{ "gameplay.xml, table \"gameplay\", row 3, column 1: the row's key is 0 or "
                                   "missing, which ends the table; the 2 rows after it are not read" }));
    // A key 0 in the last row ends nothing that follows.
    ReadSheet({ Row({ Cell("1") }), Row({ Cell("0") }) });
    // The single warning is still the one from the first sheet, because a new reading does not
    // empty the list.
    EXPECT_EQ(CCampaign::m_Warnings.size(), 1u);
}

TEST_F(CampaignTest, LevelRowsAndCreationRowsMakeTheTutorialAndTheLevels)
{
    std::string const figure = Figure(3, 4, 9);
    // The first level row and the first creation row make the tutorial. From there on, level row n
    // goes with creation row n, so "One" gets the row with key 2, and the sixth creation row is
    // left over.
    Load({ LevelRow("T", "Tutorial", "0 0 " + figure),
             LevelRow("A", "One", "10 20 " + figure + "+30 40 " + figure + " 0 50"),
             LevelRow("A", "Two", "0 0 " + figure), LevelRow("B", "Three", "0 0 " + figure),
             LevelRow("A", "Four", "0 0 " + figure, "1", "90") },
        { Row({ Cell("1"), Cell("1"), Cell("1") }),
            Row({ Cell("2"), Cell("1 2"), Cell("3 5"), Cell("0.5"), Cell("2"), Cell("800"), Cell("1"), Cell("2"),
                Cell(16, "4"), Cell(19, "7"), Cell("6"), Cell(27, "3 1"), Cell("5 6 1 0") }),
            Row({ Cell("3"), Cell(3, "") }), Row({ Cell("4") }), Row({ Cell("5") }), Row({ Cell("6") }) });

    // Five level rows: the tutorial and four levels, although the sheet has
    // creation rows for five.
    ASSERT_EQ(CCampaign::GetLevelCount(), 4);
    // Index 1000 stands for the tutorial, whose number is 1001, just as level index 0 has number
    // 1.
    CCampaign::CLevelInfo const* tutorial = CCampaign::GetLevelInfo(1000);
    ASSERT_EQ(tutorial, &CCampaign::m_TutorialLevel);
    EXPECT_EQ(tutorial->m_Number, 1001);
    EXPECT_EQ(tutorial->m_Name.GetResolved(), "Tutorial");
    EXPECT_EQ(CCampaign::GetCreationConfig(1000)->m_Level, 1);
    EXPECT_EQ(CCampaign::GetLevelInfo(-1), nullptr);
    EXPECT_EQ(CCampaign::GetLevelInfo(4), nullptr);
    EXPECT_EQ(CCampaign::GetCreationConfig(4), nullptr);
    for (int32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(CCampaign::GetLevelInfo(index)->m_Number, index + 1);
        // Key 1 belongs to the tutorial, so level index 0 has key 2.
        EXPECT_EQ(CCampaign::GetCreationConfig(index)->m_Level, index + 2);
    }

    // A location per run of equal location texts: T, A A, B, A.
    ASSERT_EQ(CCampaign::GetLocationCount(), 4);
    EXPECT_EQ(tutorial->m_Location->m_Index, 0);
    std::vector<int32_t> locations;
    for (CCampaign::CLevelInfo const& level : CCampaign::m_Levels)
        locations.push_back(level.m_Location->m_Index);
    // The last "A" comes after "B" and therefore opens location 3 instead of going back to
    // location 1.
    EXPECT_EQ(locations, (std::vector<int32_t>{ 1, 1, 2, 3 }));
    EXPECT_EQ(CCampaign::m_Levels[2].m_Location->m_Name.GetResolved(), "B");

    CCampaign::CLevelInfo const& one = *CCampaign::GetLevelInfo(0);
    EXPECT_EQ(one.m_Name.GetResolved(), "One");
    ASSERT_EQ(one.m_Layers.size(), 2u);
    EXPECT_EQ(one.m_Layers[1].x, 30);
    EXPECT_EQ(one.m_Layers[1].y, 40);
    // Cells are addressed by column first and row second. Columns 4 and 10 are the first open one
    // and the first one past the open run.
    EXPECT_TRUE(one.m_Layers[1].cells[4][3]);
    EXPECT_FALSE(one.m_Layers[1].cells[10][3]);
    ASSERT_EQ(one.m_Layers[1].conditions.size(), 1u);
    EXPECT_EQ(one.m_Layers[1].conditions[0].m_Layer, 0);
    // The "0 50" after the second layer's flags makes it wait until layer 0 has reached 50
    // percent.
    EXPECT_EQ(one.m_Layers[1].conditions[0].m_Percent, 50);
    EXPECT_FALSE(one.m_ChancesComputed);
    // The chances 3 and 5 become the ranges 0 to 2 and 3 to 7, so a draw from 0 to 7 falls into
    // exactly one of them.
    ASSERT_EQ(one.m_Chances.m_Ranges.size(), 2u);
    EXPECT_EQ(one.m_Chances.m_Ranges[0].m_Type, 0);
    EXPECT_EQ(one.m_Chances.m_Ranges[0].m_First, 0);
    EXPECT_EQ(one.m_Chances.m_Ranges[0].m_Last, 2);
    EXPECT_EQ(one.m_Chances.m_Ranges[1].m_Type, 1);
    EXPECT_EQ(one.m_Chances.m_Ranges[1].m_First, 3);
    EXPECT_EQ(one.m_Chances.m_Ranges[1].m_Last, 7);
    EXPECT_EQ(one.m_Chances.m_Total, 8);
    EXPECT_EQ(one.m_Chances.m_LevelIndex, 1);
    EXPECT_EQ(one.m_Chances.m_WaterWeight, 7);
    EXPECT_EQ(one.m_Chances.m_FireWeight, 6);
    EXPECT_FLOAT_EQ(one.m_ElementVel, 0.5f);
    EXPECT_FLOAT_EQ(one.m_ElementAcc, 2.0f);
    EXPECT_FLOAT_EQ(one.m_CreateInterval, 800.0f);
    EXPECT_EQ(one.m_BonusChances[0], 1);
    EXPECT_EQ(one.m_BonusChances[9], 4);
    // The weights given are 1, 2 and 4; the columns between them are empty in the tutorial's row
    // too and read 0.
    EXPECT_EQ(one.m_BonusChanceTotal, 7);
    // No row up to this one has a cell for the shell times, so there is nothing to repeat.
    EXPECT_EQ(one.m_ShellTime1, 0);
    EXPECT_EQ(one.m_ShellTime2, 0);
    EXPECT_EQ(one.m_ShellValues, (std::vector<int32_t>{ 3, 1 }));
    EXPECT_EQ(one.m_ShellPlace, (std::vector<int32_t>{ 5, 6, 1, 0 }));

    // Empty chances: the creator computes them; the ranges wait at (0, 0).
    CCampaign::CLevelInfo const& two = CCampaign::m_Levels[1];
    EXPECT_TRUE(two.m_ChancesComputed);
    ASSERT_EQ(two.m_Chances.m_Ranges.size(), 2u);
    EXPECT_EQ(two.m_Chances.m_Ranges[1].m_First, 0);
    EXPECT_EQ(two.m_Chances.m_Ranges[1].m_Last, 0);
    EXPECT_EQ(two.m_Chances.m_Total, 0);

    EXPECT_TRUE(CCampaign::m_Levels[3].m_IsBonus);
    EXPECT_EQ(CCampaign::m_Levels[3].m_Time, 90);
    EXPECT_FALSE(CCampaign::m_Levels[2].m_IsBonus);
}

TEST_F(CampaignTest, TheSheetsRowsLimitTheLevels)
{
    std::string const layers = "0 0 " + Figure(0, 0, 1);
    // Four level rows meet three creation rows. One pair goes to the tutorial, two make levels,
    // and the last level row has no partner.
    Load({ LevelRow("A", "T", layers), LevelRow("A", "1", layers), LevelRow("A", "2", layers),
             LevelRow("A", "3", layers) },
        { Row({ Cell("1") }), Row({ Cell("2") }), Row({ Cell("3") }) });
    EXPECT_EQ(CCampaign::GetLevelCount(), 2);
    // The tutorial shares the text "A" with the levels, so all of them lie in one run.
    EXPECT_EQ(CCampaign::GetLocationCount(), 1);
}

TEST_F(CampaignTest, FaultyLayersAreRepairedAndNamedByRowAndColumn)
{
    std::string const figure = Figure(0, 0, 1);
    struct Case {
        std::string m_Layers;
        std::vector<char const*> m_Problems;
        size_t m_Conditions;
    };
    // Cutting the first flag off the figure leaves 799. In the last case the three pairs wait for
    // layers 9, 0 and -1; only layer 0 exists, so one condition stays.
    Case const cases[] = {
        { "10", { "layer 0 lacks its position or its cell flags" }, 0 },
        { "10 20 " + figure.substr(1), { "layer 0 has 799 cell flags, 800 expected" }, 0 },
        { "0 0 " + figure + "+0 0 " + figure + " 0", { "layer 1 has a condition layer without its percentage" }, 0 },
        { "0 0 " + figure + "+0 0 " + figure + " 9 50 0 50 -1 5",
            { "layer 1 waits for layer 9, which the level does not have",
                "layer 1 waits for layer -1, which the level does not have" },
            1 },
    };
    for (Case const& c : cases) {
        Reset();
        Load({ LevelRow("A", "T", "0 0 " + figure), LevelRow("A", "1", c.m_Layers) },
            { Row({ Cell("1") }), Row({ Cell("2") }) });
        std::vector<std::string> expected;
        for (char const* problem : c.m_Problems)
            expected.push_back(std::string("level_config.xml, table \"level\", row 1, column \"layers\": ") + problem);
        // The tutorial's row has sound layers, so the warnings must all belong to row 1.
        EXPECT_EQ(CCampaign::m_Warnings, expected) << c.m_Layers.substr(0, 12);
        ASSERT_EQ(CCampaign::GetLevelCount(), 1);
        CCampaign::CLevelInfo const& level = CCampaign::m_Levels[0];
        EXPECT_EQ(level.m_Layers.back().conditions.size(), c.m_Conditions);
        if (c.m_Conditions) {
            EXPECT_EQ(level.m_Layers.back().conditions[0].m_Layer, 0);
        }
    }
    // The missing position reads 0 and the cells without a flag stay closed.
    Reset();
    // The tutorial's layer has only its x. The 41 flags of the level fill the 40 columns of row 0
    // and then column 0 of row 1, which leaves cells[1][1] as the first closed one.
    Load({ LevelRow("A", "T", "7"), LevelRow("A", "1", "3 4 " + std::string(41, '1')) },
        { Row({ Cell("1") }), Row({ Cell("2") }) });
    CCampaign::CLevelInfo::LayerT const& tutorial = CCampaign::m_TutorialLevel.m_Layers.at(0);
    EXPECT_EQ(tutorial.x, 7);
    EXPECT_EQ(tutorial.y, 0);
    CCampaign::CLevelInfo::LayerT const& short_ = CCampaign::m_Levels.at(0).m_Layers.at(0);
    EXPECT_TRUE(short_.cells[39][0]);
    EXPECT_TRUE(short_.cells[0][1]);
    EXPECT_FALSE(short_.cells[1][1]);
    EXPECT_FALSE(short_.cells[39][19]);
}

TEST_F(CampaignTest, LevelRowsOfASecondFileAreRefused)
{
    std::string const layers = "0 0 " + Figure(0, 0, 1);
    Load({ LevelRow("T", "T", layers), LevelRow("A", "1", layers) }, { Row({ Cell("1") }), Row({ Cell("2") }) });
    // The second text takes the place of the first in the reader, so its rows count from 0 again
    // and the warning speaks of 2 rows.
    m_Reader.LoadText("<data>" + LevelRow("B", "2", layers) + LevelRow("B", "3", layers) + "</data>", "other.xml");
    CCampaign::Load(m_Reader, nullptr);
    // The levels and the two locations of the first file stay as they were, and no location "B" is
    // added.
    EXPECT_EQ(CCampaign::GetLevelCount(), 1);
    EXPECT_EQ(CCampaign::GetLocationCount(), 2);
    EXPECT_EQ(CCampaign::m_Warnings,
        (std::vector<std::string>{ "other.xml, table \"level\", row 0, column \"location\": the campaign's levels "
                                   "came from level_config.xml; these 2 rows are refused" }));
}

TEST_F(CampaignTest, TheSampleDataHoldsTheTutorialAndTwentyLevels)
{
    Engine::Testing::WorkingFolder current(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
    // The strings have to be there before the campaign is loaded, or the names that refer to them
    // by "$" could not be resolved.
    kelvo::CStringTable::Instance().Load("properties/strings.xml");
    CCampaign::DeclareProperties(m_Reader);
    m_Reader.LoadFile("properties\\level_config.xml");
    CCampaign::Load(m_Reader, nullptr);

    auto const openCells = [](CCampaign::CLevelInfo::LayerT const& layer) {
        int count = 0;
        for (auto const& column : layer.cells)
            for (bool const open : column)
                count += open;
        return count;
    };
    ASSERT_EQ(CCampaign::GetLevelCount(), 20);
    EXPECT_TRUE(CCampaign::m_Warnings.empty());
    CCampaign::CLevelInfo const& tutorial = *CCampaign::GetLevelInfo(1000);
    EXPECT_EQ(tutorial.m_Number, 1001);
    EXPECT_EQ(tutorial.m_Layers.size(), 1u);
    EXPECT_FALSE(tutorial.m_Chances.m_Ranges.empty());
    // The tutorial is kept apart from the list of levels, so it is added by hand to pass through
    // the same checks.
    std::vector<CCampaign::CLevelInfo const*> all = { &tutorial };
    for (CCampaign::CLevelInfo const& level : CCampaign::m_Levels)
        all.push_back(&level);
    for (CCampaign::CLevelInfo const* level : all) {
        EXPECT_FALSE(level->m_Name.GetResolved().empty());
        // A "$" left in the resolved name would mean that its string was not found.
        EXPECT_EQ(level->m_Name.GetResolved().find('$'), std::string::npos) << level->m_Name.GetSource();
        EXPECT_EQ(level->m_Location->m_Name.GetResolved().find('$'), std::string::npos);
        EXPECT_GT(level->m_CreateInterval, 0.0f);
        EXPECT_GT(level->m_Chances.m_Total, 0);
    }

    // Level 1: one grid of twelve cells, six of the two-cell piece, its only type.
    CCampaign::CLevelInfo const& one = CCampaign::m_Levels[0];
    ASSERT_EQ(one.m_Layers.size(), 1u);
    // Twelve cells take six pieces of two cells without a remainder.
    EXPECT_EQ(openCells(one.m_Layers[0]), 12);
    ASSERT_EQ(one.m_Chances.m_Ranges.size(), 1u);
    EXPECT_EQ(one.m_Chances.m_Ranges[0].m_Type, 0);
    // A shell's place consists of four numbers, so another size means that the level has no shell.
    EXPECT_NE(one.m_ShellPlace.size(), 4u);

    // Level 2: the second grid appears when the first is half full; one shell.
    CCampaign::CLevelInfo const& two = CCampaign::m_Levels[1];
    ASSERT_EQ(two.m_Layers.size(), 2u);
    EXPECT_TRUE(two.m_Layers[0].conditions.empty());
    ASSERT_EQ(two.m_Layers[1].conditions.size(), 1u);
    EXPECT_EQ(two.m_Layers[1].conditions[0].m_Layer, 0);
    EXPECT_EQ(two.m_Layers[1].conditions[0].m_Percent, 50);
    EXPECT_EQ(two.m_ShellPlace.size(), 4u);
    EXPECT_EQ(two.m_ShellValues.size(), 4u);
    EXPECT_GT(two.m_ShellTime1, 0);
    EXPECT_GT(two.m_ShellTime2, 0);

    // Bonus levels 5 and 15 with a clock; level 12 of three grids, each
    // waiting for the one before; the tutorial on a location of its own, then
    // ten levels per location.
    for (CCampaign::CLevelInfo const& level : CCampaign::m_Levels) {
        bool const bonus = level.m_Number == 5 || level.m_Number == 15;
        EXPECT_EQ(level.m_IsBonus, bonus) << level.m_Number;
        EXPECT_EQ(level.m_Time > 0, bonus) << level.m_Number;
        // Whole division puts levels 1 to 10 into location 1 and 11 to 20 into location 2: level
        // 10 gives 9 / 10 + 1 = 1 and level 11 gives 10 / 10 + 1 = 2. Index 0 remains for the
        // tutorial.
        EXPECT_EQ(level.m_Location->m_Index, (level.m_Number - 1) / 10 + 1) << level.m_Number;
    }
    CCampaign::CLevelInfo const& twelve = CCampaign::m_Levels[11];
    ASSERT_EQ(twelve.m_Layers.size(), 3u);
    // Layers count from 0, so the third grid waits for the second one.
    EXPECT_EQ(twelve.m_Layers[2].conditions.at(0).m_Layer, 1);
    EXPECT_EQ(CCampaign::GetLocationCount(), 3);
    EXPECT_EQ(tutorial.m_Location->m_Index, 0);
}

}
