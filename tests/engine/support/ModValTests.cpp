/*
 * Checks how marked constants get new values from source text while the program runs. A record's
 * text names a file, an id and a line; the scan of that file finds the marker on that line, parses
 * its literal and stores it, and ModValue then returns the stored value instead of the one passed
 * in. The early tests drive the parsers and the scan directly with handmade records, and the last
 * one goes through the registry and real files. The registry and the name table are shared by the
 * whole process, so tests clear what they touch.
 */
#include "engine/support/ModVal.h"
#include "platform/CrashHandler.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// Last: its short macro names would clash with the headers above.
#include "engine/support/ModValMarker.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// The two marked constants of this program.
int32_t MarkedSpeed()
{
    // The last test expects exactly two markers in this file, so another one here changes its
    // count.
    return M(5);
}

double MarkedScale()
{
    return M2(1.5);
}

// A record like the ones the marker leaves, made here for a file of the test's own.
ModValRecord MakeRecord(std::string const& text)
{
    ModValRecord record;
    std::string full = ModValMarker + text;
    // copy adds no terminator; the limit leaves the last byte of m_Text untouched.
    full.copy(record.m_Text, sizeof(record.m_Text) - 1);
    return record;
}

}

TEST(ModValTests, MarkerTextsGiveFileIdAndLine)
{
    // The id is the run of digits just before the comma, so src12,345 splits into src, 12 and 345.
    std::string text = "c:\\src\\board.src12,345";
    int32_t id = 0;
    int32_t line = 0;
    ASSERT_TRUE(ParseModValSuffix(text, &id, &line));
    EXPECT_EQ(text, "c:\\src\\board.src");
    EXPECT_EQ(id, 12);
    EXPECT_EQ(line, 345);
    // In turn: no numbers, no file name before them, no comma, nothing at all. The null pointers
    // show that the two results are optional.
    for (std::string bad : { "board.src", "12,345", "board.src12", "" }) {
        std::string copy = bad;
        EXPECT_FALSE(ParseModValSuffix(copy, nullptr, nullptr)) << bad;
    }
}

TEST(ModValTests, LiteralParsersAcceptTheirFormsOnly)
{
    gModValNames["kSpeed"] = 9;
    struct {
        char const* m_Text;
        bool m_Int;
        int32_t m_IntValue;
        bool m_Double;
        double m_DoubleValue;
    } const cases[] = {
        { "42)", true, 42, true, 42.0 },
        { "-7)", true, -7, true, -7.0 },
        { "0x1F)", true, 31, false, 0 },
        { "0XfF)", true, 255, false, 0 },
        { "4 2)", false, 0, false, 0 },
        { "-0x10)", false, 0, false, 0 },
        { "1.5)", false, 0, true, 1.5 },
        { "2.25f)", false, 0, true, 2.25 },
        { "-.5)", false, 0, true, -0.5 },
        { "3)", true, 3, true, 3.0 },
        { "1e3)", false, 0, false, 0 },
        { "kSpeed)", true, 9, false, 0 },
        { "kUnknown)", false, 0, false, 0 },
    };
    for (auto const& c : cases) {
        // Both start at -1 while the failing cases expect 0, so a parser has to reset its result
        // when it refuses a text.
        int32_t integer = -1;
        double real = -1;
        EXPECT_EQ(ParseModValInt(c.m_Text, integer), c.m_Int) << c.m_Text;
        EXPECT_EQ(integer, c.m_IntValue) << c.m_Text;
        EXPECT_EQ(ParseModValDouble(c.m_Text, real), c.m_Double) << c.m_Text;
        EXPECT_DOUBLE_EQ(real, c.m_DoubleValue) << c.m_Text;
    }
    gModValNames.clear();

    std::string value;
    // Blanks between the closing quote and the bracket are accepted.
    EXPECT_TRUE(ParseModValString("\"a\\tb\" )", value));
    EXPECT_EQ(value, "a\tb");
    EXPECT_TRUE(ParseModValString("\"say \\\"hi\\\"\\n\")", value));
    EXPECT_EQ(value, "say \"hi\"\n");
    // Refused: an unknown escape, a string that never closes, and a literal without quotes.
    EXPECT_FALSE(ParseModValString("\"a\\qb\")", value));
    EXPECT_FALSE(ParseModValString("\"open", value));
    EXPECT_FALSE(ParseModValString("5)", value));
}

