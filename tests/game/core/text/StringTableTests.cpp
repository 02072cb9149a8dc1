/*
 * Writes small XML files to a scratch folder, loads them into string tables and checks what
 * lookups and references give back. Most tests use a table of their own; the last one goes through
 * the process-wide table, which the localized texts and the product name read.
 */
#include "game/core/text/StringTable.h"

#include <gtest/gtest.h>

#include "game/core/text/LocalizedText.h"
#include "tests/support/ScratchFolder.h"

namespace {

class StringTableTest : public ::testing::Test {
protected:
    std::string WriteStrings(std::string const& body)
    {
        return m_Folder.Write(
            "strings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>" + body + "</strings>");
    }

    Engine::Testing::ScratchFolder m_Folder;
};

TEST_F(StringTableTest, TextsKeepTheirWhiteSpaceAndBecomeTheGameCodePage)
{
    // The file is UTF-8: C3 A9 becomes the single byte E9, the euro sign E2 82 AC becomes 80, and
    // the last character has no place in the code page and turns into a question mark.
    kelvo::CStringTable table(WriteStrings("<string id=\"1\">  two\nlines </string>"
                                           "<string id=\"2\">Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD</string>"
                                           "<string id=\"3\"><b>bold</b></string>"
                                           "<string>no id</string>"
                                           "<string id=\"1\">replaced?</string>"
                                           "<string id=\"4\"></string>"));
    EXPECT_EQ(table.GetString(2), "Caf\xE9 \x80 ?");
    // Of two elements with one id the later wins.
    EXPECT_EQ(table.GetString(1), "replaced?");
    // An element that holds only a child element, or nothing at all, makes no entry.
    EXPECT_EQ(table.FindString(3), nullptr);
    EXPECT_EQ(table.FindString(4), nullptr);
    // FindString reports a miss with null, GetString with a text that names the id.
    EXPECT_EQ(table.GetString(3), "String \"$3\" has not found!");

    // Id 1 was replaced above, so the kept white space is checked in a table of its own.
    kelvo::CStringTable spaced(WriteStrings("<string id=\"5\">  two\nlines </string>"));
    EXPECT_EQ(spaced.GetString(5), "  two\nlines ");
}

TEST_F(StringTableTest, MissingOrBrokenFileLeavesTheTextsAsTheyWere)
{
    kelvo::CStringTable missing(m_Folder.Path("absent.xml"));
    EXPECT_EQ(missing.GetString(254), "String \"$254\" has not found!");

    kelvo::CStringTable table(WriteStrings("<string id=\"7\">seven</string>"));
    // Unclosed elements make the load fail, and so does an absent file; string 7 outlives both.
    EXPECT_FALSE(table.Load(m_Folder.Write("broken.xml", "<strings><string id=\"8\">")));
    EXPECT_FALSE(table.Load(m_Folder.Path("absent.xml")));
    EXPECT_EQ(table.GetString(7), "seven");
}

TEST_F(StringTableTest, ReferencesExpandInOnePass)
{
    // String 0 is needed below: a $ with no digits after it reads as a reference to 0, so "$x"
    // gives "zerox".
    kelvo::CStringTable table(WriteStrings("<string id=\"0\">zero</string><string id=\"12\">twelve</string>"
                                           "<string id=\"13\">has $12 inside</string>"));
    struct Case {
        char const* m_Source;
        char const* m_Expanded;
    };
    // $$ yields one plain $ and the 12 after it stays text. Text put in for a reference is not
    // scanned again, so $13 keeps its inner "$12". An unknown or oversized number expands to
    // nothing.
    Case const cases[] = {
        { "at end $12", "at end twelve" },
        { "$12th", "twelveth" },
        { "$$12", "$12" },
        { "cost $$", "cost $" },
        { "$x", "zerox" },
        { "last $", "last zero" },
        { "[$999]", "[]" },
        { "$13", "has $12 inside" },
        { "$99999999999999", "" },
        { "", "" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(table.ExpandReferences(c.m_Source), c.m_Expanded) << c.m_Source;
    // The same unknown id that expands to nothing above gives the miss text when asked for
    // directly.
    EXPECT_EQ(table.GetString(999), "String \"$999\" has not found!");
}

// The process-wide table is read from the current folder on first use.
TEST_F(StringTableTest, ProcessTableServesLocalizedTextsAndTheProductName)
{
    m_Folder.Write("properties/strings.xml",
        "<strings><string id=\"254\">Snowdrift</string>"
        "<string id=\"5\">Play</string></strings>");
    {
        // The table is found by a relative path, so the scratch folder must be current at the
        // first use; afterwards the texts are in memory and the folder may change back.
        Engine::Testing::WorkingFolder current(m_Folder.Path());
        EXPECT_EQ(kelvo::GetProductName(), "Snowdrift");
    }
    kelvo::CLocalizedText text("[$5]");
    EXPECT_EQ(text.GetSource(), "[$5]");
    EXPECT_EQ(text.GetResolved(), "[Play]");
    EXPECT_TRUE(text.Equals("[$5]"));
    // A text equals both its source and its resolved form.
    EXPECT_TRUE(text.Equals("[Play]"));
    text = "plain";
    EXPECT_EQ(text.GetResolved(), "plain");
    EXPECT_FALSE(kelvo::CLocalizedText().Equals("x"));

    // Without string 254 the folders get the built-in name, not the miss text.
    ASSERT_TRUE(kelvo::CStringTable::Instance().Load(m_Folder.Write("other.xml", "<strings/>")));
    // A successful load drops the earlier texts, unlike a failed one, so "Snowdrift" is gone.
    EXPECT_EQ(kelvo::GetProductName(), "Floeward 2");
}

}
