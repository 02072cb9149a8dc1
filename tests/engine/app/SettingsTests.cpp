// The settings files that stand in for the registry.
#include "platform/Settings.h"
#include "platform/ShellFolders.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace plat;
using namespace Engine::Testing;

namespace {

// Sends hand-made values through the two layers of the settings store: the text format, as
// functions on strings, and the files, one per key below the user's config folder. The expected
// bytes are laid out here and not by the store, so a mistake shared by its writer and its reader
// still shows; a number is stored low byte first. The file tests often write or read a file
// directly between WriteSetting and ReadSetting, to damage it or to look at its content. Messages
// are checked by capturing standard error around the calls.
SettingValue Dword(int32_t number)
{
    SettingValue value;
    value.m_Type = REG_DWORD;
    // Made unsigned before the shift, so negative numbers give their plain bit pattern: 85 becomes
    // 55 00 00 00 and -1 becomes ff ff ff ff.
    for (int i = 0; i < 4; ++i)
        value.m_Data += static_cast<char>((static_cast<uint32_t>(number) >> (8 * i)) & 0xFF);
    return value;
}

// The data holds the characters alone, without the closing zero a registry string may have: "hi"
// is two bytes.
SettingValue Text(std::string const& text)
{
    return SettingValue{ REG_SZ, text };
}

// For the tests that touch files; the format tests work on strings and need no folders.
class SettingsFilesTest : public UserFoldersTest { };

TEST(SettingsFormatTest, EveryTypeAndAwkwardByteSurvivesTheText)
{
    SettingValues values;
    values["MusicVolume"] = Dword(85);
    values["PreferredX"] = Dword(-1);
    // The same four bytes as -1: the text form is signed, so large unsigned numbers are written as
    // negative ones and still come back bit for bit.
    values["Big"] = Dword(static_cast<int32_t>(0xFFFFFFFFu));
    // Has a line break, the separator, the escape sign, a control byte, a byte above 127 and a
    // blank at the end, each of which a line-based format could lose.
    values["Text"] = Text("line one\nline two=%\x7f\xe9 end ");
    values["Empty"] = Text("");
    // Names need escaping as well: an equals sign would end the name early, and the leading #
    // below would turn the line into a comment.
    values["odd=name %"] = Text("x");
    values["#starts like a comment"] = Dword(3);
    // The length is given because the data starts with a zero byte, at which a C string would end.
    values["Blob"] = SettingValue{ REG_BINARY, std::string("\0\x01\xff", 3) };
    // Two bytes are no 32-bit number, so this cannot be written in the dword form, yet its type
    // and bytes must return unchanged.
    values["Odd dword"] = SettingValue{ REG_DWORD, "ab" };
    std::string file = FormatSettingsFile(values);
    EXPECT_NE(file.find("MusicVolume=dword:85\n"), std::string::npos);
    EXPECT_NE(file.find("PreferredX=dword:-1\n"), std::string::npos);
    // The number after "hex" is the value's type, 3 for REG_BINARY.
    EXPECT_NE(file.find("Blob=hex3:0001ff\n"), std::string::npos);

    SettingValues parsed;
    ASSERT_TRUE(ParseSettingsFile(file, parsed));
    EXPECT_EQ(parsed, values);
}

TEST(SettingsFormatTest, WindowsLineEndsCommentsAndBlankLinesAreRead)
{
    SettingValues parsed;
    // The carriage return has to go with the line end, or B would read as "hi" plus a stray byte
    // and the blank line would not be blank.
    ASSERT_TRUE(ParseSettingsFile("# comment\r\n\r\nA=dword:7\r\nB=sz:hi\r\n", parsed));
    EXPECT_EQ(parsed["A"], Dword(7));
    EXPECT_EQ(parsed["B"], Text("hi"));
}

TEST(SettingsFormatTest, AnyDamagedLineRefusesTheWholeFile)
{
    // The number cases sit just past the limits: 4294967296 is one above the largest 32-bit value,
    // -2147483649 one below the smallest, and the twenty nines do not fit 64 bits either. The hex
    // cases have an odd digit count, wrong digits, no type number and a negative one. The last
    // case has a good line before the bad one.
    for (char const* damaged : {
             "NoEquals\n",
             "=dword:1\n",
             "A=dword\n",
             "A=dword:\n",
             "A=dword:12x\n",
             "A=dword:4294967296\n",
             "A=dword:-2147483649\n",
             "A=dword:99999999999999999999\n",
             "A=sz:bad%escape\n",
             "A=sz:cut%4\n",
             "A=hex3:abc\n",
             "A=hex3:zz\n",
             "A=hex:00\n",
             "A=hex-1:00\n",
             "A=float:1.5\n",
             "Good=dword:1\nBad\n",
         }) {
        SettingValues parsed;
        EXPECT_FALSE(ParseSettingsFile(damaged, parsed)) << damaged;
        // The values read before the damage must not get out, or a caller could take half a file
        // for a whole one.
        EXPECT_TRUE(parsed.empty()) << damaged;
    }
    SettingValues parsed;
    // One long comment line would be valid, so it is the size alone that refuses it.
    EXPECT_FALSE(ParseSettingsFile(std::string(MaxSettingsFileSize + 1, '#'), parsed));
}

TEST_F(SettingsFilesTest, ValuesLiveInOneFilePerKeyBelowTheConfigFolder)
{
    ASSERT_TRUE(WriteSetting("Halvane Studio\\Floeward 2", "MusicVolume", Dword(85)));
    ASSERT_TRUE(WriteSetting("Halvane Studio\\Floeward 2\\Test3D", "RuntimeError", Text("no device")));
    // The second write to this key turns the file with 85 into the backup. The write to Test3D in
    // between has a file of its own and leaves this backup alone.
    ASSERT_TRUE(WriteSetting("Halvane Studio\\Floeward 2", "MusicVolume", Dword(40)));

    std::filesystem::path folder = Config() / "Halvane Studio" / "Floeward 2";
    EXPECT_EQ(SettingsFileName("Halvane Studio\\Floeward 2"), (folder / "settings.txt").string());
    EXPECT_NE(ReadFile(folder / "settings.txt").find("MusicVolume=dword:40"), std::string::npos);
    EXPECT_NE(ReadFile(folder / "Test3D" / "settings.txt").find("RuntimeError=sz:no device"), std::string::npos);
    // The previous file is kept, and nobody else may read either.
    EXPECT_NE(ReadFile(folder / "settings.txt.bak").find("MusicVolume=dword:85"), std::string::npos);
    EXPECT_EQ(Mode(Config() / "Halvane Studio"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(folder / "settings.txt"), 0600u);

    SettingValue value;
    // A forward slash separates the parts of a key just as the backslash does.
    ASSERT_TRUE(ReadSetting("Halvane Studio/Floeward 2", "MusicVolume", value));
    EXPECT_EQ(value, Dword(40));
    // A missing value and, in the next line, a missing key both read as false.
    EXPECT_FALSE(ReadSetting("Halvane Studio\\Floeward 2", "Missing", value));
    EXPECT_FALSE(ReadSetting("Halvane Studio\\Other", "MusicVolume", value));

    EraseSetting("Halvane Studio\\Floeward 2", "MusicVolume");
    EXPECT_FALSE(ReadSetting("Halvane Studio\\Floeward 2", "MusicVolume", value));
}

TEST_F(SettingsFilesTest, AKeyPathThatWouldLeaveTheFolderNamesNoKey)
{
    // An empty path, parent steps at the start and in the middle, an empty part, a single dot and
    // a leading separator: each part must be a real name before it may become a folder.
    for (char const* path : { "", "..\\outside", "Studio\\..\\..\\outside", "Studio\\\\Game", "Studio\\.", "\\abs" }) {
        EXPECT_FALSE(WriteSetting(path, "Value", Dword(1))) << path;
        EXPECT_EQ(SettingsFileName(path), "") << path;
    }
    // Where the parent steps would have led, and in the next line where the empty path would have
    // put its file.
    EXPECT_FALSE(std::filesystem::exists(m_Root / "outside"));
    EXPECT_FALSE(std::filesystem::exists(Config() / "settings.txt"));
}

TEST_F(SettingsFilesTest, ADamagedFileReadsAsItsBackupAndIsKeptAside)
{
    ASSERT_TRUE(WriteSetting("Studio\\Game", "A", Dword(1)));
    // Two writes are needed for a backup: it then holds 1 and the file 2.
    ASSERT_TRUE(WriteSetting("Studio\\Game", "A", Dword(2)));
    std::filesystem::path file = Config() / "Studio" / "Game" / "settings.txt";
    // The first line is still good, but damage in the second one gives up the whole file.
    WriteFile(file, "A=dword:2\n\x01garbage");

    SettingValue value;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ReadSetting("Studio\\Game", "A", value));
    std::string log = testing::internal::GetCapturedStderr();
    // The answer is the backup's 1 and not the 2 that could still be read.
    EXPECT_EQ(value, Dword(1));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    // The developer learns which file and which line.
    EXPECT_NE(log.find(file.string() + " is damaged (line 2 "), std::string::npos) << log;
}

// A settings file the game may not read holds the user's values all the same:
// the game runs on its defaults, says so, and leaves the file alone.
TEST_F(SettingsFilesTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    std::filesystem::path file = Config() / "Studio" / "Game" / "settings.txt";
    struct Case {
        char const* m_Name;
        bool m_Folder;
    };
    // Two ways to have a file that exists and cannot be read; with either, its content is unknown,
    // which is not the same as damaged or missing.
    for (Case const& unreadable : { Case{ "no permission", false }, Case{ "a folder in its place", true } }) {
        SCOPED_TRACE(unreadable.m_Name);
        // Clears what the previous round left, so each case starts without a key folder.
        std::filesystem::remove_all(Config() / "Studio");
        if (unreadable.m_Folder) {
            // Makes a folder that carries the settings file's own name.
            std::filesystem::create_directories(file);
        } else {
            WriteFile(file, "MusicVolume=dword:12\n");
            std::filesystem::permissions(file, std::filesystem::perms::none);
            if (geteuid() == 0)
                continue; // every file is readable to root
        }
        SettingValue value;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadSetting("Studio\\Game", "MusicVolume", value));
        // A write has to merge with the values already there. As those cannot be read, going on
        // would replace them with this single one.
        EXPECT_FALSE(WriteSetting("Studio\\Game", "MusicVolume", Dword(50)));
        EraseSetting("Studio\\Game", "MusicVolume");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(file.string() + " cannot be read ("), std::string::npos) << log;
        // Neither a backup nor a file set aside may appear, since both would mean that the
        // original had been moved.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".bak"));
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".bad"));
        if (unreadable.m_Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(file));
        } else {
            // Gives the owner the right to read again, so that the test can compare the content.
            std::filesystem::permissions(file, std::filesystem::perms::owner_read);
            EXPECT_EQ(ReadFile(file), "MusicVolume=dword:12\n");
        }
    }
}