TEST(ModValTests, TheSourceScanTakesMarkedPlacesOutsideCommentsAndStrings)
{
    ModValRecord first = MakeRecord("board.cpp1,2");
    ModValRecord second = MakeRecord("board.cpp2,4");
    ModValRecord third = MakeRecord("board.cpp3,7");
    ModValFile file;
    file.m_Entries[1] = ModValEntry{ &first, 2 };
    file.m_Entries[2] = ModValEntry{ &second, 4 };
    file.m_Entries[3] = ModValEntry{ &third, 7 };
    std::istringstream source("// M(1) in a comment\n"
                              "x = M(5); /* M(6) */\n"
                              "char const* s = \"M(7) \\\n"
                              "  still the string\"; y = M3(\"new\");\n"
                              "/* a comment\n"
                              "   M(8) across lines */\n"
                              "z = M(-.25f);\n");
    std::string error;
    ASSERT_TRUE(ReparseModValSource("board.cpp", source, file, error)) << error;
    // Has to stop the test here, as the checks below read through m_Storage.
    ASSERT_NE(first.m_Storage, nullptr);
    EXPECT_EQ(first.m_State, 0);
    EXPECT_EQ(first.m_Storage->m_Int, 5);
    EXPECT_EQ(first.m_Storage->m_Reread, 1);
    EXPECT_EQ(second.m_Storage->m_String, "new");
    EXPECT_DOUBLE_EQ(third.m_Storage->m_Double, -0.25);
    // The second arguments differ from the stored values, so a result of 0 or "old" would mean the
    // reread value was ignored.
    EXPECT_EQ(ModValue(&first, 0), 5);
    EXPECT_STREQ(ModValue(&second, "old"), "new");
}

TEST(ModValTests, UnbalancedSourcesAndBadLiteralsStopWithTheirLine)
{
    struct {
        char const* m_Source;
        char const* m_Error;
    } const cases[] = {
        { "a\nb = \"open\n", "ERROR in f.cpp on line 2: Error parsing quotes" },
        { "a\n/* never closed\n\n", "ERROR in f.cpp on line 3: Error parsing c comment" },
        { "// goes on \\\n", "ERROR in f.cpp on line 1: Error parsing c++ comment" },
        { "x = M(1e3);\n", "ERROR in f.cpp on line 1.  Parsing Error." },
    };
    for (auto const& c : cases) {
        ModValRecord record = MakeRecord("f.cpp1,1");
        ModValFile file;
        file.m_Entries[1] = ModValEntry{ &record, 1 };
        std::istringstream source(c.m_Source);
        std::string error;
        EXPECT_FALSE(ReparseModValSource("f.cpp", source, file, error)) << c.m_Source;
        EXPECT_EQ(error, c.m_Error);
    }
}

class ModValReparseTest : public ScratchFolderTest { };

TEST_F(ModValReparseTest, TheProgramsMarkersAreFoundAndAChangedFileIsReadAgain)
{
    // The other tests' records registered files of their own.
    GetModValRegistry().clear();
    // Before a reparse the constants read their literals.
    EXPECT_EQ(MarkedSpeed(), 5);
    EXPECT_DOUBLE_EQ(MarkedScale(), 1.5);

    // The records name this file as the compiler was given it, relative to the
    // build folder: the reparse runs there.
    std::filesystem::path build = std::filesystem::path(plat::GetProgramPath()).parent_path();
    // Climbs from the program's folder until the path in __FILE__ leads to a file, and gives up at
    // the root. An absolute __FILE__ replaces the folder in the join and is found at once.
    while (!std::filesystem::exists(build / __FILE__) && build.has_relative_path())
        build = build.parent_path();
    std::filesystem::current_path(build);

    // The first reparse scans the program: this file's two records, both in use.
    EXPECT_FALSE(ReparseModValues()) << "no file changed since the program was built";
    ModValFile const& own = GetModValRegistry()[__FILE__];
    EXPECT_TRUE(own.m_Used);
    EXPECT_EQ(own.m_Entries.size(), 2u);
    EXPECT_EQ(MarkedSpeed(), 5);

    // A marked file written now is newer than the last check: its value is taken.
    std::string path = (m_Root / "tuning.cpp").string();
    std::ofstream(path) << "int a;\nint speed = M(12);\n";
    // Static, so the record outlives the test body while the registry holds its address.
    static ModValRecord record = MakeRecord(path + "1,2");
    ModValFile& tuning = GetModValRegistry()[path];
    // Set by hand, since this file isn't part of the program and no marker of its own registers
    // it.
    tuning.m_Used = true;
    tuning.m_Entries[1] = ModValEntry{ &record, 2 };
    // Moves the last check far back, so the new file counts as changed even when written right
    // after the first reparse.
    gModValCheckTime = 1;
    EXPECT_TRUE(ReparseModValues());
    EXPECT_EQ(ModValue(&record, 0), 12);
    GetModValRegistry().erase(path);
}
