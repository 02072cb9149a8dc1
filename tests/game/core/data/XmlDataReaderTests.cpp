/*
 * Checks that the XML reader turns the children of a data element into rows of text cells, one
 * cell for each column declared beforehand. The fixture declares two tables with their defaults, a
 * test loads a text or a file, and the rows are then compared either as raw cells through FindRow
 * or converted through GetRow. Since columns are declared before a load and one reader serves a
 * whole test, some tests load more than once to see that nothing of the previous document remains.
 * Refused documents are expected as a CDataError.
 */
#include "game/core/data/XmlDataReader.h"

#include <gtest/gtest.h>

#include "game/core/data/DataError.h"
#include "game/core/data/ScrambleText.h"
#include "tests/support/ScratchFolder.h"

namespace {

class XmlDataReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The third argument is the text a cell gets when its attribute is absent, so a level
        // without a time reads as 60. Cells follow the order of these calls, which the expected
        // rows below depend on.
        m_Reader.DefineColumn("level", "name", "none");
        m_Reader.DefineColumn("level", "time", "60");
        m_Reader.DefineColumn("bird", "image", "");
        m_Reader.DefineColumn("bird", "score", "");
    }

    std::vector<std::string> Row(std::string const& table, int32_t row) const
    {
        size_t count = 0;
        // FindRow hands back a pointer to the first cell and stores the number of cells in count.
        // The vector copies that range, so the result outlives a later load.
        std::string const* cells = m_Reader.FindRow(table, row, count);
        return std::vector<std::string>(cells, cells + count);
    }

    kelvo::CXmlDataReader m_Reader;
};

TEST_F(XmlDataReaderTest, InterleavedTablesKeepTheirRowsInDocumentOrder)
{
    // The unknown element has no declared columns and the extra attribute has no column, so both
    // are dropped. The second bird gives score before image, yet its cells come out in the
    // declared order, b2 and then 7.
    m_Reader.LoadText("<data><level name=\"a\" time=\"1\"/><bird image=\"b1\"/><level name=\"c\" extra=\"x\"/>"
                      "<unknown name=\"u\"/><bird score=\"7\" image=\"b2\"/><level/></data>");
    ASSERT_TRUE(m_Reader.IsLoaded());
    EXPECT_EQ(m_Reader.GetRowCount("level"), 3);
    EXPECT_EQ(m_Reader.GetRowCount("bird"), 2);
    EXPECT_EQ(m_Reader.GetRowCount("unknown"), 0);
    EXPECT_EQ(Row("level", 0), (std::vector<std::string>{ "a", "1" }));
    EXPECT_EQ(Row("level", 1), (std::vector<std::string>{ "c", "60" }));
    // A row without any declared attribute is a row of defaults.
    EXPECT_EQ(Row("level", 2), (std::vector<std::string>{ "none", "60" }));
    EXPECT_EQ(Row("bird", 1), (std::vector<std::string>{ "b2", "7" }));
}

TEST_F(XmlDataReaderTest, TypedRowsConvertEachColumnAndCountWhatTheyWrote)
{
    m_Reader.LoadText("<data><level name=\"12.5 3\" time=\"40\"/></data>");
    std::string name;
    int32_t time = 0;
    float extra = 9.0f;
    // The row has two cells for three targets, so the result is 2 and extra keeps its 9.
    EXPECT_EQ(m_Reader.GetRow("level", 0, name, time, extra), 2);
    EXPECT_EQ(name, "12.5 3");
    EXPECT_EQ(time, 40);
    EXPECT_EQ(extra, 9.0f);

    Engine::Vector2 point;
    // The cell "12.5 3" was read as a text above; here one vector takes both numbers from it,
    // which counts as one value.
    EXPECT_EQ(m_Reader.GetRow("level", 0, point), 1);
    EXPECT_EQ(point, Engine::Vector2(12.5f, 3.0f));

    // With a single row loaded, -1 and 1 lie just outside the valid numbers on either side. The
    // targets must stay untouched.
    for (int32_t const row : { -1, 1 }) {
        name = "kept";
        EXPECT_EQ(m_Reader.GetRow("level", row, name), 0);
        EXPECT_EQ(name, "kept");
    }
    EXPECT_EQ(m_Reader.GetRow("other", 0, name), 0);
    m_Reader.Clear();
    EXPECT_EQ(m_Reader.GetRowCount("level"), 0);
    EXPECT_EQ(m_Reader.GetRow("level", 0, name), 0);
}

