/*
 * Checks the XML writer by what ends up on disk: a test declares the attributes of an element,
 * opens a file, writes rows and closes it, then compares the text or loads it again with the XML
 * reader. Rows come out grouped by element name and not in the order of the calls, so the file is
 * looked at only after Close. The fixture gives each test its own scratch folder and a writer with
 * two declared elements.
 */
#include "game/core/data/XmlDataWriter.h"

#include <gtest/gtest.h>

#include "game/core/data/ScrambleText.h"
#include "game/core/data/XmlDataReader.h"
#include "tests/support/ScratchFolder.h"

namespace {

class XmlDataWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // WriteRow fills the attributes by position, so this order decides which value lands under
        // which name.
        for (char const* attribute : { "pos", "time", "flags", "name" })
            m_Writer.DefineAttribute("image", attribute);
        m_Writer.DefineAttribute("cursor", "state");
        m_Path = m_Folder.Path("game.sav");
    }

    Engine::Testing::ScratchFolder m_Folder;
    kelvo::CXmlDataWriter m_Writer;
    std::string m_Path;
};

TEST_F(XmlDataWriterTest, WritesTheExactLayoutGroupedByElementName)
{
    ASSERT_TRUE(m_Writer.Open(m_Path, 0, ""));
    EXPECT_EQ(m_Writer.WriteRow("image", Engine::Vector2(1.0f, 2.5f), 0.05f, int32_t(16), std::string("a")), 0);
    // Rows of an element that sorts earlier are written first, whatever the order they came in.
    EXPECT_EQ(m_Writer.WriteRow("cursor", true), 0);
    // Two of the four attributes get a value and the others are still written, as empty texts. The
    // result 1 is the row's number among the image rows; the cursor row in between does not count.
    EXPECT_EQ(m_Writer.WriteRow("image", Engine::Vector2(), 2.0f), 1);
    // An element without declared attributes also gives 0 but leaves nothing in the file, so a 0
    // alone does not prove that a row was stored.
    EXPECT_EQ(m_Writer.WriteRow("undeclared", 1), 0);
    ASSERT_TRUE(m_Writer.Close());
    EXPECT_FALSE(m_Writer.IsOpen());
    // A vector becomes two numbers with a blank after each, and a whole float keeps its point, as
    // in "2." for 2.0f. The nearest float to 0.05 is slightly larger, which shows in the ten
    // digits of 5.000000075e-002; the exponent has three digits.
    EXPECT_EQ(Engine::Testing::ReadFile(m_Path),
        "<?xml version=\"1.0\"?>\n<data>\n"
        "\t<cursor state=\"1\"/>\n"
        "\t<image pos=\"1. 2.5 \" time=\"5.000000075e-002\" flags=\"16\" name=\"a\"/>\n"
        "\t<image pos=\"0. 0. \" time=\"2.\" flags=\"\" name=\"\"/>\n"
        "</data>");
}

TEST_F(XmlDataWriterTest, ClosedWriterStoresNothing)
{
    EXPECT_EQ(m_Writer.WriteRow("image", 1.0f), 0);
    EXPECT_TRUE(m_Writer.Close());
    // The third argument becomes the encoding of the XML declaration, and an empty one leaves it
    // out. The row offered before opening must not turn up in this file.
    ASSERT_TRUE(m_Writer.Open(m_Path, 0, "UTF-8"));
    ASSERT_TRUE(m_Writer.Close());
    EXPECT_EQ(Engine::Testing::ReadFile(m_Path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n</data>");
}

// Rows of the later subsystems have more than 25 attributes: all of them are written.
TEST_F(XmlDataWriterTest, RowsTakeAnyNumberOfValues)
{
    kelvo::CXmlDataReader reader;
    for (int index = 0; index < 31; ++index) {
        m_Writer.DefineAttribute("element", "a" + std::to_string(index));
        reader.DefineColumn("element", "a" + std::to_string(index), "");
    }
    ASSERT_TRUE(m_Writer.Open(m_Path, 0, ""));
    // These are 32 values for 31 attributes. The surplus 31 is dropped, so the last cell, number
    // 30, holds 30.
    m_Writer.WriteRow("element", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
        24, 25, 26, 27, 28, 29, 30, 31);
    ASSERT_TRUE(m_Writer.Close());
    reader.LoadFile(m_Path);
    int32_t last = 0;
    size_t count = 0;
    std::string const* cells = reader.FindRow("element", 0, count);
    ASSERT_EQ(count, 31u);
    kelvo::StringToInt(cells[30], last);
    EXPECT_EQ(last, 30);
}

TEST_F(XmlDataWriterTest, SpecialCharactersReadBackUnchanged)
{
    // A bare quote would end the attribute value early and a bare ampersand would begin an entity,
    // so the writer has to escape them and the reader has to undo it.
    std::string const value = "say \"<hi>\" & 'bye'\ttab";
    ASSERT_TRUE(m_Writer.Open(m_Path, 0, ""));
    m_Writer.WriteRow("cursor", value);
    ASSERT_TRUE(m_Writer.Close());
    kelvo::CXmlDataReader reader;
    reader.DefineColumn("cursor", "state", "");
    reader.LoadFile(m_Path);
    std::string read;
    reader.GetRow("cursor", 0, read);
    EXPECT_EQ(read, value);
}

TEST_F(XmlDataWriterTest, ScrambleModeScramblesTheWholeText)
{
    ASSERT_TRUE(m_Writer.Open(m_Path, 1, ""));
    m_Writer.WriteRow("cursor", int32_t(3));
    ASSERT_TRUE(m_Writer.Close());
    std::string text = Engine::Testing::ReadFile(m_Path);
    EXPECT_EQ(text.find("cursor"), std::string::npos);
    // Scrambling a second time restores the text. Since the declaration and the tags come back
    // too, the whole file was scrambled and not just the values.
    kelvo::ScrambleText(text.data(), text.size());
    EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n<data>\n\t<cursor state=\"3\"/>\n</data>");
}

TEST_F(XmlDataWriterTest, OpeningAgainWritesTheFirstFileBeforeTheSecond)
{
    std::string const second = m_Folder.Path("second.sav");
    ASSERT_TRUE(m_Writer.Open(m_Path, 0, ""));
    m_Writer.WriteRow("cursor", int32_t(1));
    // Opening while a file is open finishes that file first. Row numbers start again at 0 for the
    // new one, and the earlier row does not carry over.
    ASSERT_TRUE(m_Writer.Open(second, 0, ""));
    EXPECT_EQ(m_Writer.WriteRow("cursor", int32_t(2)), 0);
    ASSERT_TRUE(m_Writer.Close());
    EXPECT_NE(Engine::Testing::ReadFile(m_Path).find("state=\"1\""), std::string::npos);
    EXPECT_NE(Engine::Testing::ReadFile(second).find("state=\"2\""), std::string::npos);
    EXPECT_EQ(Engine::Testing::ReadFile(second).find("state=\"1\""), std::string::npos);

    // The folder "absent" does not exist, so the file cannot be created, and the writer has to
    // stay closed.
    EXPECT_FALSE(m_Writer.Open(m_Folder.Path("absent/game.sav"), 0, ""));
    EXPECT_FALSE(m_Writer.IsOpen());
}

}
