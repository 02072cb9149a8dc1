/*
 * Loads a small INI text and checks how keys are found and numbers read. A file that cannot be
 * loaded leaves lookups at their default.
 */
#include "game/core/data/IniFile.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"

namespace {

TEST(IniFileTest, ReadsIntegersAsTheProfileFunctionsDo)
{
    Engine::Testing::ScratchFolder folder;
    kelvo::CIniFile ini;
    EXPECT_FALSE(ini.Load(folder.Path("absent.ini")));
    EXPECT_EQ(ini.GetInt("debug", "log"), 0);

    ASSERT_TRUE(ini.Load(folder.Write("game.ini",
        "; switches\r\n[Debug]\r\nLog = 1\r\ncheats=0\r\nfps=12abc\r\n"
        "log=5\r\nbig=99999999999999999999\r\nneg=-3\r\n[crc]\r\na.xml=4294967295\r\n")));
    // Names match in any case and the first entry wins: Log = 1 hides the later log=5.
    EXPECT_EQ(ini.GetInt("debug", "log"), 1);
    EXPECT_EQ(ini.GetInt("DEBUG", "fps"), 12);
    EXPECT_EQ(ini.GetInt("debug", "neg"), -3);
    // Too large a number stops at the 64-bit limit.
    EXPECT_EQ(ini.GetInt("debug", "big"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ini.GetInt("debug", "missing", 7), 7);
    // This value does not fit a signed 32-bit integer and must not be cut.
    EXPECT_EQ(ini.GetInt("crc", "a.xml"), 4294967295);
    // Keys keep file order and first spelling; the repeated log is not listed.
    EXPECT_EQ(ini.GetKeys("debug"), (std::vector<std::string>{ "Log", "cheats", "fps", "big", "neg" }));
}

}