TEST_F(SettingsFilesTest, SettingsThatCannotBeWrittenSayWhy)
{
    // A file where the key's folder should be.
    WriteFile(Config() / "Studio", "not a folder");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSetting("Studio\\Game", "A", Dword(1)));
    std::string log = testing::internal::GetCapturedStderr();
    // The message names the folder that was wanted, not the file in its way, and adds the system's
    // own reason.
    EXPECT_NE(
        log.find((Config() / "Studio" / "Game").string() + " cannot be made (Not a directory)"), std::string::npos)
        << log;
}

TEST_F(SettingsFilesTest, ADamagedFileWithoutBackupReadsAsAnEmptyKey)
{
    std::filesystem::path file = Config() / "Studio" / "Game" / "settings.txt";
    // The length of 10 is 3 bytes and the 7 of "garbage"; without it the string would end at the
    // zero byte.
    WriteFile(file, std::string("\xff\xfe\x00garbage", 10));
    SettingValue value;
    // With no backup to fall back on, the key reads as empty and the call as a missing value.
    EXPECT_FALSE(ReadSetting("Studio\\Game", "A", value));
    // The next write starts a good file.
    ASSERT_TRUE(WriteSetting("Studio\\Game", "A", Dword(3)));
    ASSERT_TRUE(ReadSetting("Studio\\Game", "A", value));
    EXPECT_EQ(value, Dword(3));
}

