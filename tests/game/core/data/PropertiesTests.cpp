/*
 * Runs CProperties over a scratch set of property files and checks which table readers run, in
 * which order, and what a failure does. Each table group can have hooks: one declares columns, one
 * reads the rows of the file just loaded, and one checks the result after the last file. The hooks
 * here write to gCalls, and the tests compare that record. Errors in the required files
 * config.xml, data.xml and level_config.xml end the load with a CDataError, while optional files
 * are skipped or cut short.
 */
#include "game/core/data/Properties.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/data/Constants.h"
#include "game/core/data/DataError.h"
#include "tests/support/ScratchFolder.h"

namespace {

// What the registered readers saw, in the order they ran.
std::vector<std::string> gCalls;

// The fixture sets no declaring hook for the birds, so this reads the built-in layout, whose first
// column has to be the image.
void ReadBirds(kelvo::CXmlDataReader& reader, kelvo::CApplication*)
{
    std::string image;
    for (int32_t row = 0; row < reader.GetRowCount("bird"); ++row) {
        reader.GetRow("bird", row, image);
        gCalls.push_back("bird " + image);
    }
}

// Records the row count even when it is 0, which shows that a reader also runs for a file without
// rows of its table.
void ReadSun(kelvo::CXmlDataReader& reader, kelvo::CApplication*)
{
    gCalls.push_back("sun rows " + std::to_string(reader.GetRowCount("sun")));
}

void ReadLogos(kelvo::CXmlDataReader& reader, kelvo::CApplication*)
{
    gCalls.push_back("logos rows " + std::to_string(reader.GetRowCount("mainmenu_logo")));
}

void DeclareLogos(kelvo::CXmlDataReader& reader)
{
    reader.DefineColumn("mainmenu_logo", "image", "");
}

// Declares the image column alone. The pos attribute in the test's mainmenu.xml then has no
// column, and the file must load all the same.
void DeclareMenuImages(kelvo::CXmlDataReader& reader)
{
    reader.DefineColumn("mainmenu_image", "image", "");
}

void ReadMenuImages(kelvo::CXmlDataReader& reader, kelvo::CApplication*)
{
    std::string image;
    for (int32_t row = 0; row < reader.GetRowCount("mainmenu_image"); ++row) {
        reader.GetRow("mainmenu_image", row, image);
        gCalls.push_back("image " + image);
    }
}

void FailingReader(kelvo::CXmlDataReader&, kelvo::CApplication*)
{
    throw kelvo::CDataError("bad row");
}

// A single column makes it visible in the schema that this layout has replaced the built-in one.
void DeclareSun(kelvo::CXmlDataReader& reader)
{
    reader.DefineColumn("sun", "intensity", "0.5");
}

void DeclareLevels(kelvo::CXmlDataReader& reader)
{
    reader.DefineColumn("fire", "image_on", "");
}

void ReadLevels(kelvo::CXmlDataReader& reader, kelvo::CApplication*)
{
    std::string name;
    for (int32_t row = 0; row < reader.GetRowCount("fire"); ++row) {
        reader.GetRow("fire", row, name);
        gCalls.push_back("level " + name);
    }
}

// Leaves its mark before throwing, so that a test can count how often the check ran.
void RefuseWhatWasRead()
{
    gCalls.push_back("check");
    throw kelvo::CDataError("too few levels");
}

class PropertiesTest : public ::testing::Test {
protected:
    // Writes a complete set of files and the usual hooks. It is also called by hand to restore the
    // files between cases, so it must be repeatable within one test.
    void SetUp() override
    {
        gCalls.clear();
        m_Folder.Write("properties/constants.xml",
            "<data><constant group=\"menu\" name=\"font\" value=\"FONT_A\"/>"
            "<constant group=\"menu\" name=\"size\" value=\"12\"/></data>");
        m_Folder.Write("properties/config.xml", "<data><sun/><fire image=\"1\" image_on=\"$300\"/></data>");
        m_Folder.Write("properties/data.xml", "<data><fire image=\"2\"/></data>");
        m_Folder.Write("properties/level_config.xml", "<data><fire image=\"3\"/></data>");
        m_Folder.Write("properties/animals.xml",
            "<data><bird image=\"GULL\"/><bird image=\"TERN\"/><animal id=\"SEAL\" type=\"$300\"/>"
            "<animal id=\"FISH\"/></data>");
        // The data element is not closed, which makes this file unreadable on purpose.
        m_Folder.Write("properties/gui.xml", "<data><window id=\"pause\"/>");
        m_Folder.Write("properties/mainmenu.xml",
            "<data><mainmenu_image image=\"1\" pos=\"$300\"/><mainmenu_image image=\"2\"/></data>");
        // Repeats the constant font with another value, so the tests can tell whether this file
        // was loaded after constants.xml.
        m_Folder.Write("properties/branches",
            "<data><mainmenu_logo image=\"LOGO\"/><mainmenu_image image=\"3\"/>"
            "<constant group=\"menu\" name=\"font\" value=\"FONT_B\"/></data>");
        // Setting the reading hook alone leaves the table's built-in declaration in force.
        m_Hooks[static_cast<size_t>(kelvo::PropertyTables::Birds)].m_Read = &ReadBirds;
        m_Hooks[static_cast<size_t>(kelvo::PropertyTables::Sun)] = { &DeclareSun, &ReadSun };
        m_Hooks[static_cast<size_t>(kelvo::PropertyTables::MainMenuLogos)] = { &DeclareLogos, &ReadLogos };
        m_Hooks[static_cast<size_t>(kelvo::PropertyTables::MainMenuImages)] = { &DeclareMenuImages, &ReadMenuImages };
    }