// The marker scrambles every value taken from the file, also one that was
// written plainly; defaults are never scrambled.
TEST_F(XmlDataReaderTest, CryptedMarkerUnscramblesEveryValue)
{
    std::string hidden = "secret";
    kelvo::ScrambleText(hidden.data(), hidden.size());
    std::string plain = "40";
    // The marker stands behind the level row and still affects it, so its place in the document
    // does not matter to earlier rows.
    m_Reader.LoadText("<data><level name=\"" + hidden + "\" time=\"" + plain + "\"/><crypted/></data>");
    std::string name;
    std::string time;
    m_Reader.GetRow("level", 0, name, time);
    EXPECT_EQ(name, "secret");
    // The plain 40 goes through the same step on loading, so the expected cell is the scrambled
    // form of 40.
    kelvo::ScrambleText(plain.data(), plain.size());
    EXPECT_EQ(time, plain);

    // An attribute that is present but empty stays empty. Only a missing one gets its default, so
    // time is not 60 here.
    m_Reader.LoadText("<data><crypted/><level time=\"\"/></data>");
    m_Reader.GetRow("level", 0, name, time);
    EXPECT_EQ(name, "none");
    EXPECT_EQ(time, "");
}

TEST_F(XmlDataReaderTest, BadTextsAreRefusedWithTheirSourceAndLine)
{
    struct Case {
        char const* m_Text;
        char const* m_Message;
    };
    Case const cases[] = {
        { "<data>\n<level name=\"a\"/>\n<level name=\"b\n</data>",
            "Unable to load XML document into the parser (slot.sav, line 3:" },
        { "", "Unable to load XML document into the parser (slot.sav" },
        { "<other><level/></other>", "Unable to locate 'data' XML node (slot.sav)" },
    };
    for (Case const& c : cases) {
        // A good document goes in first, so that refusing the next one must also drop a row that
        // was already loaded.
        m_Reader.LoadText("<data><level/></data>");
        try {
            m_Reader.LoadText(c.m_Text, "slot.sav");
            ADD_FAILURE() << "accepted " << c.m_Text;
        } catch (kelvo::CDataError const& error) {
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the message begins with the expected text.
            EXPECT_EQ(std::string(error.what()).rfind(c.m_Message, 0), 0u) << error.what();
        }
        // A refused text leaves nothing half-loaded.
        EXPECT_FALSE(m_Reader.IsLoaded());
        EXPECT_EQ(m_Reader.GetRowCount("level"), 0);
    }
}

TEST_F(XmlDataReaderTest, FilesLoadByTheirWindowsNames)
{
    Engine::Testing::ScratchFolder folder;
    folder.Write("Properties/Config.xml",
        "<?xml version=\"1.0\"?>\n<data>\n\t<bird image=\"IMAGE_BIRD\" score=\"5\"/>\n</data>");
    // The file was written as Properties/Config.xml. The name asked for differs in case and has a
    // backslash, so a case-sensitive file system would not find it as it stands.
    m_Reader.LoadFile(folder.Path() + "/properties\\config.xml");
    EXPECT_EQ(Row("bird", 0), (std::vector<std::string>{ "IMAGE_BIRD", "5" }));

    std::string const missing = folder.Path("absent.xml");
    try {
        m_Reader.LoadFile(missing);
        ADD_FAILURE();
    } catch (kelvo::CDataError const& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
}

// TinyXML steps over a UTF-8 sequence cut short by the end of the file and read
// past the end of its buffer; the damaged file must be read safely.
TEST_F(XmlDataReaderTest, FileEndingInsideAUtf8SequenceIsReadSafely)
{
    EXPECT_THROW(m_Reader.LoadFile(FLOEWARD_TEST_DATA "/core/utf8_sequence_cut_by_end.xml"), kelvo::CDataError);
    EXPECT_FALSE(m_Reader.IsLoaded());
}

TEST_F(XmlDataReaderTest, ColumnDeclaredTwiceIsReadTwice)
{
    m_Reader.DefineColumn("bird", "image", "");
    m_Reader.LoadText("<data><bird image=\"x\" score=\"1\"/></data>");
    // The second declaration appends a third column instead of replacing the first, so the one
    // image attribute fills cells 0 and 2.
    EXPECT_EQ(Row("bird", 0), (std::vector<std::string>{ "x", "1", "x" }));
}

}