TEST_F(SettingsFilesTest, TheProgramsFoldersFollowTheXdgVariables)
{
    // The folder functions end their result with a slash, so a file name can be appended directly.
    EXPECT_EQ(
        GetConfigFolder("Halvane Studio", "Floeward 2"), (Config() / "Halvane Studio" / "Floeward 2").string() + "/");
    EXPECT_EQ(
        GetUserDataFolder("Halvane Studio", "Floeward 2"), (Data() / "Halvane Studio" / "Floeward 2").string() + "/");
    EXPECT_EQ(GetUserRuntimeFolder("A", "B"), (Runtime() / "A" / "B").string() + "/");
    // Each part must be a single plain name; a parent step, a separator inside or an empty part
    // gives an empty result.
    EXPECT_EQ(GetUserDataFolder("..", "B"), "");
    EXPECT_EQ(GetUserDataFolder("A", "x/y"), "");
    EXPECT_EQ(GetUserDataFolder("", "B"), "");

    unsetenv("XDG_RUNTIME_DIR");
    // Without a runtime folder the user's data folder takes its place.
    EXPECT_EQ(GetUserRuntimeFolder("A", "B"), (Data() / "A" / "B").string() + "/");
    setenv("XDG_DATA_HOME", "relative/path", 1);
    setenv("HOME", m_Root.c_str(), 1);
    // A relative XDG_DATA_HOME is passed over for the default below HOME. Unlike the folders
    // above, this result has no slash at its end.
    EXPECT_EQ(GetDataHome(), (m_Root / ".local/share").string());
}

}