    // Reads from the shared constants object, which outlives a single test. The values are right
    // because each LoadAll reads constants.xml again and sets font back to FONT_A.
    std::string Constant(std::string const& name)
    {
        std::string value;
        kelvo::CConstants::Instance().GetString("menu", name, value);
        return value;
    }

    Engine::Testing::ScratchFolder m_Folder;
    kelvo::PropertyHooks m_Hooks;
};

TEST_F(PropertiesTest, FilesLoadInOrderAndEachReaderGetsItsRows)
{
    // The property files are opened by relative path, so the scratch folder has to be current
    // before LoadAll runs.
    Engine::Testing::WorkingFolder current(m_Folder.Path());
    // The application pointer is handed on to the readers. Null will do here because none of them
    // uses it.
    kelvo::CProperties properties(nullptr, m_Hooks);
    properties.LoadAll();

    // branches: the logos, then the pictures after those of mainmenu.xml.
    EXPECT_EQ(gCalls,
        (std::vector<std::string>{
            "sun rows 1", "bird GULL", "bird TERN", "image 1", "image 2", "logos rows 1", "image 3" }));
    // The subsystem's own declaration replaced the built-in layout of its table.
    EXPECT_EQ(properties.GetReader().GetSchema().at("sun").m_Columns.size(), 1u);
    // gui.xml is damaged: it is skipped and the files after it still load.
    // The branches file's constants override those of constants.xml.
    EXPECT_EQ(Constant("font"), "FONT_B");
    EXPECT_EQ(Constant("size"), "12");
}

TEST_F(PropertiesTest, WithoutBranchesTheConstantsKeepTheirValues)
{
    std::filesystem::remove(m_Folder.Path("properties/branches"));
    Engine::Testing::WorkingFolder current(m_Folder.Path());
    kelvo::CProperties properties(nullptr, m_Hooks);
    properties.LoadAll();
    EXPECT_EQ(Constant("font"), "FONT_A");
    // The last record comes from mainmenu.xml: no logo and no third picture follow.
    EXPECT_EQ(gCalls.back(), "image 2");
}

TEST_F(PropertiesTest, FailingReaderSkipsTheRestOfAnOptionalFile)
{
    m_Hooks[static_cast<size_t>(kelvo::PropertyTables::Campaign)].m_Read = &FailingReader;
    // The three required files stay valid but empty. The campaign reader is called nevertheless,
    // and its exception is what ends the load.
    m_Folder.Write("properties/config.xml", "<data/>");
    m_Folder.Write("properties/data.xml", "<data/>");
    m_Folder.Write("properties/level_config.xml", "<data/>");
    Engine::Testing::WorkingFolder current(m_Folder.Path());
    kelvo::CProperties properties(nullptr, m_Hooks);
    // The campaign reads config.xml first: its failure there ends the start.
    EXPECT_THROW(properties.LoadAll(), kelvo::CDataError);

    // In animals.xml it only skips the birds that come after it.
    m_Hooks[static_cast<size_t>(kelvo::PropertyTables::Campaign)].m_Read = nullptr;
    m_Hooks[static_cast<size_t>(kelvo::PropertyTables::Animals)].m_Read = &FailingReader;
    // Drops what the aborted load may have recorded, so that the comparison below covers the
    // second load alone.
    gCalls.clear();
    kelvo::CProperties skipping(nullptr, m_Hooks);
    skipping.LoadAll();
    // No bird appears, since the animals reader threw before theirs had its turn. The pictures and
    // logos show that the later files were still loaded.
    EXPECT_EQ(gCalls, (std::vector<std::string>{ "sun rows 0", "image 1", "image 2", "logos rows 1", "image 3" }));
}

TEST_F(PropertiesTest, RequiredFileThatCannotLoadStopsTheStartWithItsName)
{
    struct Case {
        char const* m_File;
        char const* m_Contents; // null: the file is missing
        char const* m_Message;
    };
    // Three ways to fail: a tag closed in the wrong order, a file that does not exist, and sound
    // XML with the wrong root element. The message says "is missing" in all of them, and the text
    // after the colon tells them apart.
    Case const cases[] = {
        { "config.xml", "<data>\n<sun>\n</data>",
            "config.xml is missing: Unable to load XML document into the parser (properties\\config.xml, line 3:" },
        { "data.xml", nullptr,
            "data.xml is missing: Unable to load XML document into the parser (properties\\data.xml" },
        { "level_config.xml", "<table/>", "level_config.xml is missing: Unable to locate 'data' XML node" },
    };
    for (Case const& c : cases) {
        // Puts back the file that the previous case damaged or removed; otherwise the load would
        // stop at that one first.
        SetUp();
        std::string const path = m_Folder.Path(std::string("properties/") + c.m_File);
        if (c.m_Contents)
            m_Folder.Write(std::string("properties/") + c.m_File, c.m_Contents);
        else
            std::filesystem::remove(path);
        Engine::Testing::WorkingFolder current(m_Folder.Path());
        kelvo::CProperties properties(nullptr, m_Hooks);
        try {
            properties.LoadAll();
            // Reached when LoadAll returns without throwing.
            ADD_FAILURE() << c.m_File;
        } catch (kelvo::CDataError const& error) {
            // Searching backwards from position 0 can match at the start alone, so this tests for
            // a prefix and leaves the rest of the parser's wording open.
            EXPECT_EQ(std::string(error.what()).rfind(c.m_Message, 0), 0u) << error.what();
        }
    }
}

}

TEST_F(PropertiesTest, HooksSetLaterReplaceTheLayoutAndTheirCheckEndsTheLoad)
{
    Engine::Testing::WorkingFolder current(m_Folder.Path());
    kelvo::CProperties properties(nullptr, m_Hooks);
    // The declaring hook runs inside this call, before any file is loaded, which is why the schema
    // can be examined right away.
    properties.SetHooks(kelvo::PropertyTables::Campaign, { &DeclareLevels, &ReadLevels, &RefuseWhatWasRead });
    // The hook declares the table the group reads.
    EXPECT_EQ(properties.GetReader().GetSchema().at("fire").m_Columns.size(), 1u);
    EXPECT_THROW(properties.LoadAll(), kelvo::CDataError);
    // The check runs once, after every file.
    ASSERT_FALSE(gCalls.empty());
    EXPECT_EQ(gCalls.back(), "check");
    // The fire row of config.xml is the one that sets image_on. A row without it yields the empty
    // default and is recorded as "level " with no name.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "level $300"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "check"), 1);
}
