/*
 * Runs short texts through AnnotateFromMapFile against one map file from the test data and
 * compares the whole result, so text that should stay untouched is checked as closely as the names
 * put in. The module argument decides whose addresses count. A map that can't be found leaves the
 * text alone.
 */
#include "engine/support/MapFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

std::string const MapPath = std::string(FLOEWARD_TEST_DATA) + "/diag/board.map";

std::string Annotated(std::string text, std::string const& module = std::string())
{
    AnnotateFromMapFile(text, MapPath, module);
    return text;
}

}

TEST(MapFileTests, AddressesBecomeNamesWithDistanceAndSourceLine)
{
    struct {
        char const* m_Text;
        char const* m_Annotated;
    } const cases[] = {
        // Inside a function with line numbers: the distance from both starts.
        { "0040 0001:000001B2\r\n", "0040 ?Update@Board@@QAEXH@Z+0x12\r\n    c:\\src\\board.cpp line 42 +0x2\r\n" },
        // Exactly at a function's start there is no distance.
        { "x 0001:00000300\r\n", "x Board::Draw()\r\n    c:\\src\\board.cpp line 43 +0x140\r\n" },
        { "0001:00000100 main.exe", "_main main.exe" },
        // Before every symbol of the section, another section, not hexadecimal, a
        // skipped map line: unchanged.
        { "0001:00000050 a", "0001:00000050 a" },
        { "0003:00000100 a", "0003:00000100 a" },
        { "Exception: Access Violation", "Exception: Access Violation" },
        { "0002:00000018", "_gTable+0x8" },
        { "0001:00000400 z", "Board::Draw()+0x100 z\r\n    c:\\src\\board.cpp line 43 +0x240" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(Annotated(c.m_Text), c.m_Annotated) << c.m_Text;
}

TEST(MapFileTests, OnlyTheProgramsOwnAddressesAreNamed)
{
    std::string text = "Module: floeward2\r\nLogical Address: 0001:00000100\r\n\r\n"
                       "00007F00 0001:00000100 libc.so.6\r\n"
                       "00005500 0001:00000100 floeward2\r\n";
    // The Module line decides for the Logical Address below it, while a stack line is judged by
    // the module name at its own end.
    EXPECT_EQ(Annotated(text, "floeward2"),
        "Module: floeward2\r\nLogical Address: _main\r\n\r\n"
        "00007F00 0001:00000100 libc.so.6\r\n"
        "00005500 _main floeward2\r\n");

    std::string elsewhere = "Module: libc.so.6\r\nLogical Address: 0001:00000100\r\n";
    EXPECT_EQ(Annotated(elsewhere, "floeward2"), elsewhere);
}

TEST(MapFileTests, WithoutAMapTheTextStaysAsItIs)
{
    std::string text = "Logical Address: 0001:000001B2\r\n";
    AnnotateFromMapFile(text, std::string(FLOEWARD_TEST_DATA) + "/diag/no-such.map", "");
    EXPECT_EQ(text, "Logical Address: 0001:000001B2\r\n");
}
